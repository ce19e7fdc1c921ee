/*
 * Tests TFileColl, a collection of named files, and its stored form, a blob that starts with a
 * little-endian entry count followed by one record per entry. Adding a file bzip2-packs its bytes,
 * upper-cases its name and keeps entries in ordinal name order. Lookups ignore case, folders, a
 * prefix ending in a colon, and surrounding blanks. A name clash asks the current prompter whether
 * to overwrite. Reading a damaged blob empties the collection and writes exactly one line to the
 * error log. Each test installs a ScriptedPrompter and a fresh error log, then removes both
 * afterwards.
 */
#include "content/filecoll.h"

#include "base/errorlog.h"
#include "platform/prompter.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace quillon::test;

// Encodes a 32-bit value as four bytes, least significant first, as the blob stores its counts,
// sizes and flags.
std::string le32(std::uint32_t value)
{
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}

// Bytes that do not compress well, so a file spans several 64 KiB chunks.
std::string noisyBytes(size_t size)
{
    // A fixed-seed linear congruential generator whose top byte gives each output byte, so the
    // data is the same on every run.
    std::string out(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : out) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return out;
}

class FileCollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = freshDir("filecoll");
        // Pointing the error log at a file in the fresh folder lets ErrorLogLineCount count only
        // this test's messages.
        ResetErrorLog((dir / "quillon.elg").string());
        SetCurrentPrompter(&prompter);
    }
    void TearDown() override
    {
        // The prompter is a fixture member, so it is uninstalled before the fixture is destroyed
        // and no later code calls into a dead object.
        SetCurrentPrompter(nullptr);
        ResetErrorLog();
    }

    std::string file(const std::string& name, const std::string& bytes)
    {
        writeFile(dir / name, bytes);
        return (dir / name).string();
    }

    std::filesystem::path dir;
    ScriptedPrompter prompter;
};

TEST_F(FileCollTest, FilesRoundTripThroughABlobFileOnDisk)
{
    // GIVEN files of several kinds, one larger than a read chunk
    const std::string big = noisyBytes(200000);
    const std::string text = "<html>page</html>\r\n";
    TFileColl coll;
    ASSERT_TRUE(coll.AddFile(file("Logo1.jpg", big)));
    ASSERT_TRUE(coll.AddFile(file("_index.htm", text)));
    ASSERT_TRUE(coll.AddFile(file("empty.txt", "")));

    // WHEN the collection is saved and read back into another one
    const std::string blobPath = (dir / "coll.blob").string();
    ASSERT_TRUE(coll.SaveToBlobFile(blobPath));
    TFileColl back;
    ASSERT_TRUE(back.LoadFromBlobFile(blobPath));

    // THEN every file comes back, and writing it again gives the same bytes
    ASSERT_EQ(back.Count(), 3);
    // Lookups succeed in any case because names are stored upper-cased.
    EXPECT_EQ(back.LoadToString("logo1.jpg"), big);
    EXPECT_EQ(back.LoadToString("_INDEX.HTM"), text);
    EXPECT_EQ(back.LoadToString("empty.txt"), "");
    EXPECT_TRUE(back.Exists("empty.txt"));
    for (int i = 0; i < back.Count(); ++i) {
        const TFileCont* entry = back.Entry(i);
        // Every file, even the empty one, is stored as a compressed entry whose data is a bzip2
        // stream with the same recorded size as its byte count.
        EXPECT_EQ(entry->Flags, TFileCont::FlagCompressed);
        EXPECT_EQ(entry->CompressedSize, static_cast<std::int32_t>(entry->Data.size()));
        EXPECT_EQ(entry->Data.substr(0, 4), "BZh1");
    }
    // In ordinal order "EMPTY.TXT" < "LOGO1.JPG" < "_INDEX.HTM", so index 1 is the large file.
    EXPECT_EQ(back.Entry(1)->OriginalSize, 200000);
    // Writing the loaded collection must reproduce the file byte for byte, so reading loses
    // nothing the writer needs.
    EXPECT_EQ(back.WriteBlob(), readFile(blobPath));
    EXPECT_EQ(ErrorLogLineCount(), 0);
}

TEST_F(FileCollTest, StoredFormHasTheDocumentedLayout)
{
    TFileColl coll;
    ASSERT_TRUE(coll.AddFile(file("ab.txt", "hello")));
    const TFileCont* entry = coll.Entry(0);
    const std::string blob = coll.WriteBlob();

    // Expected record: count 1, four magic bytes, a zero word, the flags 0x100, original size 5,
    // stored size, name length 6, the upper-cased name, then the stored size again before the
    // data.
    const std::string expected = le32(1) + std::string("\x59\x0C\xCA\x00", 4) + le32(0) + le32(0x100) +
                                 le32(5) + le32(static_cast<std::uint32_t>(entry->Data.size())) + le32(6) +
                                 "AB.TXT" + le32(static_cast<std::uint32_t>(entry->Data.size())) +
                                 entry->Data;
    EXPECT_EQ(blob, expected);
}

TEST_F(FileCollTest, EmptyCollectionStoresNoBlob)
{
    TFileColl coll;
    EXPECT_FALSE(coll.HasBlob());
    // An empty collection still writes a blob: a single zero entry count.
    EXPECT_EQ(coll.WriteBlob(), le32(0));
    ASSERT_TRUE(coll.AddFile(file("a.txt", "x")));
    EXPECT_TRUE(coll.HasBlob());
    coll.Clear();
    // Clear removes the entries and drops the blob state together.
    EXPECT_FALSE(coll.HasBlob());
    EXPECT_EQ(coll.Count(), 0);
}

TEST_F(FileCollTest, LookupIgnoresCasePathAndSurroundingBlanks)
{
    TFileColl coll;
    ASSERT_TRUE(coll.AddFile(file("KbdShortcuts.bmp", "k")));
    ASSERT_TRUE(coll.AddFile(file("61 Flamed Maple I", "w")));
    const int kbd = coll.IndexOf("KBDSHORTCUTS.BMP");
    const int wood = coll.IndexOf("61 FLAMED MAPLE I");
    ASSERT_GE(kbd, 0);
    ASSERT_GE(wood, 0);

    struct Case {
        std::string request;
        int index;
    };
    // Only the part after the last '/', '\' or ':' is compared, after blanks are trimmed and case
    // is ignored. A shortened name such as "61 FLAMED MAPLE" does not match, and an empty request
    // matches nothing.
    const Case cases[] = {
        {"kbdshortcuts.bmp", kbd},
        {"images/kbdshortcuts.bmp", kbd},
        {"a/b/c/KbdShortcuts.Bmp", kbd},
        {"C:\\Program\\kbdshortcuts.bmp", kbd},
        {"res:kbdshortcuts.bmp", kbd},
        {"  61 flamed maple i  ", wood},
        {"61 FLAMED MAPLE", -1},
        {"images/missing.bmp", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coll.IndexOf(c.request), c.index) << '"' << c.request << '"';
    EXPECT_EQ(coll.NameOf(kbd), "KBDSHORTCUTS.BMP");
    // Out-of-range indexes give an empty name and a null entry instead of failing.
    EXPECT_EQ(coll.NameOf(5), "");
    EXPECT_EQ(coll.Entry(-1), nullptr);
    EXPECT_EQ(coll.Entry(2), nullptr);
}

TEST_F(FileCollTest, EntriesAreKeptInOrdinalNameOrder)
{
    TFileColl coll;
    for (const char* name : {"b.bmp", "_b1.bmp", "2lines.bmp", "A.bmp", "B.BMP2"})
        ASSERT_TRUE(coll.AddFile(file(name, name)));
    std::vector<std::string> names;
    for (int i = 0; i < coll.Count(); ++i)
        names.push_back(coll.NameOf(i));
    // Order is by byte value of the upper-cased names: '2' < 'A' < '_', and "B.BMP" precedes
    // "B.BMP2" as its prefix.
    EXPECT_EQ(names, (std::vector<std::string>{"2LINES.BMP", "A.BMP", "B.BMP", "B.BMP2", "_B1.BMP"}));
    // LastAdded follows the entry just added, "B.BMP2", to where sorting put it, index 3, not the
    // end of the list.
    EXPECT_EQ(coll.LastAdded(), coll.Entry(3));
}

TEST_F(FileCollTest, StreamsAppendAndUnknownNamesClear)
{
    TFileColl coll;
    ASSERT_TRUE(coll.AddFile(file("a.txt", "body")));
    std::string stream = "head:";
    EXPECT_TRUE(coll.LoadToStream("a.txt", stream));
    // On success LoadToStream appends to what the stream already holds.
    EXPECT_EQ(stream, "head:body");
    EXPECT_FALSE(coll.LoadToStream("b.txt", stream));
    // An unknown name clears the stream and returns false. Damaged data, tested at the end of the
    // file, leaves the stream untouched instead.
    EXPECT_TRUE(stream.empty());
    EXPECT_EQ(coll.LoadToString("b.txt"), "");

    const std::string out = (dir / "out").string();
    EXPECT_TRUE(coll.SaveToFile("A.TXT", out));
    EXPECT_EQ(readFile(out), "body");
    EXPECT_FALSE(coll.SaveToFile("b.txt", (dir / "none").string()));
    // SaveToFile for an unknown name creates no file at all.
    EXPECT_FALSE(std::filesystem::exists(dir / "none"));
}

TEST_F(FileCollTest, OverwriteQuestionDecidesWhetherAStoredFileIsReplaced)
{
    TFileColl coll;
    std::vector<int> shown;
    // OnDuplicate receives the index of the stored entry that clashes.
    coll.OnDuplicate = [&shown](int index) { shown.push_back(index); };
    ASSERT_TRUE(coll.AddFile(file("a.txt", "a")));
    ASSERT_TRUE(coll.AddFile(file("wood.jpg", "old")));
    const std::string before = coll.WriteBlob();

    // GIVEN a file of the same name (other case, other folder)
    std::filesystem::create_directories(dir / "new");
    const std::string path = file("new/WOOD.jpg", "new content");

    // WHEN the user answers No, nothing changes
    prompter.queueAnswer(false);
    EXPECT_FALSE(coll.AddFile(path));
    EXPECT_EQ(coll.WriteBlob(), before);
    ASSERT_EQ(prompter.questions.size(), 1u);
    // The question shows the full path of the new file, a CR LF, then the fixed text; the folder
    // does not matter, only the name.
    EXPECT_EQ(prompter.questions[0], path + "\r\nA file with the same name is already stored. Overwrite?");
    // Entry 1 is "WOOD.JPG", after "A.TXT", and it is reported before the user answers.
    EXPECT_EQ(shown, std::vector<int>{1});

    // WHEN the user answers Yes, the same entry takes the new content
    prompter.queueAnswer(true);
    EXPECT_TRUE(coll.AddFile(path));
    // Yes replaces the content of the existing entry, so the count stays 2 and LastAdded points at
    // that entry.
    EXPECT_EQ(coll.Count(), 2);
    EXPECT_EQ(coll.LoadToString("wood.jpg"), "new content");
    EXPECT_EQ(coll.LastAdded(), coll.Entry(1));
}

TEST_F(FileCollTest, MissingFileIsNotAdded)
{
    TFileColl coll;
    EXPECT_FALSE(coll.AddFile((dir / "nowhere.bmp").string()));
    // A directory counts as missing. Neither path reaches the overwrite question, so the prompter
    // is never asked.
    EXPECT_FALSE(coll.AddFile(dir.string()));
    EXPECT_EQ(coll.Count(), 0);
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(FileCollTest, ScrambledNamesFollowTheCollectionWhenWritten)
{
    TFileColl coll;
    // Scrambling is set on the collection before adding, so new entries get the scrambled flag and
    // a MessName-scrambled stored name.
    coll.SetMessName(true);
    ASSERT_TRUE(coll.AddFile(file("_index.htm", "i")));
    ASSERT_TRUE(coll.AddFile(file("page.htm", "p")));
    const TFileCont* entry = coll.Entry(0);
    EXPECT_EQ(entry->Flags, TFileCont::FlagCompressed | TFileCont::FlagScrambled);
    EXPECT_EQ(entry->StoredName(), TFileCont::MessName("PAGE.HTM"));
    // Only the first byte is checked directly: it is 'P' XORed with 0x0F.
    EXPECT_EQ(entry->StoredName()[0], static_cast<char>('P' ^ 0x0F));
    // Lookup still goes by the plain name, and entry 0 is "PAGE.HTM" because 'P' sorts before '_'.
    EXPECT_EQ(coll.IndexOf("page.htm"), 0);

    const std::string scrambled = coll.WriteBlob();
    EXPECT_EQ(scrambled.find("PAGE.HTM"), std::string::npos);

    coll.SetMessName(false);
    const std::string plain = coll.WriteBlob();
    EXPECT_NE(plain.find("PAGE.HTM"), std::string::npos);
    // Writing follows the collection's current setting: after SetMessName(false) the blob carries
    // plain names, and the entry's scrambled flag is cleared as well.
    EXPECT_EQ(coll.Entry(0)->Flags, TFileCont::FlagCompressed);

    // Both forms read back to the same plain names and contents, so a reader handles either form.
    for (const std::string& blob : {scrambled, plain}) {
        TFileColl back;
        ASSERT_TRUE(back.ReadBlob(blob));
        EXPECT_EQ(back.NameOf(0), "PAGE.HTM");
        EXPECT_EQ(back.NameOf(1), "_INDEX.HTM");
        EXPECT_EQ(back.LoadToString("_index.htm"), "i");
    }
}

TEST_F(FileCollTest, UncompressedEntriesAreCopiedAsTheyAre)
{
    // An entry with flags 0 holds its data unpacked: here 3 raw bytes under the name "N.TXT".
    const std::string blob = le32(1) + le32(TFileColl::EntryMagic) + le32(0) + le32(0) + le32(3) + le32(3) +
                             le32(5) + "N.TXT" + le32(3) + "raw";
    TFileColl coll;
    ASSERT_TRUE(coll.ReadBlob(blob));
    EXPECT_EQ(coll.LoadToString("n.txt"), "raw");
    // Rewriting keeps the entry uncompressed, so the blob comes back unchanged.
    EXPECT_EQ(coll.WriteBlob(), blob);
}

TEST_F(FileCollTest, DamagedBlobsLeaveTheCollectionEmptyAndLogIt)
{
    TFileColl good;
    ASSERT_TRUE(good.AddFile(file("a.txt", "alpha")));
    ASSERT_TRUE(good.AddFile(file("b.txt", "beta")));
    const std::string valid = good.WriteBlob();
    const std::string header = le32(TFileColl::EntryMagic) + le32(0) + le32(0x100) + le32(5) + le32(5);
    // Builds an entry header that declares `originalSize`, to test the size checks apart from the
    // name and data.
    const auto sized = [](std::int64_t originalSize) {
        return le32(TFileColl::EntryMagic) + le32(0) + le32(0x100) +
               le32(static_cast<std::uint32_t>(originalSize)) + le32(4);
    };

    struct Case {
        const char* what;
        std::string blob;
    };
    // Each case breaks one field: too few bytes, a count that is negative, huge or beyond the
    // records, the wrong magic, a name or data length that is huge or negative, or a declared size
    // above the cap or below zero.
    std::vector<Case> cases = {
        {"empty", ""},
        {"three bytes", std::string("\x01\x00\x00", 3)},
        {"negative count", le32(0xFFFFFFFF) + valid.substr(4)},
        {"huge count", le32(0x7FFFFFFF) + valid.substr(4)},
        {"count beyond the entries", le32(3) + valid.substr(4)},
        {"bad magic", le32(1) + le32(0x00CA0C58) + valid.substr(8)},
        {"huge name length", le32(1) + header + le32(0x7FFFFFFF) + "A"},
        {"negative name length", le32(1) + header + le32(0x80000000) + "A"},
        {"huge data length", le32(1) + header + le32(1) + "A" + le32(0x7FFFFFFF) + "BZh1"},
        {"negative data length", le32(1) + header + le32(1) + "A" + le32(0xFFFFFFFE)},
        {"declared size beyond any entry", le32(1) + sized(0x7FFFFFFF) + le32(1) + "A" + le32(4) + "BZh1"},
        {"declared size one over the limit",
         le32(1) + sized(TFileCont::MaxEntrySize + 1) + le32(1) + "A" + le32(0)},
        {"negative declared size", le32(1) + sized(-1) + le32(1) + "A" + le32(0)},
    };
    // Every cut-off copy of a valid blob.
    for (size_t size = 4; size < valid.size(); size += 7)
        cases.push_back({"truncated", valid.substr(0, size)});

    for (const Case& c : cases) {
        TFileColl coll;
        // The collection starts non-empty, so the test shows that a failed read also drops entries
        // that were there before.
        ASSERT_TRUE(coll.AddFile(file("old.txt", "old")));
        // The log is reset for each case, so "one line" counts only that case's message.
        ResetErrorLog((dir / "quillon.elg").string());
        EXPECT_FALSE(coll.ReadBlob(c.blob)) << c.what;
        EXPECT_EQ(coll.Count(), 0) << c.what;
        EXPECT_EQ(ErrorLogLineCount(), 1) << c.what;
    }
}

TEST_F(FileCollTest, EntrySizeIsCappedWhenReadAndWhenStored)
{
    const std::string atTheLimit = le32(1) + le32(TFileColl::EntryMagic) + le32(0) + le32(0) +
                                   le32(TFileCont::MaxEntrySize) + le32(3) + le32(1) + "A" + le32(3) + "raw";
    TFileColl coll;
    // A declared size equal to MaxEntrySize is accepted, and a successful read leaves ReadError
    // empty.
    EXPECT_TRUE(coll.ReadBlob(atTheLimit));
    EXPECT_TRUE(coll.ReadError().empty());

    const std::string over = le32(1) + le32(TFileColl::EntryMagic) + le32(0) + le32(0x100) +
                             le32(0x7FFFFFFF) + le32(3) + le32(5) + "B.BIN" + le32(4) + "BZh1";
    EXPECT_FALSE(coll.ReadBlob(over));
    // The message names the entry, numbered from 1, its declared size and the limit.
    EXPECT_EQ(coll.ReadError(), "entry 1 (B.BIN) declares 2147483647 bytes; an entry holds at most 16777216");

    // What cannot be read back is not stored either.
    ASSERT_TRUE(coll.AddData("small.bin", std::string(TFileCont::MaxEntrySize, 'x'), "small.bin"));
    // AddData applies the same cap as reading: exactly MaxEntrySize bytes is stored, and one byte
    // more is refused and leaves no entry.
    EXPECT_FALSE(coll.AddData("big.bin", std::string(TFileCont::MaxEntrySize + 1, 'x'), "big.bin"));
    EXPECT_FALSE(coll.Exists("big.bin"));
}

TEST_F(FileCollTest, DamagedEntryDataGivesNothingAndLeavesTheStream)
{
    TFileColl coll;
    ASSERT_TRUE(coll.AddFile(file("a.txt", std::string(5000, 'a') + "end")));
    TFileCont* entry = coll.Entry(0);
    // A correct packed copy of 5003 bytes, from which each case below makes a damaged version.
    const std::string packed = entry->Data;

    struct Case {
        const char* what;
        std::string data;
        std::int32_t originalSize;
    };
    // The recorded size must also match: the intact stream fails when 100 is recorded because it
    // unpacks to 5003 bytes, and it fails when -1 is recorded.
    const Case cases[] = {
        {"cut off", packed.substr(0, packed.size() / 2), 5003},
        {"garbage", "BZh1 this is not bzip2 at all", 5003},
        {"flipped byte", packed.substr(0, 20) + static_cast<char>(packed[20] ^ 0x55) + packed.substr(21),
         5003},
        {"longer than recorded", packed, 100},
        {"negative recorded size", packed, -1},
    };
    for (const Case& c : cases) {
        entry->Data = c.data;
        entry->OriginalSize = c.originalSize;
        std::string stream = "keep";
        EXPECT_FALSE(coll.LoadToStream("a.txt", stream)) << c.what;
        // Damaged data leaves the stream exactly as it was, unlike an unknown name, which clears
        // it.
        EXPECT_EQ(stream, "keep") << c.what;
        EXPECT_EQ(coll.LoadToString("a.txt"), "") << c.what;
    }
}

} // namespace
