#pragma once

#include <thread>

// Asks real-time scheduling, just below the highest, for a thread that must
// keep time (the sending thread, a recorder playing a sound card's part).
// Real-time scheduling needs a privilege most users lack: false when refused
// or where the system has no such request; the thread then keeps its
// priority and only the precision of its sleep counts.
bool AskRealTimePriority(std::thread& thread);
