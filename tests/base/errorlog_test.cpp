/*
 * Tests the error log. Each LogError call adds a line: the code right-aligned in eight characters,
 * " : ", then the label, with lines joined by "\r\n". FlushErrorLog puts the run's lines in front
 * of the existing file behind a "------" separator and cuts the file to 16000 characters. When
 * writing fails, it falls back to a second path and adds its own "-1" line. Each fixture test
 * points the log at a fresh folder, and TearDown returns it to the default paths.
 */
#include "base/errorlog.h"

#include "base/filehelpers.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace {

using namespace quillon::test;

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = freshDir("errorlog");
        logFile = (dir / "quillon.elg").string();
        ResetErrorLog(logFile);
    }
    void TearDown() override { ResetErrorLog(); }

    std::filesystem::path dir;
    std::string logFile;
};

TEST_F(ErrorLogTest, LinesHaveTheCodeRightAlignedInEightCharacters)
{
    LogError(0, "FC2");
    LogError(-1, "Write log file");
    LogError(123456789, "Wide");
    // The nine-digit code is wider than eight characters and is written whole, not cut. The last
    // line has no trailing "\r\n".
    EXPECT_EQ(ErrorLogText(), "       0 : FC2\r\n      -1 : Write log file\r\n123456789 : Wide");
    EXPECT_EQ(ErrorLogLineCount(), 3);
}

TEST_F(ErrorLogTest, EmptyLogCountsNoLinesAndFlushWritesNothing)
{
    EXPECT_EQ(ErrorLogLineCount(), 0);
    EXPECT_TRUE(FlushErrorLog());
    // An empty log creates no file at all, yet the flush still counts as successful.
    EXPECT_FALSE(std::filesystem::exists(logFile));
}

TEST_F(ErrorLogTest, NewestRunComesFirstWithTheSeparator)
{
    LogError(1, "first run");
    ASSERT_TRUE(FlushErrorLog());
    EXPECT_EQ(readFile(logFile), "       1 : first run");
    // A successful flush empties the lines, so the next run starts from nothing.
    EXPECT_EQ(ErrorLogLineCount(), 0);

    LogError(2, "second run");
    ASSERT_TRUE(FlushErrorLog());
    EXPECT_EQ(readFile(logFile), "       2 : second run\r\n------\r\n       1 : first run");
}

TEST_F(ErrorLogTest, SecondFlushOfOneRunDoesNotRepeatLines)
{
    LogError(0, "CreateDrill");
    ASSERT_TRUE(FlushErrorLog());
    ASSERT_TRUE(FlushErrorLog()); // nothing new: the file stays as it is
    EXPECT_EQ(readFile(logFile), "       0 : CreateDrill");
}

TEST_F(ErrorLogTest, FileIsCutTo16000CharactersDroppingTheOldestText)
{
    std::string old(15990, 'o');
    old.replace(0, 5, "start");
    writeFile(logFile, old);
    // 100 characters of new lines: 11-character prefix + 89 label characters.
    LogError(0, std::string(89, 'n'));
    ASSERT_EQ(ErrorLogText().size(), 100u);

    ASSERT_TRUE(FlushErrorLog());
    const std::string written = readFile(logFile);
    ASSERT_EQ(written.size(), 16000u);
    EXPECT_EQ(written.substr(0, 100), "       0 : " + std::string(89, 'n'));
    EXPECT_EQ(written.substr(98, 12), "nn\r\n------\r\n");
    // 100 new characters + 10 for "\r\n------\r\n" + 15990 old ones = 16100, so the last 100 old
    // characters go and old.substr(0, 15890) remains. The "start" mark shows the cut is taken from
    // the end.
    EXPECT_EQ(written.substr(110), old.substr(0, 15890));
}

TEST_F(ErrorLogTest, LogThatCannotBeWrittenAnywhereKeepsItsLines)
{
    writeFile(dir / "plain-file", "x");
    // Both paths lie inside a regular file, so neither the log nor its fallback can be written.
    ResetErrorLog((dir / "plain-file" / "quillon.elg").string(),
                  (dir / "plain-file" / "fallback.elg").string());
    LogError(0, "FC1");
    EXPECT_FALSE(FlushErrorLog());
    // A failed flush keeps its lines and adds its own "-1" line.
    EXPECT_EQ(ErrorLogText(), "       0 : FC1\r\n      -1 : Write log file");

    // The next successful write carries both lines.
    ResetErrorLog(logFile);
    LogError(0, "FC1");
    LogError(-1, "Write log file");
    ASSERT_TRUE(FlushErrorLog());
    EXPECT_EQ(readFile(logFile), "       0 : FC1\r\n      -1 : Write log file");
}

TEST_F(ErrorLogTest, FullDiskKeepsTheOldLogAndTheLinesGoToTheFallback)
{
    const std::string old = "       0 : earlier run" + std::string(500, 'o');
    writeFile(logFile, old);
    const std::string fallback = (dir / "elsewhere" / "quillon.elg").string();
    ResetErrorLog(logFile, fallback);
    std::filesystem::create_directories(dir / "elsewhere");
    LogError(0, std::string(3000, 'n'));

    bool flushed = true;
    {
        // Room for the short fallback log, not for the old log with the new lines.
        FileSizeLimit limit(3200);
        // Asserted so the test stops rather than passing without a limit in force.
        ASSERT_TRUE(limit.active());
        flushed = FlushErrorLog();
    }
    EXPECT_FALSE(flushed);
    // The main log is left exactly as it was.
    EXPECT_EQ(readFile(logFile), old);
    EXPECT_EQ(readFile(fallback), "       0 : " + std::string(3000, 'n') + "\r\n      -1 : Write log file");
    EXPECT_EQ(ErrorLogLineCount(), 0); // written once, not again at the next flush
}

TEST(ErrorLogFallbackTest, LiesOutsideTheProgramsFolder)
{
    ResetErrorLog();
    const std::filesystem::path fallback = ErrorLogFallbackPath();
    EXPECT_EQ(fallback.filename(), "quillon.elg");
    // The fallback keeps the log's file name but not the home folder the main log uses.
    EXPECT_NE(fallback.parent_path(), homeDir());
}

TEST(ErrorLogPathTest, IsTheProgramPathEndingInElg)
{
    ResetErrorLog();
    const std::string path = ErrorLogPath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "quillon.elg");
    EXPECT_EQ(std::filesystem::path(path).parent_path(), homeDir());
}

} // namespace
