#pragma once

#include <functional>
#include <memory>

// Thread priorities a timer's worker can ask for.
enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// A periodic timer of millisecond resolution whose OnTimer runs on a worker
// thread of its own. The worker sleeps to absolute deadlines (start + k x
// Interval), so ticks do not drift; ticks missed while OnTimer still runs
// collapse into one. OnTimer must not touch widgets or the synthesizer: it
// counts and posts window messages.
class THiResTimer {
public:
    using TimerHandler = std::function<void(THiResTimer* sender)>;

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

private:
    struct Shared;

    static void runWorker(std::shared_ptr<Shared> state);
    void start();
    void stop();

    std::shared_ptr<Shared> m_shared; // the running worker's state
    TimerHandler m_onTimer;
    unsigned m_interval = 100;
    bool m_enabled = false;
    unsigned m_resolution = 100;
    TThreadPriority m_priority = tpNormal;
};
