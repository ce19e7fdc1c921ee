// quillon-tool journal, run as a user would: export, stats and import.
#include "journal/journalcsv.h"
#include "journal/journalstore.h"
#include "journal/sqlitedb.h"
#include "support/journalfixture.h"
#include "support/testenv.h"
#include "support/toolrun.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <filesystem>

namespace {

using namespace quillon::test;

// Skips when the tool binary is missing. Otherwise it writes 12 answers an hour apart, on strings
// 1 to 3, with fret i and a cycling source. The verdict is Slow for i = 0, 4 and 8, and answer 5
// has a user name that needs quoting.
class JournalToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (BuiltTool().isEmpty())
            GTEST_SKIP() << "quillon-tool is not built";
        dir = freshDir("journal-tool");
        journal = path("journal.sqlite");
        std::vector<JournalAnswer> answers;
        for (int i = 0; i < 12; ++i) {
            JournalAnswer answer = FixtureAnswer(FixtureDayStartMs + i * 3'600'000, 1 + i % 3, i,
                                                 i % 4 ? JournalVerdict::Right : JournalVerdict::Slow, 700 + i);
            answer.source = static_cast<JournalSource>(i % JournalSourceCount);
            if (i == 5)
                answer.setup.user = "Smith, \"Al\"";
            answers.push_back(answer);
        }
        JournalStore store;
        ASSERT_EQ(store.Open(journal.toStdString()), JournalStore::OpenResult::Ok);
        // 0 is SQLITE_OK.
        ASSERT_EQ(store.Append(answers), 0);
    }
    // Returns the path of a file in this test's directory.
    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }

    std::filesystem::path dir;
    QString journal;
};

TEST_F(JournalToolTest, CsvExportHasTheHeaderAndEveryAnswerSinceTheDate)
{
    const ToolRun all = RunTool({"journal", "export", "--journal", journal});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    const auto lines = all.lines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], JournalCsv::Header);
    EXPECT_EQ(lines[1], "2026-03-02T00:00:00.000Z,Ann,guitar,64 59 55 50 45 40,1,0,64,65,slow,700,1,3,fretboard,"
                        "1772409600");
    EXPECT_EQ(lines[6].substr(0, 40), "2026-03-02T05:00:00.000Z,\"Smith, \"\"Al\"\"\"");

    // Since hour 10, only the answers at hours 10 and 11 follow the header, making 3 lines.
    const ToolRun since = RunTool({"journal", "export", "--journal", journal, "--since", "2026-03-02T10:00:00Z"});
    ASSERT_EQ(since.exitCode, 0) << since.err;
    EXPECT_EQ(since.lines().size(), 3u);

    // An unparseable --since exits with 2. A missing journal exits with 1 and creates no file.
    const ToolRun bad = RunTool({"journal", "export", "--journal", journal, "--since", "last week"});
    EXPECT_EQ(bad.exitCode, 2);
    const ToolRun missing = RunTool({"journal", "export", "--journal", path("none.sqlite")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.sqlite"));
}

TEST_F(JournalToolTest, JsonExportIsAnArrayOfAnswers)
{
    // JSON export is an array in answer order. Index 4 is the second Slow answer, and index 3 has
    // source midi and fret 3.
    const ToolRun run = RunTool({"journal", "export", "--json", "--journal", journal});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    const QJsonArray answers = document.array();
    ASSERT_EQ(answers.size(), 12);
    EXPECT_EQ(answers[5].toObject()[QStringLiteral("user")].toString(), QStringLiteral("Smith, \"Al\""));
    EXPECT_EQ(answers[4].toObject()[QStringLiteral("verdict")].toString(), QStringLiteral("slow"));
    EXPECT_EQ(answers[3].toObject()[QStringLiteral("source")].toString(), QStringLiteral("midi"));
    EXPECT_EQ(answers[3].toObject()[QStringLiteral("fret")].toInt(), 3);
}

TEST_F(JournalToolTest, ImportedExportGivesTheSameJournalAndASecondImportAddsNothing)
{
    const ToolRun exported = RunTool({"journal", "export", "--journal", journal});
    ASSERT_EQ(exported.exitCode, 0);
    // Saves the CSV so the import commands can read it from disk.
    writeFile(dir / "export.csv", exported.out);

    const QString other = path("other.sqlite");
    const ToolRun first = RunTool({"journal", "import", "--journal", other, path("export.csv")});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "imported 12 answers (0 already in the journal)\n");
    // The second import recognises all 12 answers as present, and re-exporting the new journal
    // gives the same text.
    const ToolRun second = RunTool({"journal", "import", "--journal", other, path("export.csv")});
    EXPECT_EQ(second.out, "imported 0 answers (12 already in the journal)\n");
    EXPECT_EQ(RunTool({"journal", "export", "--journal", other}).out, exported.out);
}

TEST_F(JournalToolTest, BrokenExportImportsNothing)
{
    const ToolRun exported = RunTool({"journal", "export", "--journal", journal});
    std::string text = exported.out;
    text.replace(text.rfind(",slow,"), 6, ",soon,");
    writeFile(dir / "broken.csv", text);
    const QString other = path("other.sqlite");
    const ToolRun run = RunTool({"journal", "import", "--journal", other, path("broken.csv")});
    EXPECT_EQ(run.exitCode, 1);
    // Import fails, naming the line and reason, and creates no journal file, so nothing was
    // written before the whole file was checked.
    EXPECT_NE(run.err.find("line 10: unknown verdict"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "other.sqlite"));
}

TEST_F(JournalToolTest, StatsPrintTheProgressFigures)
{
    // The answers on strings 1 to 3 are spread so that each line below can be worked out.
    const ToolRun run = RunTool({"journal", "stats", "--journal", journal});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.line("answers:"), "answers: 12");
    // 11 of the 12 answers are Ann's; answer 5 belongs to the other user.
    EXPECT_EQ(run.line("Ann on guitar"), "Ann on guitar (64 59 55 50 45 40): 11 answers");
    // String 1 holds answers 0, 3, 6 and 9, and only answer 0 is Slow, so 3 of 4 (75%) are right.
    // The middle values 703 and 706 give the lower one, 703.
    EXPECT_EQ(run.line("  string 1:"), "  string 1: 4 answers, 75% right, median 703 ms");
    // Answer 8 is on string 3 at fret 8 and was Slow, so that place has 0 right of 1, at 708 ms.
    EXPECT_EQ(run.line("  weak:"), "  weak: string 3 fret 8, 0% right of the last 1, median 708 ms");
}

// Killed at any moment while answering, the program leaves a journal that
// opens whole, holds what was written and takes the next answers.
TEST(JournalKillTest, AJournalKilledWhileAnswersAreWrittenOpensWholeAndGoesOn)
{
    if (BuiltTool().isEmpty())
        GTEST_SKIP() << "quillon-tool is not built";
    const std::filesystem::path dir = freshDir("journal-kill");
    const std::string journal = (dir / "journal.sqlite").string();
    // Opens the journal read-only at each call and reports 0 while the file is absent or cannot be
    // opened yet, so polling can start before the soak creates the file.
    const auto answersIn = [&journal] {
        JournalStore store;
        if (!std::filesystem::exists(journal) ||
            store.OpenReadOnly(journal) != JournalStore::OpenResult::Ok)
            return std::int64_t{0};
        return store.AnswerCount();
    };

    // GIVEN a soak answering without end into the journal
    QProcess soak;
    // The question count is far higher than the soak can reach, so it is still writing when
    // killed.
    soak.start(BuiltTool(), {"drill", "soak", "--type", "3", "--questions", "10000000", "--journal",
                             QString::fromStdString(journal)});
    ASSERT_TRUE(soak.waitForStarted());
    // WHEN it is killed once several batches have reached the file
    constexpr int PollMs = 20;
    constexpr int GiveUpMs = 300000; // a broken writer, not a slow machine
    std::int64_t seen = 0;
    // Polls every 20 ms until at least 2000 answers are seen, the soak exits, or GiveUpMs has
    // passed.
    for (int waited = 0; waited < GiveUpMs && soak.state() == QProcess::Running; waited += PollMs) {
        seen = answersIn();
        if (seen >= 2000)
            break;
        QThread::msleep(PollMs);
    }
    ASSERT_GE(seen, 2000) << "the soak wrote nothing: " << soak.readAllStandardError().toStdString();
    // The process is killed abruptly, so the store gets no chance to close.
    soak.kill();
    ASSERT_TRUE(soak.waitForFinished());

    // THEN the file passes SQLite's own check and keeps at least what was seen
    {
        SqliteDb db;
        // 0 is SQLITE_OK. integrity_check returns a single "ok" row for a sound file.
        ASSERT_EQ(db.Open(journal, false), 0);
        SqliteDb::Statement check(db, "PRAGMA integrity_check");
        ASSERT_EQ(check.Step(), 100 /* a row */);
        EXPECT_EQ(check.Text(0), "ok");
    }
    const std::int64_t kept = answersIn();
    // The answers seen before the kill were already readable from the file, so the count cannot
    // fall below them.
    EXPECT_GE(kept, seen);
    // AND the next run writes on into the same journal
    const ToolRun next = RunTool({"drill", "soak", "--type", "4", "--questions", "100", "--journal",
                                  QString::fromStdString(journal)});
    EXPECT_EQ(next.exitCode, 0) << next.out << next.err;
    // A second soak of 100 questions must open the same file and add at least 100 answers.
    EXPECT_GE(answersIn(), kept + 100);
}

} // namespace
