/*
 * Tracks when the next step of a held control is due, in caller-supplied millisecond ticks: Start
 * arms the first delay and Due advances the schedule.
 */
#include "controls/autorepeat.h"

#include "platform/tickclock.h"

#include <algorithm>

TickSource SteadyTickSource()
{
    return [] { return TickCount(); };
}

void TAutoRepeat::Start(std::int64_t now)
{
    m_running = true;
    m_next = now + m_firstDelay;
}

bool TAutoRepeat::Due(std::int64_t now)
{
    if (!m_running || now < m_next)
        return false;
    m_next += m_interval;
    // Example: interval 50, due at 1000, checked at 1200: 1050 is already past, so the next step
    // is due at 1250.
    if (m_next <= now)
        m_next = now + m_interval;
    return true;
}

int TAutoRepeat::MsUntilDue(std::int64_t now) const
{
    return static_cast<int>(std::clamp<std::int64_t>(m_next - now, 0, 1 << 20));
}
