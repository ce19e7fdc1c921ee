/*
 * Runs a periodic timer on a worker thread of its own, reading either a sound clock or the steady
 * clock. Each start makes a fresh Shared state held by both the caller and the worker. SetInterval
 * copies the settings into it under its mutex and bumps schedule, which makes the worker rebuild
 * its tick grid from a new origin. Besides the plain OnTimer tick, a look-ahead handler can be
 * given each deadline before it arrives, and OnDrop then tells it that ticks already handed out
 * are void after a restart or stop.
 */
#include "timing/hirestimer.h"

#include "platform/prompter.h"
#include "timing/tickgrid.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#include <sched.h>
#endif

using Clock = std::chrono::steady_clock;

struct THiResTimer::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    unsigned interval = 100;
    // The worker compares this with its own copy; any change resets its grid and look-ahead
    // cursor.
    unsigned schedule = 0; // changes when the period restarts
    Clock::time_point origin; // on the clock: where the current period started
    bool stop = false;
    TimerHandler onTimer;
    ClockSource clock;
    std::chrono::nanoseconds lookAhead{0};
    ScheduleHandler onSchedule;
    std::function<void()> onDrop;
    THiResTimer* owner = nullptr;
    std::thread worker;
    bool realTime = false;
};

namespace {

// Real-time scheduling needs a privilege most users lack; without it the
// worker keeps normal priority and only its sleep precision counts.
bool askRealTime(std::thread& worker, TThreadPriority priority)
{
#if defined(__unix__) || defined(__APPLE__)
    // Only tpHighest and above ask for SCHED_FIFO. tpTimeCritical takes the middle of the range,
    // tpHighest a quarter up; on Linux's range of 1 to 99 that is 50 and 25.
    if (priority < tpHighest)
        return false;
    sched_param param{};
    const int low = sched_get_priority_min(SCHED_FIFO);
    const int high = sched_get_priority_max(SCHED_FIFO);
    param.sched_priority = priority == tpTimeCritical ? low + (high - low) / 2 : low + (high - low) / 4;
    return pthread_setschedparam(worker.native_handle(), SCHED_FIFO, &param) == 0;
#else
    (void)worker;
    (void)priority;
    return false;
#endif
}

std::string timerError(int step)
{
    return "Timer error " + std::to_string(step);
}

} // namespace

namespace {

// A sound clock that has not moved on yet is asked again after this.
constexpr std::chrono::microseconds ShortestWait{250};

// The sound clock's reading becomes a time point on the steady clock's type, so origin, deadlines
// and now share one type; without a sound clock it is simply now.
Clock::time_point readClock(const THiResTimer::ClockSource& clock)
{
    // A sound clock's time, as a time point of the same length from its own start.
    return clock ? Clock::time_point(clock()) : Clock::now();
}

} // namespace

void THiResTimer::runWorker(std::shared_ptr<Shared> state)
{
    std::unique_lock<std::mutex> lock(state->mutex);
    // Starting off by one forces the first pass through the reset branch, with nothing handed out
    // yet, so no drop is reported.
    unsigned schedule = state->schedule + 1;
    bool handedOut = false;
    std::optional<TickGrid> grid;
    std::optional<TickGrid> ahead; // the next tick to hand out
    const auto interrupted = [&] { return state->stop || schedule != state->schedule; };
    while (!state->stop) {
        if (schedule != state->schedule) {
            schedule = state->schedule;
            grid.reset();
            ahead.reset();
            // After a restart, onDrop runs once, without the lock, if any look-ahead tick had been
            // handed out; the loop then checks stop and schedule again before building the new
            // grid.
            if (handedOut && state->onDrop) {
                handedOut = false;
                const auto drop = state->onDrop;
                lock.unlock();
                drop();
                lock.lock();
                continue;
            }
        }
        // Interval 0 parks the worker until a stop or a new schedule.
        if (state->interval == 0) {
            state->wake.wait(lock, interrupted);
            continue;
        }
        const Clock::time_point now = readClock(state->clock);
        if (!grid) {
            grid.emplace(state->origin, std::chrono::milliseconds(state->interval));
            ahead.emplace(state->origin, std::chrono::milliseconds(state->interval));
        }
        if (state->onSchedule) {
            // Ticks that collapsed are not handed out afterwards.
            if (ahead->Deadline() < grid->Deadline())
                ahead->Fire(grid->Deadline() - std::chrono::nanoseconds(1));
            // A deadline within lookAhead of now is handed out early with its exact time: with 50
            // ms of look-ahead, a tick due at 1000 ms goes out from 950 ms on.
            if (ahead->Deadline() <= now + state->lookAhead) {
                const Clock::time_point at = ahead->Deadline();
                ahead->Fire(at);
                handedOut = true;
                const ScheduleHandler handler = state->onSchedule;
                THiResTimer* const owner = state->owner;
                lock.unlock();
                // Handlers run without the lock, so they may call the setters or stop on this
                // timer without deadlocking.
                handler(owner, at.time_since_epoch());
                lock.lock();
                continue;
            }
        }
        if (grid->Deadline() <= now) {
            // Deadlines that passed while the worker waited or ran the handler
            // collapse into this one tick.
            grid->Fire(now);
            const THiResTimer::TimerHandler handler = state->onTimer;
            THiResTimer* const owner = state->owner;
            lock.unlock();
            if (handler)
                handler(owner);
            lock.lock();
            continue;
        }
        // Sleep until the next grid deadline or until the next look-ahead tick enters its window,
        // whichever comes first.
        Clock::time_point next = grid->Deadline();
        if (state->onSchedule)
            next = std::min(next, ahead->Deadline() - state->lookAhead);
        // Never less than 250 µs, so a sound clock that has not moved on is not polled in a busy
        // loop; a restart or stop still wakes the worker early.
        const auto wait = std::max<Clock::duration>(next - now, ShortestWait);
        state->wake.wait_for(lock, wait, interrupted);
    }
}

THiResTimer::THiResTimer() = default;

THiResTimer::~THiResTimer()
{
    if (m_enabled)
        stop();
}

unsigned THiResTimer::Interval() const
{
    return m_interval;
}

void THiResTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    if (enabled)
        start();
    else
        stop();
}

void THiResTimer::SetInterval(unsigned ms)
{
    m_interval = ms;
    // While disabled only the member changes; the next start copies it.
    if (!m_enabled || !m_shared)
        return;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->interval = ms;
        m_shared->clock = m_clock;
        // Each call restarts the period from now rather than continuing the old grid.
        m_shared->origin = readClock(m_clock);
        m_shared->lookAhead = m_lookAhead;
        m_shared->onSchedule = m_onSchedule;
        m_shared->onDrop = m_onDrop;
        ++m_shared->schedule;
    }
    m_shared->wake.notify_all();
    // The worker still receives the zero interval and idles; the prompter also shows timer error
    // 5.
    if (ms == 0)
        CurrentPrompter().message(timerError(5));
}

void THiResTimer::SetOnTimer(TimerHandler handler)
{
    m_onTimer = handler;
    if (m_shared) {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // OnTimer alone reaches a running worker at once. The worker copies it under the lock
        // before each call.
        m_shared->onTimer = std::move(handler);
    }
}

bool THiResTimer::RealTime() const
{
    return m_shared && m_shared->realTime;
}

void THiResTimer::SetClock(ClockSource clock)
{
    // Like SetLookAhead and SetOnDrop, this is only stored; it reaches the worker at the next
    // start or SetInterval.
    m_clock = std::move(clock);
}

void THiResTimer::SetLookAhead(std::chrono::milliseconds lookAhead, ScheduleHandler handler)
{
    m_lookAhead = lookAhead;
    m_onSchedule = std::move(handler);
}

void THiResTimer::SetOnDrop(std::function<void()> handler)
{
    m_onDrop = std::move(handler);
}

void THiResTimer::start()
{
    // steps records how far start got, so the error message names the stage that failed.
    int steps = 0;
    try {
        // A fresh state per run: a worker told to stop never sees a later start.
        auto shared = std::make_shared<Shared>();
        shared->interval = m_interval;
        shared->onTimer = m_onTimer;
        shared->clock = m_clock;
        shared->origin = readClock(m_clock);
        shared->lookAhead = m_lookAhead;
        shared->onSchedule = m_onSchedule;
        shared->onDrop = m_onDrop;
        shared->owner = this;
        m_shared = shared;
        std::thread worker(runWorker, shared);
        steps = 4;
        // Priority is asked after the thread exists, so the worker may already be running at
        // normal priority.
        shared->realTime = askRealTime(worker, m_priority);
        steps = 5;
        shared->worker = std::move(worker);
        // With interval 0 the worker still runs, idle, and the timer counts as enabled; only the
        // message reports it.
        if (m_interval == 0)
            throw std::runtime_error("Unable to create a timer");
    } catch (const std::exception&) {
        CurrentPrompter().message(timerError(steps));
    }
    // Set even after an error, so a later SetEnabled(false) still stops and joins the worker.
    m_enabled = true;
}

void THiResTimer::stop()
{
    int steps = 0;
    try {
        // Moving the state out first means setters called meanwhile find no running state to
        // change.
        std::shared_ptr<Shared> shared = std::move(m_shared);
        if (shared) {
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                shared->stop = true;
            }
            shared->wake.notify_all();
            steps = 1;
            // Joining from the worker itself would never return, hence the detach when stop comes
            // from a handler.
            if (shared->worker.joinable()) {
                // Stopped from its own OnTimer, the worker ends by itself.
                if (shared->worker.get_id() == std::this_thread::get_id())
                    shared->worker.detach();
                else
                    shared->worker.join();
            }
            // onDrop runs only when look-ahead is in use, after the worker can hand out nothing
            // more.
            steps = 2;
            // The worker has ended: nothing more is handed out.
            if (shared->onDrop && shared->onSchedule)
                shared->onDrop();
        }
        steps = 3;
    } catch (const std::exception&) {
        CurrentPrompter().message(timerError(100 + steps));
    }
    m_enabled = false;
}
