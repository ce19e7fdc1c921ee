// "Weakest first" with the memory of a long practice history: choosing the
// next question must stay far below a millisecond, whatever the history.
#include "drill/drill.h"
#include "drill/memoryfit.h"
#include "drill/weakestchooser.h"
#include "instrument/guitarmodel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int64_t Start = 1800000000000;
constexpr int HistoryAnswers = 1000000;

// A million answers over every place of frets 0 to 24 of a guitar, a few
// seconds apart in sessions a day apart; about one in four wrong.
struct History {
    std::vector<std::pair<int, int>> places;
    std::vector<PlaceAnswer> answers;
};

const History& history()
{
    static const History made = [] {
        History h;
        std::mt19937 random(1);
        std::uniform_int_distribution<int> string(1, 6);
        std::uniform_int_distribution<int> fret(0, 24);
        std::uniform_int_distribution<int> response(600, 4000);
        std::bernoulli_distribution wrong(0.25);
        int64_t now = Start;
        for (int i = 0; i < HistoryAnswers; ++i) {
            now += i % 600 == 0 ? 86400000 : 3000;
            const int took = response(random);
            const AnswerVerdict verdict = wrong(random) ? AnswerVerdict::Wrong
                                          : took > 3000 ? AnswerVerdict::Slow
                                                        : AnswerVerdict::Right;
            h.places.emplace_back(string(random), fret(random));
            h.answers.push_back({now, verdict, took});
        }
        return h;
    }();
    return made;
}

void fillChooser(TWeakestChooser& chooser)
{
    const History& h = history();
    for (size_t i = 0; i < h.answers.size(); ++i)
        chooser.Record(h.places[i].first, h.places[i].second, h.answers[i]);
}

// One question chosen per iteration by the drill with "Weakest first" on,
// timed one by one: the percentiles are the figures that count.
void BM_ChooseWeakestFirst(benchmark::State& state)
{
    GuitarModel guitar;
    guitar.SetValue(GuitarModel::viFretMax, 24);
    TVtrDrill drill(guitar);
    drill.Seed(1);
    drill.DrillType = static_cast<TDrillType>(state.range(0));
    drill.FromString = 1;
    drill.ToString = 6;
    drill.FromFret = 0;
    drill.ToFret = static_cast<int32_t>(state.range(1));
    TWeakestChooser chooser(1);
    fillChooser(chooser);
    int64_t now = history().answers.back().timeMs;
    chooser.NowSource = [&now] { return now; };
    drill.Chooser = &chooser;
    drill.WeakestFirst = true;

    // Wall time counts the moments the machine gave to others; processor
    // time (in whole microseconds) does not.
    std::vector<double> micros;
    std::vector<double> cpuMicros;
    micros.reserve(1 << 20);
    cpuMicros.reserve(1 << 20);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const std::clock_t cpuBegin = std::clock();
        drill.ChooseQuestion();
        const std::clock_t cpuEnd = std::clock();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(drill.QNote);
        micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        cpuMicros.push_back(1e6 * static_cast<double>(cpuEnd - cpuBegin) / CLOCKS_PER_SEC);
        // The answer goes into the memory, as in a drill.
        now += 3000;
        chooser.Record(drill.QStringNumber, drill.QFret, {now, AnswerVerdict::Right, 1200});
    }
    const auto at = [](std::vector<double>& values, double share) {
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1,
                               static_cast<size_t>(share * static_cast<double>(values.size())))];
    };
    state.counters["p50_us"] = at(micros, 0.50);
    state.counters["p99_us"] = at(micros, 0.99);
    state.counters["max_us"] = micros.back();
    state.counters["cpu_p99_us"] = at(cpuMicros, 0.99);
    state.counters["places"] = static_cast<double>(6 * (state.range(1) + 1));
}
BENCHMARK(BM_ChooseWeakestFirst)->Args({dtPosToNote, 12})->Args({dtPosToNote, 24})->Args({dtNoteToPos, 24});

// The even choice, for comparison.
void BM_ChooseEven(benchmark::State& state)
{
    GuitarModel guitar;
    guitar.SetValue(GuitarModel::viFretMax, 24);
    TVtrDrill drill(guitar);
    drill.Seed(1);
    drill.DrillType = dtPosToNote;
    drill.FromString = 1;
    drill.ToString = 6;
    drill.FromFret = 0;
    drill.ToFret = 24;
    for (auto _ : state) {
        drill.ChooseQuestion();
        benchmark::DoNotOptimize(drill.QNote);
    }
}
BENCHMARK(BM_ChooseEven);

// Building the memory of every place from the whole history, as at start-up.
void BM_FoldMillionAnswers(benchmark::State& state)
{
    history();
    for (auto _ : state) {
        TWeakestChooser chooser(1);
        fillChooser(chooser);
        benchmark::DoNotOptimize(chooser.Recall(3, 5));
    }
    state.counters["answers"] = HistoryAnswers;
}
BENCHMARK(BM_FoldMillionAnswers)->Unit(benchmark::kMillisecond);

// Fitting the weights to the latest answers of that history.
void BM_FitWeights(benchmark::State& state)
{
    const History& h = history();
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<PlaceHistory> histories(6 * 25);
    for (size_t i = h.answers.size() - count; i < h.answers.size(); ++i)
        histories[static_cast<size_t>((h.places[i].first - 1) * 25 + h.places[i].second)].push_back(
            h.answers[i]);
    for (auto _ : state) {
        const auto fitted = FitMemoryModel(histories);
        benchmark::DoNotOptimize(fitted);
    }
    state.counters["answers"] = static_cast<double>(count);
}
BENCHMARK(BM_FitWeights)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
