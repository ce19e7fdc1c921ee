#pragma once

#include <functional>

// The application's single idle callback. It runs each time the event loop
// has worked off its events and is about to wait; `done` comes in true, and
// a callback that sets it false is called again at once instead of waiting.
// Components that want idle time save the callback in force, install their
// own (which calls the saved one), and put the saved one back when they let go.
using IdleCallback = std::function<void(bool& done)>;

IdleCallback ApplicationOnIdle();
// Installs `callback` and returns the one it replaces. The first install
// connects the chain to the running application's event loop.
IdleCallback SetApplicationOnIdle(IdleCallback callback);

// Runs the installed callback once, as the event loop does; returns `done`.
bool RunApplicationIdle();

// Lets the event loop run one more round before it waits: after commands ran
// inside an idle moment (a handler may have asked a local loop to quit while
// pending messages were processed), the loop must look at its state again.
void WakeEventLoopOnce();
