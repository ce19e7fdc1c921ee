#pragma once

#include <atomic>
#include <cstdint>

// The program's one millisecond clock for short deadlines and message ages.
// It is monotonic (never jumps with the wall clock); tests install a manual
// clock and move time by hand instead of sleeping.
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual std::int64_t nowMs() const = 0;
};

// Milliseconds of the clock in force; safe to call from any thread.
std::int64_t TickCount();

// Installs `clock` (not owned) for every later TickCount(); nullptr restores
// the steady system clock.
void SetTickClock(TickClock* clock);

// A clock that only moves when told to.
class ManualTickClock : public TickClock {
public:
    explicit ManualTickClock(std::int64_t startMs = 1000000) : m_now(startMs) {}

    std::int64_t nowMs() const override { return m_now.load(); }
    void set(std::int64_t ms) { m_now.store(ms); }
    void advance(std::int64_t ms) { m_now.fetch_add(ms); }

private:
    std::atomic<std::int64_t> m_now;
};
