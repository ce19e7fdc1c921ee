/*
 * TickCount reads the installed clock, or the steady clock in milliseconds when none is installed.
 * Release and acquire make an installation on one thread visible to readers on others.
 */
#include "platform/tickclock.h"

#include <chrono>

namespace {

std::atomic<TickClock*> installedClock{nullptr};

std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::int64_t TickCount()
{
    const TickClock* clock = installedClock.load(std::memory_order_acquire);
    return clock ? clock->nowMs() : steadyMs();
}

void SetTickClock(TickClock* clock)
{
    installedClock.store(clock, std::memory_order_release);
}
