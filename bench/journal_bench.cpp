// The practice journal: what an answer costs the drill (the writer only
// queues), and what a journal of a million answers costs the Progress page and
// a CSV export. Reports percentiles and sizes; run from a Release build.
// The million-answer journal is generated once into $QUILLON_BENCH_JOURNAL
// (default: the temporary folder) and reused while it holds that many.
#include "instrument/guitarmodel.h"
#include "journal/journalcsv.h"
#include "journal/journalstore.h"
#include "journal/journalwriter.h"
#include "pages/progresspictures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace {

constexpr std::int64_t MillionAnswers = 1'000'000;
constexpr int HistoryDays = 1000;  // 1000 answers a day for almost three years
// One day in milliseconds, used to spread the generated answers one day apart.
constexpr std::int64_t DayMs = 86'400'000;
constexpr std::int64_t EndMs = 1'772'409'600'000;  // 2026-03-02

// Uses the directory named by QUILLON_BENCH_JOURNAL, else a subfolder of the temporary directory;
// it is not created here, so callers call create_directories first.
std::filesystem::path benchDir()
{
    const char* dir = std::getenv("QUILLON_BENCH_JOURNAL");
    return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "quillon-journal-bench";
}

// Generation and querying both use this setup, so the Progress query matches the answers that were
// written.
JournalSetup guitar()
{
    return ProgressPictures::SetupOf(GuitarModel(), "Player");
}

// Sums the database file and its "-wal" companion; a missing file adds 0 through the error_code
// overload instead of throwing.
std::int64_t fileBytes(const std::string& path)
{
    std::int64_t bytes = 0;
    for (const char* suffix : {"", "-wal"}) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path + suffix, error);
        bytes += error ? 0 : static_cast<std::int64_t>(size);
    }
    return bytes;
}

// A million answers over HistoryDays days, on 6 strings and frets 0..19,
// mostly right, 0.6 to 6 s each; the file's WAL checkpointed into it.
const std::string& millionJournal()
{
    // The static initialiser runs once per process, so the million answers are checked or written
    // at most once however many benchmarks use them.
    static const std::string path = [] {
        std::filesystem::create_directories(benchDir());
        const std::string file = (benchDir() / "journal-1m.sqlite").string();
        {
            JournalStore existing;
            // The existing file is reused only if it opens read-only and holds exactly
            // MillionAnswers; in any other case it is deleted with its -wal and -shm files and
            // rebuilt.
            if (existing.OpenReadOnly(file) == JournalStore::OpenResult::Ok
                && existing.AnswerCount() == MillionAnswers)
                return file;
        }
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file + suffix);
        JournalStore store;
        store.Open(file);
        std::mt19937 random(7);
        const JournalSetup setup = guitar();
        std::vector<JournalAnswer> batch;
        // perDay is 1000; for i = 999 the time is EndMs minus 1000 days plus 17 h plus 999 × 3100
        // ms, about 51.6 minutes after 17:00, and day 999 ends one day before EndMs.
        const std::int64_t perDay = MillionAnswers / HistoryDays;
        for (std::int64_t i = 0; i < MillionAnswers; ++i) {
            JournalAnswer answer;
            const std::int64_t day = i / perDay;
            answer.timeMs = EndMs - (HistoryDays - day) * DayMs + 17 * 3'600'000 + (i % perDay) * 3100;
            answer.setup = setup;
            answer.string = 1 + static_cast<int>(random() % 6);
            answer.fret = static_cast<int>(random() % 20);
            // string is 1 to 6, so string - 1 indexes openNotes from 0.
            answer.askedNote = setup.openNotes[static_cast<size_t>(answer.string - 1)] + answer.fret;
            const auto roll = random() % 100;
            // A roll below 85 is Right, 85 to 94 Wrong, 95 to 99 Slow; a wrong answer names the
            // note one above the one asked.
            answer.verdict = roll < 85 ? JournalVerdict::Right : roll < 95 ? JournalVerdict::Wrong : JournalVerdict::Slow;
            answer.answeredNote = answer.askedNote + (answer.verdict == JournalVerdict::Wrong ? 1 : 0);
            answer.responseMs = 600 + static_cast<int>(random() % 5400);
            answer.drillType = 3 + static_cast<int>(random() % 2);
            answer.keyItem = 0;
            answer.source = static_cast<JournalSource>(random() % 3);
            // session is the time in seconds rounded down to a multiple of 1800.
            answer.session = answer.timeMs / 1000 / 1800 * 1800;
            batch.push_back(answer);
            // A million divides into 100 batches of 10,000, so the batch is empty when the loop
            // ends and no tail needs appending.
            if (batch.size() == 10'000) {
                store.Append(batch);
                batch.clear();
            }
        }
        store.Close();
        // The page reads a file at rest: the log moved into the database.
        JournalStore checkpoint;
        checkpoint.Open(file);
        checkpoint.Close();
        return file;
    }();
    return path;
}

void BM_AppendOnCallingThread(benchmark::State& state)
{
    std::filesystem::create_directories(benchDir());
    const std::string file = (benchDir() / "journal-append.sqlite").string();
    // Each run starts from an empty journal, so earlier runs' rows do not count.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file + suffix);
    JournalWriter writer(file);
    JournalAnswer answer;
    answer.setup = guitar();
    std::vector<double> micros;
    // Reserving room for all 100,000 iterations keeps vector growth out of the timings.
    micros.reserve(static_cast<size_t>(state.max_iterations));
    std::int64_t time = EndMs;
    for (auto _ : state) {
        answer.timeMs = ++time;
        answer.fret = static_cast<int>(time % 20);
        // Only the Append call is timed; the sleep below is outside the start and end marks.
        const auto start = std::chrono::steady_clock::now();
        writer.Append(answer);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        // A drill answers a few times a second; the writer writes meanwhile.
        if (micros.size() % 1000 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Flush runs after the loop, so Written counts every queued answer and its cost is not timed.
    writer.Flush();
    std::sort(micros.begin(), micros.end());
    // The index is share × (n - 1), truncated; with 100,000 samples p99 is element 98,999 and p999
    // element 99,899.
    const auto at = [&](double share) { return micros[static_cast<size_t>(share * double(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    state.counters["written"] = static_cast<double>(writer.Written());
}
BENCHMARK(BM_AppendOnCallingThread)->Iterations(100'000)->Unit(benchmark::kMicrosecond);

// Opening the journal, the figures, both heat maps, the 90-day chart and the calendar.
void BM_ProgressPageOfAMillionAnswers(benchmark::State& state)
{
    const std::string& file = millionJournal();
    const GuitarModel instrument;
    std::int64_t places = 0;
    for (auto _ : state) {
        JournalStore store;
        // The store is opened again in every iteration, so the time includes opening the file.
        store.OpenReadOnly(file);
        const ProgressReport report = store.Progress({guitar(), EndMs - 3'600'000, 0});
        benchmark::DoNotOptimize(ProgressPictures::AccuracyMap(report, instrument));
        benchmark::DoNotOptimize(ProgressPictures::SpeedMap(report, instrument));
        benchmark::DoNotOptimize(ProgressPictures::DayChart(report, 90));
        benchmark::DoNotOptimize(ProgressPictures::PracticeCalendar(report));
        places = static_cast<std::int64_t>(report.places.size());
    }
    state.counters["places"] = static_cast<double>(places);
    // The bytes include the -wal file, if one is present.
    state.counters["bytes_per_answer"] = double(fileBytes(file)) / double(MillionAnswers);
}
BENCHMARK(BM_ProgressPageOfAMillionAnswers)->Unit(benchmark::kMillisecond);

// What "quillon-tool journal export --csv" does, into /dev/null.
void BM_ExportCsvOfAMillionAnswers(benchmark::State& state)
{
    const std::string& file = millionJournal();
    std::FILE* sink = std::fopen("/dev/null", "wb");
    std::int64_t rows = 0;
    for (auto _ : state) {
        JournalStore store;
        store.OpenReadOnly(file);
        std::string out;
        // Resetting rows makes the counter report one export, not the sum of the three iterations.
        rows = 0;
        store.ForEach(0, [&](const JournalAnswer& answer) {
            JournalCsv::AppendCsvRow(out, answer);
            ++rows;
            // The text is written out once it passes 1 MiB (1,048,576 bytes), so memory stays
            // bounded over a million rows.
            if (out.size() > (1 << 20)) {
                std::fwrite(out.data(), 1, out.size(), sink);
                out.clear();
            }
            return true;
        });
        // Writes whatever remains below the threshold after the last row.
        std::fwrite(out.data(), 1, out.size(), sink);
    }
    std::fclose(sink);
    state.counters["rows"] = static_cast<double>(rows);
}
// Three iterations, since each one reads every answer.
BENCHMARK(BM_ExportCsvOfAMillionAnswers)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
