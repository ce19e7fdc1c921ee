/*
 * Carries a message and two parameters in one Qt event type, posted to the receiver's queue.
 */
#include "timing/windowmessage.h"

#include <QCoreApplication>

WindowMessage::WindowMessage(int message, std::intptr_t wParam, std::intptr_t lParam)
    : QEvent(Type()), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

QEvent::Type WindowMessage::Type()
{
    // Registered once, on first call.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWindowMessage(QObject* receiver, int message, std::intptr_t wParam, std::intptr_t lParam)
{
    if (receiver)
        QCoreApplication::postEvent(receiver, new WindowMessage(message, wParam, lParam));
}
