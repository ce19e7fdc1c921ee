// The stored entries are ordinary bzip2 streams: the command-line tool
// reads ours, and the collection reads the tool's.
#include "content/filecoll.h"

#include "support/testenv.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using namespace quillon::test;

// Deterministic bytes that repeat with period 251 and shift by one every 1000 bytes, so the data
// compresses but is not a simple repeat.
std::string patternedBytes(size_t size)
{
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 7 + i / 1000) % 251);
    return out;
}

// Runs bzip2 with `args`, feeding `input`; the standard output.
std::string runBzip2(const QStringList& args, const std::string& input)
{
    QProcess process;
    process.start(QStringLiteral("bzip2"), args);
    EXPECT_TRUE(process.waitForStarted());
    process.write(input.data(), static_cast<qint64>(input.size()));
    // Closing the write channel gives bzip2 the end of its input. Without it, the tool would wait
    // for more input and never finish.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray out = process.readAllStandardOutput();
    return std::string(out.constData(), static_cast<size_t>(out.size()));
}

class Bzip2ToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test fails outright instead of skipping when the bzip2 executable is not on the
        // PATH.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("bzip2")).isEmpty())
            << "the bzip2 command-line tool is needed (Debian package bzip2)";
        dir = freshDir("bzip2tool");
    }

    std::filesystem::path dir;
};

TEST_F(Bzip2ToolTest, ToolUnpacksOurEntriesToTheOriginalBytes)
{
    const std::string original = patternedBytes(300000);
    writeFile(dir / "big.bin", original);
    TFileColl coll;
    ASSERT_TRUE(coll.AddFile((dir / "big.bin").string()));

    const std::string& stored = coll.Entry(0)->Data;
    // "BZh1" is the bzip2 stream header with the smallest block size, which the tool's -1 option
    // also produces.
    EXPECT_EQ(stored.substr(0, 4), "BZh1");
    EXPECT_EQ(runBzip2({QStringLiteral("-dc")}, stored), original);
}

TEST_F(Bzip2ToolTest, StreamsMadeByTheToolAreReadBack)
{
    // The sizes cover an empty stream and streams that span more than one bzip2 block.
    for (const size_t size : {size_t{0}, size_t{65536}, size_t{250001}}) {
        const std::string original = patternedBytes(size);
        const std::string packed = runBzip2({QStringLiteral("-1c")}, original);
        ASSERT_EQ(packed.substr(0, 4), "BZh1");

        TFileColl coll;
        writeFile(dir / "x", "placeholder");
        ASSERT_TRUE(coll.AddFile((dir / "x").string()));
        TFileCont* entry = coll.Entry(0);
        // The entry's packed bytes and both recorded sizes are swapped for the tool's output, so
        // reading back exercises only foreign data.
        entry->Data = packed;
        entry->CompressedSize = static_cast<std::int32_t>(packed.size());
        entry->OriginalSize = static_cast<std::int32_t>(size);

        // Through the stored form, as the program reads its collections.
        TFileColl back;
        ASSERT_TRUE(back.ReadBlob(coll.WriteBlob()));
        // The name is looked up ignoring case, so "X" finds the entry added as "x".
        EXPECT_EQ(back.LoadToString("X"), original) << size;
    }
}

} // namespace
