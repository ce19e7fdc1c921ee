/*
 * Tests the file helpers in a fresh folder. WriteStringToFile and ReadFileToString move bytes
 * unchanged, and some paths are refused silently. On a real failure the old file is kept and a
 * line is added to FileHelperErrors; SetUp clears that so each test sees only its own errors.
 * ListFiles returns sorted file names matching ';'-separated masks, and DirectoryExists and
 * FileExists tell folders from files.
 */
#include "base/filehelpers.h"

#include "support/filesizelimit.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace {

using namespace quillon::test;

class FileHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = freshDir("filehelpers");
        ClearFileHelperErrors();
    }

    std::filesystem::path dir;
};

TEST_F(FileHelpersTest, WritesAndReadsBinaryTextWhole)
{
    // The length is given because of the embedded '\0': 4 + 2 + 1 + 1 + 4 = 12 bytes. The round
    // trip shows no newline translation and no stop at the zero byte.
    const std::string text("line\r\n\0\xff end", 12);
    const std::string path = (dir / "data.bin").string();
    ASSERT_TRUE(WriteStringToFile(text, path));
    std::string back;
    ASSERT_TRUE(ReadFileToString(path, back));
    EXPECT_EQ(back, text);

    ASSERT_TRUE(WriteStringToFile("short", path)); // truncates the longer file
    EXPECT_EQ(readFile(path), "short");
}

TEST_F(FileHelpersTest, ReadingAMissingFileFailsQuietly)
{
    std::string text = "stale";
    EXPECT_FALSE(ReadFileToString((dir / "missing.txt").string(), text));
    // The output is emptied even when the read fails, and a missing file adds no error line.
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(FileHelperErrors().empty());
}

TEST_F(FileHelpersTest, ReadingADirectoryFailsWithAnErrorLine)
{
    std::string text = "stale";
    EXPECT_FALSE(ReadFileToString(dir.string(), text));
    EXPECT_TRUE(text.empty());
    // A directory, unlike a missing file, produces exactly one error line naming the path.
    EXPECT_EQ(FileHelperErrors(), "Exception reading file " + dir.string());
}

TEST_F(FileHelpersTest, RefusesUnsafePathsWithoutTouchingTheDisk)
{
    const std::string base = dir.string();
    // The empty path, the '?' and '*' wildcards and a backslash are all refused before any file is
    // made, and without an error line.
    for (const std::string& path : {std::string(), base + "/a?.txt", base + "/*.txt", base + "/sub\\a.txt"}) {
        EXPECT_FALSE(WriteStringToFile("x", path)) << path;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_TRUE(FileHelperErrors().empty());
}

// Real failures, as the system gives them (the tests run as root, whom a
// read-only folder does not stop: a folder that is a regular file and a
// directory in the file's place stop everyone).
TEST_F(FileHelpersTest, FullDiskKeepsTheOldFileAndReportsFailure)
{
    const std::string path = (dir / "USER.DAT").string();
    const std::string old(5000, 'o');
    ASSERT_TRUE(WriteStringToFile(old, path));

    // Small texts stay in the save's buffer until it is flushed; large ones
    // are written at once. Both must fail.
    for (const size_t size : {size_t{8000}, size_t{100000}}) {
        ClearFileHelperErrors();
        bool written = true;
        {
            // 1000 bytes is below both new texts. The inner scope ends the limit before the file
            // is read back.
            FileSizeLimit limit(1000);
            ASSERT_TRUE(limit.active());
            written = WriteStringToFile(std::string(size, 'n'), path);
        }
        EXPECT_FALSE(written) << size;
        // The old 5000 bytes survive each failed write.
        EXPECT_EQ(readFile(path), old) << size;
        EXPECT_EQ(FileHelperErrors(), "Cannot write string to file " + path);
        // No half-written temporary file is left beside it.
        std::vector<std::string> names;
        ListFiles(dir.string(), "*.*", false, names);
        // "*.*" matches plain names even without a dot, as README shows below, so this compares
        // every file in the folder.
        EXPECT_EQ(names, std::vector<std::string>{"USER.DAT"}) << size;
    }

    // With room again the same write goes through.
    EXPECT_TRUE(WriteStringToFile("new", path));
    EXPECT_EQ(readFile(path), "new");
}

TEST_F(FileHelpersTest, UnwritablePlacesReportFailureAndChangeNothing)
{
    writeFile(dir / "plain-file", "not a folder");
    std::filesystem::create_directories(dir / "quillon.init" / "inside");
    const std::string cases[] = {
        (dir / "missing-dir" / "a.txt").string(), // a folder that is not there
        (dir / "plain-file" / "a.txt").string(),  // a folder that is a file
        (dir / "quillon.init").string(),          // a directory where the file belongs
    };
    for (const std::string& path : cases) {
        ClearFileHelperErrors();
        // Each case fails with the same error line naming its own path.
        EXPECT_FALSE(WriteStringToFile("x", path)) << path;
        EXPECT_EQ(FileHelperErrors(), "Cannot write string to file " + path);
    }
    EXPECT_EQ(readFile(dir / "plain-file"), "not a folder");
    // Nothing was created, removed or overwritten: the file keeps its text and the directory its
    // contents.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "quillon.init" / "inside"));
    std::vector<std::string> names;
    ListFiles(dir.string(), "*.*", false, names);
    EXPECT_EQ(names, std::vector<std::string>{"plain-file"});
}

TEST_F(FileHelpersTest, ListFilesMatchesMasksAndSkipsDirectories)
{
    for (const char* name : {"fbd1.jpg", "fbd2.JPG", "wood.jpg", "notes.txt", "README"})
        writeFile(dir / name, "x");
    std::filesystem::create_directories(dir / "fbd3.jpg"); // a directory, never listed

    struct Case {
        std::string masks;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"fbd*.jpg", {"fbd1.jpg", "fbd2.JPG"}},
        {"*.txt;fbd1.*", {"fbd1.jpg", "notes.txt"}},
        {"*.*", {"fbd1.jpg", "fbd2.JPG", "notes.txt", "README", "wood.jpg"}},
        {"*.bmp", {}},
    };
    // Masks match regardless of case (fbd2.JPG under "fbd*.jpg"), and ';' joins masks. Results
    // come sorted regardless of case and of mask order: "README" follows "notes.txt" although 'R'
    // comes before 'n' by byte value.
    for (const Case& c : cases) {
        // The "stale" entry shows the list is cleared before it is filled.
        std::vector<std::string> names{"stale"};
        ListFiles(dir.string(), c.masks, false, names);
        EXPECT_EQ(names, c.expected) << c.masks;
    }

    std::vector<std::string> withPath;
    // true makes each entry a full path inside dir.
    ListFiles(dir.string(), "wood.jpg", true, withPath);
    ASSERT_EQ(withPath.size(), 1u);
    EXPECT_EQ(std::filesystem::path(withPath[0]), dir / "wood.jpg");
}

TEST_F(FileHelpersTest, ListFilesOfAMissingDirectoryIsEmpty)
{
    std::vector<std::string> names{"stale"};
    // A missing directory leaves an empty list, not the old entries.
    ListFiles((dir / "nowhere").string(), "*.*", true, names);
    EXPECT_TRUE(names.empty());
}

TEST_F(FileHelpersTest, DirectoryAndFileExistence)
{
    writeFile(dir / "f.txt", "x");
    EXPECT_TRUE(DirectoryExists(dir.string()));
    EXPECT_FALSE(DirectoryExists((dir / "f.txt").string()));
    EXPECT_FALSE(DirectoryExists((dir / "nowhere").string()));
    // The empty string is not taken as the current folder.
    EXPECT_FALSE(DirectoryExists(""));
    EXPECT_TRUE(FileExists((dir / "f.txt").string()));
    // FileExists is false for a directory.
    EXPECT_FALSE(FileExists(dir.string()));
}

} // namespace
