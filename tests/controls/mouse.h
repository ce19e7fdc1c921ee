/*
 * Builds a QMouseEvent at a widget-local point and delivers it synchronously with sendEvent. The
 * left-button helpers set the held mask a real press, drag and release would carry.
 */
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// Synthetic mouse events delivered straight to a widget.
inline void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

inline void pressLeft(QWidget* w, QPoint pos)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

inline void dragTo(QWidget* w, QPoint pos)
{
    // A move carries no button of its own; the held mask says left is down.
    sendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

inline void releaseLeft(QWidget* w, QPoint pos)
{
    sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}
