#pragma once

#include <chrono>
#include <functional>
#include <memory>

// Thread priorities a timer's worker can ask for.
enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// A periodic timer of millisecond resolution whose OnTimer runs on a worker
// thread of its own. The worker sleeps to absolute deadlines (start + k x
// Interval), so ticks do not drift; ticks missed while OnTimer still runs
// collapse into one. OnTimer must not touch widgets or the synthesizer: it
// counts and posts window messages.
//
// A metronome's sound must not wait for a thread to wake up: with a look-ahead
// handler the worker also hands out every tick's time a little before it is
// due (OnSchedule), so the sound can be given to the output ahead, stamped
// with that time. The deadlines may be kept on the output's own sound clock.
class THiResTimer {
public:
    using TimerHandler = std::function<void(THiResTimer* sender)>;
    using ClockSource = std::function<std::chrono::nanoseconds()>;
    using ScheduleHandler = std::function<void(THiResTimer* sender, std::chrono::nanoseconds at)>;

    THiResTimer();
    ~THiResTimer();
    THiResTimer(const THiResTimer&) = delete;
    THiResTimer& operator=(const THiResTimer&) = delete;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    unsigned Interval() const;
    // While running, the new period starts at once.
    void SetInterval(unsigned ms);
    unsigned Resolution() const { return m_resolution; }
    void SetResolution(unsigned ms) { m_resolution = ms; }
    TThreadPriority Priority() const { return m_priority; }
    // Takes effect at the next start.
    void SetPriority(TThreadPriority priority) { m_priority = priority; }
    // May be switched while running; the next tick calls the new handler.
    void SetOnTimer(TimerHandler handler);

    // True when the worker asked for and got real-time scheduling.
    bool RealTime() const;

    // The clock the deadlines are kept on; the steady clock when empty.
    // Taken at the next start or period change.
    void SetClock(ClockSource clock);
    // Calls `handler`, on the worker, `lookAhead` before each tick with the
    // tick's time on the clock; a tick is handed out once. Taken at the next
    // start or period change.
    void SetLookAhead(std::chrono::milliseconds lookAhead, ScheduleHandler handler);
    // Runs when ticks handed out ahead will not come after all: at a period
    // change (on the worker, before anything of the new period is handed out)
    // and at a stop (on the stopping thread, once the worker has ended).
    void SetOnDrop(std::function<void()> handler);

private:
    struct Shared;

    static void runWorker(std::shared_ptr<Shared> state);
    void start();
    void stop();

    std::shared_ptr<Shared> m_shared; // the running worker's state
    TimerHandler m_onTimer;
    ClockSource m_clock;
    std::chrono::milliseconds m_lookAhead{0};
    ScheduleHandler m_onSchedule;
    std::function<void()> m_onDrop;
    unsigned m_interval = 100;
    bool m_enabled = false;
    unsigned m_resolution = 100;
    TThreadPriority m_priority = tpNormal;
};
