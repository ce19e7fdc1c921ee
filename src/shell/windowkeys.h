#pragma once

#include <Qt>

class QKeyEvent;
class QObject;
class TfmVtrMain;

// The main window's keys: Delete silences, Backspace goes back, F2 starts a
// drill, Esc stops it, F3 the next key item, F4 the next drill, Space pages
// down, and twelve keys answer a position-to-note question. The window sees
// every key of its own widgets before the focused one does.
class TWindowKeys {
public:
    explicit TWindowKeys(TfmVtrMain& window);

    // A handled key is set to 0.
    void DoKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    // Runs the window's keys before the focused widget; true when one was taken.
    bool Preview(QObject* watched, QKeyEvent* press);

private:
    bool answerWithKey(int key, Qt::KeyboardModifiers held);

    TfmVtrMain& m_window;
    bool m_capsLock = false;
};
