// quillon-tool coll, run as a user would run it, on files in a temporary folder.
#include "content/bzip2stream.h"
#include "content/filecoll.h"

#include "support/testenv.h"
#include "support/toolrun.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace quillon::test;

class CollToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (BuiltTool().isEmpty())
            GTEST_SKIP() << "quillon-tool is not built";
        dir = freshDir("colltool");
    }

    // Every run is the tool's "coll" subcommand, started in the test folder with `input` fed to
    // its standard input.
    ToolRun run(const QStringList& args, const std::string& input = {})
    {
        ToolRunOptions options;
        options.workingDirectory = QString::fromStdString(dir.string());
        options.input = input;
        return RunTool(QStringList{QStringLiteral("coll")} + args, options);
    }

    std::filesystem::path dir;
};

TEST_F(CollToolTest, CreateListAddAndExtract)
{
    writeFile(dir / "page.htm", "<p>one</p>");
    writeFile(dir / "pic.bmp", std::string(3000, 'x'));

    ASSERT_EQ(run({"create", "c.blob", "--mess-name", "page.htm", "pic.bmp"}).exitCode, 0);
    TFileColl coll;
    ASSERT_TRUE(coll.LoadFromBlobFile((dir / "c.blob").string()));
    ASSERT_EQ(coll.Count(), 2);
    const TFileCont* page = coll.Entry(0);

    const ToolRun list = run({"list", "c.blob"});
    EXPECT_EQ(list.exitCode, 0);
    // Each list line holds the upper-cased name, the original size, the stored size and a hex
    // field that reads 0x300 for these --mess-name entries, in name order.
    EXPECT_EQ(list.out, "PAGE.HTM\t10\t" + std::to_string(page->CompressedSize) + "\t0x300\nPIC.BMP\t3000\t" +
                            std::to_string(coll.Entry(1)->CompressedSize) + "\t0x300\n");

    // A stored name: answering no (or nothing) keeps it, --yes replaces it.
    writeFile(dir / "page.htm", "<p>two</p>");
    // Answering "n" to the overwrite question still exits 0; the stored copy stays, as the extract
    // below shows.
    EXPECT_EQ(run({"add", "c.blob", "page.htm"}, "n\n").exitCode, 0);
    EXPECT_EQ(run({"extract", "c.blob", "page.htm", "out1.htm"}).exitCode, 0);
    EXPECT_EQ(readFile(dir / "out1.htm"), "<p>one</p>");
    const ToolRun replaced = run({"add", "c.blob", "page.htm", "--yes"});
    EXPECT_EQ(replaced.exitCode, 0);
    // The extract name is matched ignoring case, so "PAGE.HTM" finds the entry added as page.htm.
    EXPECT_EQ(run({"extract", "c.blob", "PAGE.HTM", "out2.htm"}).exitCode, 0);
    EXPECT_EQ(readFile(dir / "out2.htm"), "<p>two</p>");
}

TEST_F(CollToolTest, BadArgumentsAndFilesFailWithAMessage)
{
    writeFile(dir / "a.txt", "a");
    writeFile(dir / "junk.blob", "junk");
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Exit code 2 marks wrong usage: no command, an unknown command, no files, or an unknown
    // option. Exit code 1 marks a file that is missing or not a valid collection.
    const Case cases[] = {
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"create", "x.blob"}, 2},
        {{"create", "x.blob", "--fast", "a.txt"}, 2},
        {{"create", "x.blob", "missing.txt"}, 1},
        {{"list"}, 2},
        {{"list", "missing.blob"}, 1},
        {{"list", "junk.blob"}, 1},
        {{"extract", "junk.blob", "a.txt", "o"}, 1},
        {{"add", "x.blob", "missing.txt"}, 1},
    };
    for (const Case& c : cases) {
        const ToolRun result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        // Every failure, of either kind, writes a message starting with the tool and subcommand
        // name to standard error.
        EXPECT_NE(result.err.find("quillon-tool coll: "), std::string::npos)
            << c.args.join(' ').toStdString();
    }
    // A failed create leaves no output file behind, and a failed read leaves the junk file
    // unchanged.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.blob"));
    EXPECT_EQ(readFile(dir / "junk.blob"), "junk");
}

TEST_F(CollToolTest, EntryDeclaringAHugeSizeIsRefusedNotUnpacked)
{
    // A few kilobytes that unpack to far more than any entry the program holds.
    const std::optional<std::string> packed = Bzip2Pack(std::string(40u << 20, '\0'));
    ASSERT_TRUE(packed.has_value());
    ASSERT_LT(packed->size(), 10000u);
    const auto le32 = [](std::uint32_t value) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    // Laid out in stored form: entry count 1, entry magic, a zero word, the compressed flag, a
    // declared original size of 0x7FFFFFFF, the packed size, name length 8, the name, the data
    // length and the data.
    writeFile(dir / "bomb.blob", le32(1) + le32(TFileColl::EntryMagic) + le32(0) +
                                     le32(TFileCont::FlagCompressed) + le32(0x7FFFFFFF) +
                                     le32(static_cast<std::uint32_t>(packed->size())) + le32(8) + "BOMB.BIN" +
                                     le32(static_cast<std::uint32_t>(packed->size())) + *packed);

    for (const QStringList& args :
         {QStringList{"extract", "bomb.blob", "BOMB.BIN", "out.bin"}, QStringList{"list", "bomb.blob"}}) {
        const ToolRun result = run(args);
        EXPECT_EQ(result.exitCode, 1) << args.join(' ').toStdString();
        // Both extract and list refuse the entry from its declared size alone, and the message
        // numbers entries from 1.
        EXPECT_NE(result.err.find("entry 1 (BOMB.BIN) declares 2147483647 bytes"), std::string::npos)
            << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
}

} // namespace
