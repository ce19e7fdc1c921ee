#pragma once

// Answers and journals for the journal's tests: a standard guitar setup and
// an answer with every field set from a few numbers.
#include "journal/journalanswer.h"
#include "journal/journalstore.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillon::test {

// 2026-03-02 00:00:00 UTC.
constexpr std::int64_t FixtureDayStartMs = 1'772'409'600'000;

inline JournalSetup GuitarSetup(const std::string& user = "Ann")
{
    return {user, 0, {64, 59, 55, 50, 45, 40}};
}

inline JournalAnswer FixtureAnswer(std::int64_t timeMs, int string, int fret,
                                   JournalVerdict verdict = JournalVerdict::Right, int responseMs = 900)
{
    static const int OpenNotes[] = {64, 59, 55, 50, 45, 40};
    JournalAnswer answer;
    answer.timeMs = timeMs;
    answer.setup = GuitarSetup();
    answer.string = string;
    answer.fret = fret;
    answer.askedNote = OpenNotes[(string - 1) % 6] + fret;
    answer.answeredNote = verdict == JournalVerdict::Right ? answer.askedNote : answer.askedNote + 1;
    answer.verdict = verdict;
    answer.responseMs = responseMs;
    answer.drillType = 1;
    answer.keyItem = 3;
    answer.source = JournalSource::Fretboard;
    answer.session = timeMs / 1000;
    return answer;
}

// Every answer of the journal at `path`, oldest first; none when it cannot be read.
inline std::vector<JournalAnswer> JournalRows(const std::string& path)
{
    std::vector<JournalAnswer> rows;
    JournalStore store;
    if (store.OpenReadOnly(path) == JournalStore::OpenResult::Ok)
        store.ForEach(0, [&](const JournalAnswer& answer) {
            rows.push_back(answer);
            return true;
        });
    return rows;
}

// The journal and its write-ahead files, gone.
inline void RemoveJournal(const std::string& path)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
}

} // namespace quillon::test
