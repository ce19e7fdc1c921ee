#pragma once

#include <QEvent>

#include <cstdint>

class QObject;

// A window message (0x401 start-up follow-ups, 0x428 metronome tick, 1801
// release request, ...) delivered as a Qt event on the receiver's thread.
class WindowMessage : public QEvent {
public:
    WindowMessage(int message, std::intptr_t wParam, std::intptr_t lParam);

    // The event type all window messages share.
    static QEvent::Type Type();

    int message() const { return m_message; }
    std::intptr_t wParam() const { return m_wParam; }
    std::intptr_t lParam() const { return m_lParam; }

private:
    int m_message;
    std::intptr_t m_wParam;
    std::intptr_t m_lParam;
};

// Queues a message for `receiver` without waiting; safe from any thread.
void PostWindowMessage(QObject* receiver, int message, std::intptr_t wParam, std::intptr_t lParam);
