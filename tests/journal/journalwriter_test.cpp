// The journal's writer: answers reach the file on their own and on demand;
// a damaged, locked, full or unreachable journal never loses or blocks them.
#include "journal/journalstore.h"
#include "journal/journalwriter.h"
#include "journal/sqlitedb.h"
#include "support/journalfixture.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using namespace quillon::test;

std::int64_t countOnDisk(const std::string& path)
{
    JournalStore reader;
    if (reader.OpenReadOnly(path) != JournalStore::OpenResult::Ok)
        return -1;
    return reader.AnswerCount();
}

// Notices as the writer's thread gives them.
struct NoticeLog {
    std::mutex mutex;
    std::vector<std::pair<JournalWriter::Notice, std::string>> notices;

    JournalWriter::NoticeHandler Handler()
    {
        return [this](JournalWriter::Notice notice, const std::string& text) {
            std::lock_guard lock(mutex);
            notices.emplace_back(notice, text);
        };
    }
    std::vector<std::pair<JournalWriter::Notice, std::string>> Taken()
    {
        std::lock_guard lock(mutex);
        return notices;
    }
};

class JournalWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = freshDir("journal-writer");
        path = (dir / "journal.sqlite").string();
    }
    void appendMany(JournalWriter& writer, int count, std::int64_t start = FixtureDayStartMs)
    {
        for (int i = 0; i < count; ++i)
            writer.Append(FixtureAnswer(start + i * 10, 1 + i % 6, i % 25));
    }
    std::filesystem::path dir;
    std::string path;
    NoticeLog log;
};

TEST_F(JournalWriterTest, AnswersReachTheFileWithoutBeingAskedFor)
{
    JournalWriter writer(path, log.Handler());
    appendMany(writer, 30);
    // Waits by polling: the writer's own interval brings them to the file.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (countOnDisk(path) != 30 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(countOnDisk(path), 30);
    EXPECT_EQ(writer.Waiting(), 0u);
    EXPECT_TRUE(log.Taken().empty());
}

TEST_F(JournalWriterTest, FlushWritesEverythingAppendedBefore)
{
    {
        JournalWriter writer(path, log.Handler());
        appendMany(writer, 500);
        EXPECT_TRUE(writer.Flush());
        EXPECT_EQ(countOnDisk(path), 500);
        appendMany(writer, 7, FixtureDayStartMs + 100'000);
    }
    // Closing writes what was left.
    EXPECT_EQ(countOnDisk(path), 507);
}

TEST_F(JournalWriterTest, DamagedJournalIsSetAsideOnceAndTheAnswersGoToANewOne)
{
    writeFile(path, std::string(4096, '\x7f'));
    JournalWriter writer(path, log.Handler());
    appendMany(writer, 3);
    ASSERT_TRUE(writer.Flush());
    appendMany(writer, 2, FixtureDayStartMs + 1000);
    ASSERT_TRUE(writer.Flush());

    EXPECT_EQ(countOnDisk(path), 5);
    EXPECT_EQ(readFile(dir / "journal.damaged-1.sqlite"), std::string(4096, '\x7f'));
    const auto notices = log.Taken();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, JournalWriter::Notice::SetAside);
    EXPECT_NE(notices[0].second.find("journal.damaged-1.sqlite"), std::string::npos);
}

TEST_F(JournalWriterTest, LockedJournalKeepsAnswersUntilItIsFree)
{
    JournalWriter writer(path, log.Handler());
    appendMany(writer, 2);
    ASSERT_TRUE(writer.Flush());

    // GIVEN another program holds the journal's write lock
    SqliteDb other;
    ASSERT_EQ(other.Open(path, false), SQLITE_OK);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    appendMany(writer, 4, FixtureDayStartMs + 1000);
    EXPECT_FALSE(writer.Flush());
    appendMany(writer, 1, FixtureDayStartMs + 2000);
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(writer.Waiting(), 5u);

    // WHEN it lets go, the waiting answers are written, in order
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    other.Close();
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(writer.Waiting(), 0u);
    JournalStore reader;
    ASSERT_EQ(reader.OpenReadOnly(path), JournalStore::OpenResult::Ok);
    std::vector<std::int64_t> times;
    reader.ForEach(0, [&](const JournalAnswer& answer) {
        times.push_back(answer.timeMs);
        return true;
    });
    EXPECT_EQ(times.size(), 7u);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    const auto notices = log.Taken();
    ASSERT_EQ(notices.size(), 1u);  // told once, though it failed twice
    EXPECT_EQ(notices[0].first, JournalWriter::Notice::Waiting);
}

TEST_F(JournalWriterTest, FullDiskKeepsAnswersUntilThereIsRoom)
{
    JournalWriter writer(path, log.Handler());
    appendMany(writer, 1);
    ASSERT_TRUE(writer.Flush());
    {
        // GIVEN files may not grow past 8 KiB: a thousand answers do not fit
        FileSizeLimit limit(8192);
        ASSERT_TRUE(limit.active());
        appendMany(writer, 1000, FixtureDayStartMs + 1000);
        EXPECT_FALSE(writer.Flush());
        EXPECT_EQ(writer.Waiting(), 1000u);
    }
    // WHEN there is room again they are all written
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(countOnDisk(path), 1001);
    const auto notices = log.Taken();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, JournalWriter::Notice::Waiting);
}

TEST_F(JournalWriterTest, UnreachableFolderKeepsAnswersUntilItExists)
{
    // GIVEN the journal's folder is taken by a file
    const auto folder = dir / "data";
    writeFile(folder, "not a folder");
    const std::string inside = (folder / "journal.sqlite").string();
    JournalWriter writer(inside, log.Handler());
    appendMany(writer, 3);
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(writer.Waiting(), 3u);
    ASSERT_EQ(log.Taken().size(), 1u);
    EXPECT_NE(log.Taken()[0].second.find("Your answers are kept"), std::string::npos);

    // WHEN the folder can be made, the next try writes them
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(countOnDisk(inside), 3);
    EXPECT_EQ(log.Taken().size(), 1u);
}

} // namespace
