#include "platform/tickclock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(TickClockTest, SteadyClockCountsMilliseconds)
{
    using namespace std::chrono;
    const std::int64_t before = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    const std::int64_t tick = TickCount();
    const std::int64_t after = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    EXPECT_GE(tick, before);
    EXPECT_LE(tick, after);
    EXPECT_LE(TickCount() - tick, after - before + 1000) << "monotonic, no jump";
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
