#include "platform/tickclock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(TickClockTest, SteadyClockCountsMilliseconds)
{
    using namespace std::chrono;
    const auto steadyMs = [] {
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
    const std::int64_t before = steadyMs();
    const std::int64_t tick = TickCount();
    const std::int64_t between = steadyMs();
    const std::int64_t later = TickCount();
    const std::int64_t after = steadyMs();
    // Each reading lies between the steady clock's readings around it, however
    // long the machine took in between: no jump, no going back.
    EXPECT_GE(tick, before);
    EXPECT_LE(tick, between);
    EXPECT_GE(later, between);
    EXPECT_LE(later, after);
}

TEST(TickClockTest, ManualClockMovesOnlyWhenTold)
{
    ManualTickClock clock(5000);
    SetTickClock(&clock);
    EXPECT_EQ(TickCount(), 5000);
    clock.advance(250);
    EXPECT_EQ(TickCount(), 5250);
    clock.set(42);
    EXPECT_EQ(TickCount(), 42);

    SetTickClock(nullptr);
    EXPECT_GT(TickCount(), 5250) << "the steady clock is back";
}

} // namespace
