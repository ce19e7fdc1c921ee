#pragma once

#include <cstdint>
#include <functional>

// Millisecond clock of the repeating controls; tests hand in one they move by hand.
using TickSource = std::function<std::int64_t()>;
// The program's tick clock (TickCount).
TickSource SteadyTickSource();

// Timing of a held button: the caller fires one step at the press, then a
// step is due after `firstDelay` ms and every `interval` ms after that.
class TAutoRepeat {
public:
    TAutoRepeat(int firstDelay, int interval) : m_firstDelay(firstDelay), m_interval(interval) {}

    void Start(std::int64_t now);
    void Stop() { m_running = false; }
    bool Running() const { return m_running; }
    // True (once) when a step is due at `now`. A late check fires one step,
    // not a burst: the next one is an interval after `now`.
    bool Due(std::int64_t now);
    // Milliseconds from `now` until the next step is due (0 when overdue).
    int MsUntilDue(std::int64_t now) const;

private:
    int m_firstDelay;
    int m_interval;
    bool m_running = false;
    std::int64_t m_next = 0;
};
