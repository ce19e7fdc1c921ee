// The journal file: its schema and the way up from an older one, answers kept
// exactly as given, the Progress page's figures, damaged and newer files,
// export and import.
#include "journal/journalcsv.h"
#include "journal/journalstore.h"
#include "journal/sqlitedb.h"
#include "support/journalfixture.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

namespace {

using namespace quillon::test;

// Collects the answers ForEach delivers from the time `since` onward, in the order it gives them.
// The callback returns true for every answer. Later comparisons with `given` rely on that order
// being by time.
std::vector<JournalAnswer> readAll(JournalStore& store, std::int64_t since = 0)
{
    std::vector<JournalAnswer> answers;
    store.ForEach(since, [&](const JournalAnswer& answer) {
        answers.push_back(answer);
        return true;
    });
    return answers;
}

class JournalStoreTest : public ::testing::Test {
protected:
    // Each test gets a fresh directory, so journals never leak between tests. Only the path is set
    // here; the file itself does not exist yet.
    void SetUp() override { path = (freshDir("journal-store") / "journal.sqlite").string(); }
    std::string path;
};

TEST_F(JournalStoreTest, NewJournalHasTheCurrentSchemaInWalMode)
{
    JournalStore store;
    // Opening a path with no file creates a journal at the current schema.
    ASSERT_EQ(store.Open(path), JournalStore::OpenResult::Ok);
    EXPECT_EQ(store.Version(), JournalStore::SchemaVersion);
    store.Close();

    // The file is reopened through SqliteDb rather than JournalStore, to see the stored journal
    // mode and tables directly.
    SqliteDb db;
    ASSERT_EQ(db.Open(path, false), SQLITE_OK);
    SqliteDb::Statement mode(db, "PRAGMA journal_mode");
    ASSERT_EQ(mode.Step(), SQLITE_ROW);
    EXPECT_EQ(mode.Text(0), "wal");
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM sqlite_schema WHERE name IN ('setup', 'answer', 'place')"), 3);
}

TEST_F(JournalStoreTest, VersionOneJournalIsBroughtUpWithItsAnswers)
{
    // GIVEN a journal of the first version: setups and answers, no place summaries.
    {
        SqliteDb db;
        ASSERT_EQ(db.Open(path, true), SQLITE_OK);
        // Builds a first-version file by hand: setup and answer tables only, with user_version 1.
        // It holds three answers at string 2, fret 5, with verdicts 0, 1 and 0 and times of 800,
        // 1200 and 1000 ms. The third answer has a different source but still counts.
        ASSERT_EQ(db.Exec("CREATE TABLE setup(id INTEGER PRIMARY KEY, user TEXT NOT NULL, instrument INTEGER NOT NULL,"
                          " tuning TEXT NOT NULL, UNIQUE(user, instrument, tuning));"
                          "CREATE TABLE answer(time_ms INTEGER PRIMARY KEY, setup INTEGER NOT NULL, string INTEGER NOT"
                          " NULL, fret INTEGER NOT NULL, asked INTEGER NOT NULL, answered INTEGER NOT NULL, verdict"
                          " INTEGER NOT NULL, response_ms INTEGER NOT NULL, drill INTEGER NOT NULL, key_item INTEGER"
                          " NOT NULL, source INTEGER NOT NULL, session INTEGER NOT NULL);"
                          "INSERT INTO setup VALUES(1, 'Ann', 0, '64 59 55 50 45 40');"
                          "INSERT INTO answer VALUES(1000, 1, 2, 5, 64, 64, 0, 800, 1, 3, 0, 1);"
                          "INSERT INTO answer VALUES(2000, 1, 2, 5, 64, 65, 1, 1200, 1, 3, 0, 1);"
                          "INSERT INTO answer VALUES(3000, 1, 2, 5, 64, 64, 0, 1000, 1, 3, 1, 1);"
                          "PRAGMA user_version = 1;"),
                  SQLITE_OK);
    }
    // WHEN the program opens it
    JournalStore store;
    // Open must migrate the file, including building the place summaries from the existing
    // answers.
    ASSERT_EQ(store.Open(path), JournalStore::OpenResult::Ok);
    // THEN it is of the current version, its answers kept and summed up per place
    EXPECT_EQ(store.Version(), JournalStore::SchemaVersion);
    EXPECT_EQ(store.AnswerCount(), 3);
    // Progress takes the setup, the current time and a UTC offset. At place (2, 5), the two
    // verdict-0 answers count as right, and the median of 800, 1000 and 1200 is 1000.
    const ProgressReport report = store.Progress({GuitarSetup(), FixtureDayStartMs, 0});
    const PlaceFigures* place = report.Place(2, 5);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->answers, 3);
    EXPECT_EQ(place->rights, 2);
    EXPECT_EQ(place->medianMs, 1000);
    // and new answers add to the migrated summary.
    ASSERT_EQ(store.Append({FixtureAnswer(4000, 2, 5)}), SQLITE_OK);
    EXPECT_EQ(store.Progress({GuitarSetup(), FixtureDayStartMs, 0}).Place(2, 5)->answers, 4);
}

TEST_F(JournalStoreTest, EveryVerdictAndSourceIsStoredAsGiven)
{
    std::vector<JournalAnswer> given;
    std::int64_t time = FixtureDayStartMs;
    // Writes every verdict with every source once. Answers are 7 ms apart so no two share a key,
    // and the response time 100 + verdict × 10 + source encodes both.
    for (int verdict = 0; verdict < JournalVerdictCount; ++verdict) {
        for (int source = 0; source < JournalSourceCount; ++source) {
            JournalAnswer answer = FixtureAnswer(time, 1 + source, verdict * 5 % 25,
                                                 static_cast<JournalVerdict>(verdict), 100 + verdict * 10 + source);
            answer.source = static_cast<JournalSource>(source);
            answer.drillType = verdict;
            answer.keyItem = source - 1;
            answer.answeredNote = verdict == 0 ? answer.askedNote : 0;
            answer.session = 1'772'409'600 + verdict;
            answer.setup.user = source % 2 ? "Bo" : "Ann";
            given.push_back(answer);
            time += 7;
        }
    }
    // The last answer has the highest fret and a new user, instrument and four-string tuning, so a
    // new setup has to be created in the middle of the batch.
    given.back().fret = JournalLastFret;
    given.back().setup = {"Cy", 5, {76, 69, 62, 55}};

    JournalStore store;
    ASSERT_EQ(store.Open(path), JournalStore::OpenResult::Ok);
    ASSERT_EQ(store.Append(given), SQLITE_OK);
    // Closing and reopening read-only makes the comparison come from the file. The equality
    // requires every field to round-trip.
    store.Close();
    ASSERT_EQ(store.OpenReadOnly(path), JournalStore::OpenResult::Ok);
    EXPECT_EQ(readAll(store), given);
}

TEST_F(JournalStoreTest, AnswersOfTheSameMillisecondAreKeptOneMillisecondApart)
{
    JournalStore store;
    ASSERT_EQ(store.Open(path), JournalStore::OpenResult::Ok);
    // time_ms is the answer table's primary key, so the second answer of the same millisecond is
    // stored one millisecond later, at 5001, and keeps its own string.
    ASSERT_EQ(store.Append({FixtureAnswer(5000, 1, 1), FixtureAnswer(5000, 2, 2)}), SQLITE_OK);
    const auto answers = readAll(store);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].timeMs, 5000);
    EXPECT_EQ(answers[1].timeMs, 5001);
    EXPECT_EQ(answers[1].string, 2);
}

TEST_F(JournalStoreTest, ProgressFiguresPerPlaceLineDayAndStreak)
{
    // GIVEN today is the fixture's day + 2, and the player practised on each of the three days
    const std::int64_t day = 86'400'000;
    // "Now" is two days after the fixture's day start, plus one hour.
    const std::int64_t now = FixtureDayStartMs + 2 * day + 3'600'000;
    std::vector<JournalAnswer> answers;
    std::int64_t t = FixtureDayStartMs + 1000;
    // t is advanced before each use, giving responses from 1000 to 1024 ms at 10 ms intervals.
    for (int i = 0; i < 25; ++i)  // 25 answers at (1, 5): the first 5 wrong, then 20 right
        answers.push_back(FixtureAnswer(t += 10, 1, 5, i < 5 ? JournalVerdict::Wrong : JournalVerdict::Right, 1000 + i));
    t = FixtureDayStartMs + day + 1000;
    for (int i = 0; i < 4; ++i)  // (2, 7): 1 right of 4, slow
        answers.push_back(FixtureAnswer(t += 10, 2, 7, i == 0 ? JournalVerdict::Right : JournalVerdict::Wrong, 4000));
    t = FixtureDayStartMs + 2 * day + 1000;
    // Today's only guitar answer is at (1, 7), with the WrongOctave verdict.
    answers.push_back(FixtureAnswer(t, 1, 7, JournalVerdict::WrongOctave, 2000));
    // and an answer on another instrument the same day, which counts for the days only
    JournalAnswer bass = FixtureAnswer(t + 5, 1, 3);
    bass.setup = {"Ann", 1, {43, 38, 33, 28}};
    answers.push_back(bass);

    JournalStore store;
    ASSERT_EQ(store.Open(path), JournalStore::OpenResult::Ok);
    ASSERT_EQ(store.Append(answers), SQLITE_OK);
    const ProgressReport report = store.Progress({GuitarSetup(), now, 0});

    // The total is 30 = 25 + 4 + 1 guitar answers; the bass answer is left out.
    EXPECT_EQ(report.totalAnswers, 30);
    const PlaceFigures* often = report.Place(1, 5);
    ASSERT_NE(often, nullptr);
    EXPECT_EQ(often->answers, 25);
    EXPECT_EQ(often->rights, 20);
    // The recent figures cover only the last RecentPerPlace answers. The five wrong answers are
    // the oldest, so all of those recent answers are right.
    EXPECT_EQ(often->recentAnswers, ProgressReport::RecentPerPlace);
    EXPECT_EQ(often->recentRights, ProgressReport::RecentPerPlace);  // the wrong ones are older than the last 20
    // The place median is taken over the recent answers (1005 to 1024 ms). The two middle values
    // are 1014 and 1015, and the lower one, 1014, is reported.
    EXPECT_EQ(often->medianMs, 1014);
    EXPECT_EQ(report.Place(1, 3), nullptr);  // only on the bass

    // String 1 has the 25 answers plus the WrongOctave one, for 26 in total and 20 right. Fret 7
    // has the four answers on string 2 plus that same answer, for 5 answers, 1 right, and a median
    // of 4000.
    EXPECT_EQ(report.strings.at(1).answers, 26);
    EXPECT_EQ(report.strings.at(1).rights, 20);
    EXPECT_EQ(report.strings.at(2).answers, 4);
    EXPECT_EQ(report.frets.at(7).answers, 5);
    EXPECT_EQ(report.frets.at(7).rights, 1);
    EXPECT_EQ(report.frets.at(7).medianMs, 4000);

    // The weakest places are ordered by share of right answers: (1, 7) with 0 of 1, (2, 7) with 1
    // of 4, then (1, 5).
    ASSERT_EQ(report.weakest.size(), 3u);
    EXPECT_EQ(report.weakest[0].string, 1);  // 0 of 1
    EXPECT_EQ(report.weakest[0].fret, 7);
    EXPECT_EQ(report.weakest[1].fret, 7);    // 1 of 4
    EXPECT_EQ(report.weakest[2].fret, 5);

    // The days list has DayCount entries and ends today. Today has 2 answers, because the bass
    // answer counts here. Before that come 4 answers with 1 right, then 25 with a median of 1012
    // over all of them, then an empty day.
    ASSERT_EQ(report.days.size(), size_t(ProgressReport::DayCount));
    const auto& today = report.days.back();
    EXPECT_EQ(today.day, LocalDay(now, 0));
    EXPECT_EQ(today.answers, 2);
    EXPECT_EQ(report.days[report.days.size() - 2].answers, 4);
    EXPECT_EQ(report.days[report.days.size() - 2].rights, 1);
    EXPECT_EQ(report.days[report.days.size() - 3].answers, 25);
    EXPECT_EQ(report.days[report.days.size() - 3].medianMs, 1012);
    EXPECT_EQ(report.days[report.days.size() - 4].answers, 0);
    EXPECT_EQ(report.streak, 3);

    // A player two hours ahead of UTC: the first answers of day 2 (01:00 UTC) still fall on it.
    EXPECT_EQ(store.Progress({GuitarSetup(), now, 2 * 3'600'000}).streak, 3);
    // Tomorrow, before practising, the streak still stands; the day after, it is gone.
    EXPECT_EQ(store.Progress({GuitarSetup(), now + day, 0}).streak, 3);
    // One day later, with no practice yet, the streak still holds at 3. Two days later it is gone.
    EXPECT_EQ(store.Progress({GuitarSetup(), now + 2 * day, 0}).streak, 0);
}

TEST_F(JournalStoreTest, StreakLongerThanTheDaysShownIsCountedWhole)
{
    const std::int64_t day = 86'400'000;
    std::vector<JournalAnswer> answers;
    // Puts one answer on each of DayCount + 10 consecutive days, so the streak runs past the days
    // the report shows.
    for (int i = 0; i < ProgressReport::DayCount + 10; ++i)
        answers.push_back(FixtureAnswer(FixtureDayStartMs + i * day + 5000, 1, i % 13));
    JournalStore store;
    ASSERT_EQ(store.Open(path), JournalStore::OpenResult::Ok);
    ASSERT_EQ(store.Append(answers), SQLITE_OK);
    const std::int64_t lastDay = FixtureDayStartMs + (ProgressReport::DayCount + 9) * day;
    EXPECT_EQ(store.Progress({GuitarSetup(), lastDay + 60'000, 0}).streak, ProgressReport::DayCount + 10);
}

TEST_F(JournalStoreTest, DamagedJournalIsSetAsideUnderANumberedName)
{
    // 8192 'x' bytes are not a SQLite file. A file already sits under the first set-aside name, so
    // the next free number is 2.
    const std::string garbage(8192, 'x');
    writeFile(path, garbage);
    writeFile(JournalStore::FreeSetAsideName(path), "an earlier damaged journal");

    JournalStore store;
    // The damaged file is moved aside unchanged, and a new journal at the original path accepts
    // answers at the current schema.
    ASSERT_EQ(store.Open(path), JournalStore::OpenResult::SetAside);
    const std::string expected = (std::filesystem::path(path).parent_path() / "journal.damaged-2.sqlite").string();
    EXPECT_EQ(store.SetAsidePath(), expected);
    EXPECT_EQ(readFile(expected), garbage);
    ASSERT_EQ(store.Append({FixtureAnswer(1000, 1, 1)}), SQLITE_OK);
    EXPECT_EQ(store.AnswerCount(), 1);
    EXPECT_EQ(store.Version(), JournalStore::SchemaVersion);
}

TEST_F(JournalStoreTest, JournalOfANewerProgramIsLeftAsItIs)
{
    {
        SqliteDb db;
        ASSERT_EQ(db.Open(path, true), SQLITE_OK);
        // A user_version of 99 is above SchemaVersion, which marks the file as written by a newer
        // program.
        ASSERT_EQ(db.Exec("CREATE TABLE answer(x); PRAGMA user_version = 99;"), SQLITE_OK);
    }
    const std::string before = readFile(path);
    JournalStore store;
    // The store stays closed and the file stays byte for byte the same. Nothing is set aside, so
    // the first set-aside name is still free.
    EXPECT_EQ(store.Open(path), JournalStore::OpenResult::Newer);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(JournalStore::FreeSetAsideName(path),
              (std::filesystem::path(path).parent_path() / "journal.damaged-1.sqlite").string());
}

TEST_F(JournalStoreTest, ReadingAMissingJournalCreatesNothing)
{
    JournalStore store;
    // Opening a missing file read-only reports Unwritable without creating the file. Progress on
    // the closed store reports zero answers.
    EXPECT_EQ(store.OpenReadOnly(path), JournalStore::OpenResult::Unwritable);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(store.Progress({GuitarSetup(), FixtureDayStartMs, 0}).totalAnswers, 0);
}

TEST_F(JournalStoreTest, ExportThenImportElsewhereGivesTheSameJournal)
{
    // GIVEN a journal with two users, a name that needs quoting and every verdict
    std::vector<JournalAnswer> given;
    // Writes 40 answers 777 ms apart, cycling through strings 1 to 6, frets 0 to 24, and every
    // verdict and source. Every third answer has a user name with a comma and quotes, which CSV
    // must quote.
    for (int i = 0; i < 40; ++i) {
        JournalAnswer answer = FixtureAnswer(FixtureDayStartMs + i * 777, 1 + i % 6, i % 25,
                                             static_cast<JournalVerdict>(i % JournalVerdictCount), 300 + i);
        answer.source = static_cast<JournalSource>(i % JournalSourceCount);
        if (i % 3 == 0)
            answer.setup.user = "O'Neil, \"Jo\"";
        given.push_back(answer);
    }
    JournalStore source;
    ASSERT_EQ(source.Open(path), JournalStore::OpenResult::Ok);
    ASSERT_EQ(source.Append(given), SQLITE_OK);

    // WHEN it is exported as CSV and the lines are read into a new journal, twice
    std::string csv;
    // Writes each answer as one CSV line ending in '\n', and the loop below splits the text at
    // those newlines.
    source.ForEach(0, [&](const JournalAnswer& answer) {
        JournalCsv::AppendCsvRow(csv, answer);
        return true;
    });
    std::vector<JournalAnswer> parsed;
    size_t start = 0;
    while (start < csv.size()) {
        const size_t end = csv.find('\n', start);
        std::string error;
        // A row that fails to parse stops the test and prints the parser's reason.
        const auto answer = JournalCsv::ParseCsvRow(std::string_view(csv).substr(start, end - start), error);
        ASSERT_TRUE(answer) << error;
        parsed.push_back(*answer);
        start = end + 1;
    }
    const std::string otherPath = (std::filesystem::path(path).parent_path() / "other.sqlite").string();
    JournalStore other;
    ASSERT_EQ(other.Open(otherPath), JournalStore::OpenResult::Ok);
    // The target journal already has one answer of its own, 5 ms after the first imported one.
    ASSERT_EQ(other.Append({FixtureAnswer(FixtureDayStartMs + 5, 3, 3)}), SQLITE_OK);  // one of its own
    int added = -1;
    // Import reports how many answers it added: 40 the first time, and 0 on a repeat because every
    // answer is already there.
    ASSERT_EQ(other.Import(parsed, added), SQLITE_OK);
    EXPECT_EQ(added, 40);
    ASSERT_EQ(other.Import(parsed, added), SQLITE_OK);
    EXPECT_EQ(added, 0);

    // THEN it holds the same answers as the first, beside its own, and the summaries count them
    auto imported = readAll(other);
    ASSERT_EQ(imported.size(), 41u);
    // The journal's own answer at +5 ms sorts second, between the imported answers at 0 and 777
    // ms. Removing it leaves exactly the given list.
    imported.erase(imported.begin() + 1);  // its own answer, 5 ms after the first
    EXPECT_EQ(imported, given);
    // The totals differ by exactly the one answer that was not imported.
    EXPECT_EQ(other.Progress({GuitarSetup(), FixtureDayStartMs, 0}).totalAnswers,
              source.Progress({GuitarSetup(), FixtureDayStartMs, 0}).totalAnswers + 1);
}

TEST(JournalCsvTest, TimesAndRowsReadBackOrAreRefused)
{
    // FormatUtc writes ISO 8601 UTC with milliseconds and a Z. ParseUtc also accepts a bare date
    // (midnight), seconds without a fraction, and a leap day. It refuses an empty string, month
    // 13, hour 25, a one-digit fraction and plain words.
    EXPECT_EQ(JournalCsv::FormatUtc(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(JournalCsv::FormatUtc(FixtureDayStartMs + 45'296'789), "2026-03-02T12:34:56.789Z");
    EXPECT_EQ(JournalCsv::ParseUtc("2026-03-02T12:34:56.789Z"), FixtureDayStartMs + 45'296'789);
    EXPECT_EQ(JournalCsv::ParseUtc("2026-03-02"), FixtureDayStartMs);
    EXPECT_EQ(JournalCsv::ParseUtc("2024-02-29T00:00:00Z"), 1'709'164'800'000);
    for (const char* bad : {"", "2026-13-01", "2026-03-02T25:00:00Z", "2026-03-02T12:34:56.7Z", "yesterday"})
        EXPECT_FALSE(JournalCsv::ParseUtc(bad)) << bad;

    std::string error;
    // A row has 14 fields: time, user, instrument name, tuning, string, fret, asked, answered,
    // verdict text, response ms, drill, key item, source text and session.
    const std::string good = "2026-03-02T00:00:01.000Z,Ann,guitar,64 59 55 50 45 40,1,5,69,70,wrong octave,900,1,3,midi,7";
    const auto answer = JournalCsv::ParseCsvRow(good, error);
    ASSERT_TRUE(answer) << error;
    EXPECT_EQ(answer->verdict, JournalVerdict::WrongOctave);
    EXPECT_EQ(answer->source, JournalSource::Midi);
    const std::pair<std::string, std::string> broken[] = {
        {"2026-03-02T00:00:01.000Z,Ann,guitar,64 59,1,25,69,70,right,900,1,3,midi,7", "bad fret"},
        {"2026-03-02T00:00:01.000Z,Ann,lute,64 59,1,5,69,70,right,900,1,3,midi,7", "unknown instrument"},
        {"2026-03-02T00:00:01.000Z,Ann,guitar,64 59,1,5,69,70,maybe,900,1,3,midi,7", "unknown verdict"},
        {"2026-03-02T00:00:01.000Z,\"Ann,guitar,64 59,1,5,69,70,right,900,1,3,midi,7", "expected 14 fields"},
        {"2026-03-02T00:00:01.000Z,Ann,guitar,64 59,1,5,69,70,right,900,1,3,midi", "expected 14 fields"},
    };
    // Each broken row is refused with its exact reason. Fret 25 is out of range, and an unclosed
    // quote swallows the rest of the line, which leaves too few fields.
    for (const auto& [line, reason] : broken) {
        EXPECT_FALSE(JournalCsv::ParseCsvRow(line, error)) << line;
        EXPECT_EQ(error, reason);
    }
}

} // namespace
