// The millisecond timer on its worker thread. These tests poll for ticks;
// they never sleep to wait for one.
#include "platform/prompter.h"
#include "timing/hirestimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool pollUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class HiResTimerTest : public ::testing::Test {
protected:
    HiResTimerTest()
    {
        SetCurrentPrompter(&prompter);
        timer.SetOnTimer([this](THiResTimer* sender) {
            std::lock_guard<std::mutex> lock(mutex);
            senders.push_back(sender);
            threads.push_back(std::this_thread::get_id());
            times.push_back(Clock::now());
            ++ticks;
        });
    }
    ~HiResTimerTest() override
    {
        timer.SetEnabled(false);
        SetCurrentPrompter(nullptr);
    }

    ScriptedPrompter prompter;
    THiResTimer timer;
    std::mutex mutex;
    std::vector<THiResTimer*> senders;
    std::vector<std::thread::id> threads;
    std::vector<Clock::time_point> times;
    std::atomic<int> ticks{0};
};

TEST_F(HiResTimerTest, TicksOnOneWorkerThreadUntilDisabled)
{
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 100u);
    timer.SetInterval(2);
    timer.SetEnabled(true);
    timer.SetEnabled(true); // already running: nothing changes
    ASSERT_TRUE(pollUntil([&] { return ticks >= 5; }));

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    const int stoppedAt = ticks;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t i = 0; i < threads.size(); ++i) {
            EXPECT_EQ(threads[i], threads[0]);
            EXPECT_EQ(senders[i], &timer);
        }
        EXPECT_NE(threads[0], std::this_thread::get_id());
    }
    timer.SetEnabled(false);
    EXPECT_EQ(ticks, stoppedAt) << "the worker has ended";
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(HiResTimerTest, NewIntervalTakesEffectAtOnce)
{
    timer.SetInterval(60000);
    timer.SetEnabled(true);
    timer.SetInterval(3);
    EXPECT_TRUE(pollUntil([&] { return ticks >= 3; }, std::chrono::seconds(10)))
        << "a minute-long period would still be waiting";
}

TEST_F(HiResTimerTest, IntervalWhileStoppedIsOnlyStored)
{
    timer.SetInterval(7);
    EXPECT_EQ(timer.Interval(), 7u);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(ticks, 0);
}

TEST_F(HiResTimerTest, HandlerCanBeSwitchedWhileRunning)
{
    std::atomic<int> other{0};
    timer.SetInterval(2);
    timer.SetEnabled(true);
    ASSERT_TRUE(pollUntil([&] { return ticks >= 1; }));
    timer.SetOnTimer([&](THiResTimer*) { ++other; });
    ASSERT_TRUE(pollUntil([&] { return other >= 2; }));
}

TEST_F(HiResTimerTest, TicksMissedDuringALongHandlerCollapseIntoOne)
{
    std::atomic<bool> release{false};
    std::atomic<int> calls{0};
    std::vector<Clock::time_point> callTimes;
    timer.SetOnTimer([&](THiResTimer*) {
        callTimes.push_back(Clock::now());
        if (++calls == 1) {
            while (!release)
                std::this_thread::yield();
        }
    });
    timer.SetInterval(5);
    timer.SetEnabled(true);
    ASSERT_TRUE(pollUntil([&] { return calls == 1; }));
    // About ten deadlines pass while the first call runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto released = Clock::now();
    release = true;
    ASSERT_TRUE(pollUntil([&] { return calls >= 4; }));
    timer.SetEnabled(false);

    int soonAfterRelease = 0;
    for (size_t i = 1; i < callTimes.size(); ++i) {
        if (callTimes[i] - released < std::chrono::milliseconds(3))
            ++soonAfterRelease;
    }
    // The collapsed tick, and at most the next regular one; never the ten missed.
    EXPECT_LE(soonAfterRelease, 2) << "no burst of missed ticks";
    EXPECT_GE(soonAfterRelease, 1) << "the missed ticks still give one call at once";
}

TEST_F(HiResTimerTest, ZeroIntervalReportsTimerErrorAndNeverTicks)
{
    timer.SetInterval(0);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled()) << "counts as enabled, as asked";
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], "Timer error 5");

    // A valid period brings the ticks.
    timer.SetInterval(2);
    EXPECT_TRUE(pollUntil([&] { return ticks >= 2; }));
}

TEST_F(HiResTimerTest, StopFromItsOwnHandlerDoesNotHang)
{
    std::atomic<bool> stopped{false};
    timer.SetOnTimer([&](THiResTimer* sender) {
        if (!stopped) {
            sender->SetEnabled(false);
            stopped = true;
        }
    });
    timer.SetInterval(2);
    timer.SetEnabled(true);
    ASSERT_TRUE(pollUntil([&] { return bool(stopped); }));
}

} // namespace
