// The millisecond timer on its worker thread. These tests poll for ticks;
// they never sleep to wait for one.
#include "platform/prompter.h"
#include "timing/hirestimer.h"
#include "timing/tickgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(TickGridTest, LateTicksCollapseIntoOneAndKeepTheGrid)
{
    using std::chrono::milliseconds;
    const Clock::time_point start{std::chrono::seconds(1000)};
    struct Step {
        int firedAtMs;
        int nextDeadlineMs;
    };
    // Period 5 ms: on time, a little late, on a grid point, and after a handler
    // that ran through ten deadlines.
    const Step steps[] = {{5, 10}, {12, 15}, {15, 20}, {20, 25}, {71, 75}, {75, 80}, {80, 85}};
    TickGrid grid(start, milliseconds(5));
    const auto deadlineMs = [&] { return (grid.Deadline() - start) / milliseconds(1); };
    ASSERT_EQ(deadlineMs(), 5);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "fired at " << step.firedAtMs);
        grid.Fire(start + milliseconds(step.firedAtMs));
        EXPECT_EQ(deadlineMs(), step.nextDeadlineMs);
    }

    // A handler that runs past many deadlines leaves exactly one tick due
    // when it returns, not one per missed deadline.
    grid.Fire(start + milliseconds(85));
    const Clock::time_point handlerDone = start + milliseconds(138);
    int dueAtOnce = 0;
    while (grid.Deadline() <= handlerDone) {
        ++dueAtOnce;
        grid.Fire(handlerDone);
    }
    EXPECT_EQ(dueAtOnce, 1);
    EXPECT_EQ(deadlineMs(), 140);
}

TEST_F(HiResTimerTest, TicksMissedDuringALongHandlerDoNotComeInABurst)
{
    constexpr std::chrono::milliseconds period(20);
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
    timer.SetInterval(static_cast<unsigned>(period.count()));
    timer.SetEnabled(true);
    ASSERT_TRUE(pollUntil([&] { return calls == 1; }, std::chrono::seconds(60)));
    // Ten deadlines or more pass while the first call runs (a busy machine
    // only lets more pass).
    const Clock::time_point held = Clock::now();
    while (Clock::now() - held < 10 * period)
        std::this_thread::yield();
    const Clock::time_point released = Clock::now();
    release = true;
    ASSERT_TRUE(pollUntil([&] { return calls >= 4; }, std::chrono::seconds(60)));
    timer.SetEnabled(false);

    // Whatever the machine's load, the missed deadlines gave one call and the
    // next ones waited for the grid: the third call after the release is at
    // least one period later. A burst of missed ticks would bring it at once.
    ASSERT_GE(callTimes.size(), 4u);
    EXPECT_GE(callTimes[3] - released, period) << "no burst of missed ticks";
    EXPECT_TRUE(std::is_sorted(callTimes.begin(), callTimes.end()));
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

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A metronome on a sound clock that the test moves: each tick is handed out
// a look-ahead before it is due, ticks on that clock's time, and a new
// period or a stop drops what was handed out.
TEST_F(HiResTimerTest, HandsOutEachTickAheadOnTheSoundClockAndDropsAtChanges)
{
    std::atomic<long long> clockNs{0};
    struct HandedOut {
        nanoseconds at;
        long long clockThen;
    };
    std::vector<HandedOut> handed;
    std::atomic<int> handedCount{0};
    std::atomic<int> drops{0};
    timer.SetClock([&] { return nanoseconds(clockNs.load()); });
    timer.SetLookAhead(milliseconds(100), [&](THiResTimer*, nanoseconds at) {
        std::lock_guard<std::mutex> lock(mutex);
        handed.push_back({at, clockNs.load()});
        ++handedCount;
    });
    timer.SetOnDrop([&] { ++drops; });
    timer.SetInterval(500);
    timer.SetEnabled(true);

    const auto moveTo = [&](milliseconds t) { clockNs = nanoseconds(t).count(); };
    moveTo(milliseconds(400));
    ASSERT_TRUE(pollUntil([&] { return handedCount >= 1; }));
    EXPECT_EQ(ticks, 0) << "the tick itself is not due yet";
    moveTo(milliseconds(500));
    ASSERT_TRUE(pollUntil([&] { return ticks >= 1; }));
    moveTo(milliseconds(900));
    ASSERT_TRUE(pollUntil([&] { return handedCount >= 2; }));

    // A new period: dropped, then handed out on the new grid from now.
    timer.SetInterval(250);
    ASSERT_TRUE(pollUntil([&] { return drops >= 1; }));
    moveTo(milliseconds(1050));
    ASSERT_TRUE(pollUntil([&] { return handedCount >= 3; }));

    timer.SetEnabled(false);
    EXPECT_EQ(drops, 2) << "a stop drops too";
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(handed.size(), 3u);
    const nanoseconds expected[] = {milliseconds(500), milliseconds(1000), milliseconds(1150)};
    for (size_t i = 0; i < handed.size(); ++i) {
        EXPECT_EQ(handed[i].at, expected[i]) << i;
        EXPECT_GE(handed[i].clockThen, (handed[i].at - milliseconds(100)).count()) << "not before its look-ahead";
    }
    EXPECT_EQ(ticks, 1);
}

} // namespace
