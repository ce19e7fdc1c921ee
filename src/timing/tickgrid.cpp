/*
 * Pure tick arithmetic on a start and period.
 */
#include "timing/tickgrid.h"

TickGrid::TickGrid(Clock::time_point start, std::chrono::milliseconds period)
    : m_start(start), m_period(period)
{
}

void TickGrid::Fire(Clock::time_point now)
{
    // Period 10 ms, fired 37 ms after start: tick 4, deadline 40 ms.
    m_tick = (now - m_start) / m_period + 1;
}
