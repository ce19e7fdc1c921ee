#pragma once

#include <chrono>

// The deadlines of a running millisecond timer: start + k x period, k = 1,
// 2, ... A tick that fires late moves the next deadline to the first grid
// point after it, so deadlines missed while a handler ran collapse into one
// tick that is due at once, and the ticks after it keep the grid (no drift).
// Plain arithmetic, so that tests step it with times of their own.
class TickGrid {
public:
    using Clock = std::chrono::steady_clock;

    // `period` must be positive.
    TickGrid(Clock::time_point start, std::chrono::milliseconds period);

    Clock::time_point Deadline() const { return m_start + m_tick * m_period; }
    // The tick due at Deadline() fires at `now` (not before it).
    void Fire(Clock::time_point now);

private:
    Clock::time_point m_start;
    std::chrono::milliseconds m_period;
    long long m_tick = 1;
};
