// Lateness of the millisecond timer: for each tick, actual minus ideal time
// (first tick + k x interval), as p50 / p99 / max, idle and with the other core
// busy, and the drift of the last tick. The default run is short; set
// QUILLON_BENCH_TICKS=2000 for the full measurement (it takes about half an
// hour at 500 ms).
#include "timing/hirestimer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int ticksFor(unsigned intervalMs)
{
    if (const char* wanted = std::getenv("QUILLON_BENCH_TICKS")) {
        const int ticks = std::atoi(wanted);
        if (ticks > 0)
            return ticks;
    }
    // About two seconds per case.
    return std::max(4, int(2000 / intervalMs));
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

// Keeps one core busy while the timer runs.
class Burner {
public:
    explicit Burner(bool on)
    {
        if (on)
            m_thread = std::thread([this] {
                volatile unsigned long long sink = 0;
                while (m_run)
                    sink = sink + 1;
            });
    }
    ~Burner()
    {
        m_run = false;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_run{true};
    std::thread m_thread;
};

void BM_TimerLateness(benchmark::State& state)
{
    const auto intervalMs = unsigned(state.range(0));
    const bool busy = state.range(1) != 0;
    const int ticks = ticksFor(intervalMs);
    std::vector<double> lateness;
    bool realTime = false;
    double firstTickMs = 0;

    for (auto _ : state) {
        Burner burner(busy);
        std::vector<Clock::time_point> times;
        times.reserve(size_t(ticks));
        std::promise<void> finished;
        THiResTimer timer;
        timer.SetPriority(tpTimeCritical);
        timer.SetResolution(1);
        timer.SetInterval(intervalMs);
        timer.SetOnTimer([&](THiResTimer*) {
            if (int(times.size()) < ticks) {
                times.push_back(Clock::now());
                if (int(times.size()) == ticks)
                    finished.set_value();
            }
        });
        const Clock::time_point start = Clock::now();
        timer.SetEnabled(true);
        realTime = timer.RealTime();
        finished.get_future().wait();
        timer.SetEnabled(false);

        // The grid starts when the worker runs; the first tick shows how
        // long that took, the others are measured against the grid.
        const Clock::time_point first = times.front();
        firstTickMs = std::chrono::duration<double, std::milli>(first - start).count() - intervalMs;
        lateness.clear();
        for (size_t k = 0; k < times.size(); ++k) {
            const Clock::time_point ideal = first + std::chrono::milliseconds(intervalMs) * k;
            lateness.push_back(std::chrono::duration<double, std::milli>(times[k] - ideal).count());
        }
        state.SetIterationTime(std::chrono::duration<double>(times.back() - start).count());
    }
    state.counters["ticks"] = double(ticks);
    state.counters["p50_ms"] = percentile(lateness, 0.50);
    state.counters["p99_ms"] = percentile(lateness, 0.99);
    state.counters["max_ms"] = *std::max_element(lateness.begin(), lateness.end());
    state.counters["drift_ms"] = lateness.back();
    state.counters["start_ms"] = firstTickMs;
    state.counters["realtime"] = realTime ? 1 : 0;
    state.SetLabel(busy ? "other core busy" : "idle");
}

BENCHMARK(BM_TimerLateness)
    ->ArgNames({"interval_ms", "busy"})
    ->ArgsProduct({{10, 250, 500}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
