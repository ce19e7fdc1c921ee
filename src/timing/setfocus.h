#pragma once

#include "timing/idlehook.h"

#include <functional>

// Moves the keyboard focus of the foreground window forward by a number of
// controls at the next idle moment: used to pre-select a button of a dialog
// that is about to open.
class TSetFocus {
public:
    TSetFocus() = default;
    ~TSetFocus();

    void Nudge(int count);
    int Count() const { return m_count; }
    bool Hooked() const { return m_hooked; }

private:
    void onIdle(bool& done);
    void unhook();

    int m_count = 0;
    bool m_hooked = false;
    IdleCallback m_saved;
};

// The window layer installs how one focus step reaches the foreground window
// (the user interface moves the focus to its next control).
void SetFocusMover(std::function<void()> mover);

// Does nothing for 0 or without a running application.
void NudgeFocus(int count);
// The process-wide instance, made on first use.
TSetFocus& TheSetFocus();
