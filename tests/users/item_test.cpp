/*
 * Exercises the item store: each test builds TItem, TDataItem, TFileItem or TUser trees, saves
 * them to a ByteStream or a file, and checks either the exact bytes against records assembled with
 * recordbuilder or what loading gives back. The ItemStore fixture clears the error log and
 * installs a ScriptedPrompter before each test, so tests can count log lines and read the messages
 * meant for the user. Damaged, hostile and truncated inputs go through LoadFromFile,
 * LoadFromStream and CreateFromFile. Each of those loads is expected to return false or nullptr,
 * leave the item empty and add a line to the error log, instead of keeping old or partial content.
 */
#include "base/errorlog.h"
#include "platform/prompter.h"
#include "recordbuilder.h"
#include "support/testenv.h"
#include "users/dataitem.h"
#include "users/fileitem.h"
#include "users/item.h"
#include "users/itemregistry.h"
#include "users/user.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace recordbuilder;
namespace test = quillon::test;

// Shared by every test here and by HostileFiles; TearDown unhooks the prompter before the fixture,
// and with it the prompter field, is destroyed.
class ItemStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starting from an empty log lets tests assert ErrorLogLineCount() == 0 or search
        // ErrorLogText() for the messages of one test alone.
        ResetErrorLog(ErrorLogPath());
        // Messages meant for the user are collected in prompter.messages, which
        // UnregisteredRootClassCreatesNothing and RegisteredClassesAreCreatedByName inspect.
        SetCurrentPrompter(&prompter);
    }
    void TearDown() override { SetCurrentPrompter(nullptr); }

    // Builds a path for name inside the directory test::freshDir gives for "items".
    std::string pathFor(const std::string& name) { return (test::freshDir("items") / name).string(); }

    ScriptedPrompter prompter;
};

// Saves to an in-memory stream; a failed save is recorded as a test failure, but the bytes are
// still returned, so the caller's comparison fails as well.
std::string savedBytes(const TItem& item)
{
    ByteStream out;
    EXPECT_TRUE(item.SaveToStream(out));
    return out.bytes();
}

TEST_F(ItemStore, DataItemWithOneIntegerHasTheDocumentedLayout)
{
    // GIVEN a data item holding "ABC" = 5 (set under a lower-case name)
    TDataItem item;
    // The lower-case "abc" is stored as "ABC", as the expected bytes below show.
    item.SetInt("abc", 5);

    // THEN the whole record is: header, no children, one value, and the list ends
    const std::string dataX = int32(1) + '\x01' + int32(0) + int32(3) + "ABC" + int32(5);
    // Written out by hand, this is what record("TDataItem", ...) builds: the lone zero byte is the
    // empty short string after the class name, and the two closing zero bytes end the lists. DataX
    // holds the value count 1, then for the value a type byte, an int32 0, the name length 3,
    // "ABC" and the integer 5.
    const std::string expected = signature() + int32(9) + "TDataItem" + "TPF0" + "\x09TDataItem" +
                                 std::string(1, '\0') + binaryProperty("ItemCount0", int32(0)) +
                                 binaryProperty("DataX", dataX) + std::string(2, '\0');
    EXPECT_EQ(savedBytes(item), expected);
}

TEST_F(ItemStore, NamedPropertiesComeBeforeTheContent)
{
    TFileItem item;
    // 300 is 0x012C, more than one byte holds, so the expected bytes give type byte 3 followed by
    // 0x2C and 0x01, low byte first.
    item.Tag = 300; // needs the 16-bit form
    item.SetFilename("a.txt");
    item.SetContents("xyz");
    const std::string bytes = savedBytes(item);

    // Each named property is a short-string name, a type byte and the value, Tag before Filename,
    // and all of them come before the binary blocks.
    const std::string named = shortString("Tag") + '\x03' + std::string("\x2C\x01", 2) +
                              shortString("Filename") + '\x06' + shortString("a.txt");
    // FileData is an int32 length and the file name, then an int32 length and the contents: 5 and
    // "a.txt", then 3 and "xyz".
    const std::string fileData = int32(5) + "a.txt" + int32(3) + "xyz";
    const std::string content = binaryProperty("ItemCount0", int32(0)) + binaryProperty("DataX", int32(0)) +
                                binaryProperty("FileData", fileData);
    // ItemCount0 and DataX are written even though the item has no children and no values, each
    // with a zero count.
    EXPECT_EQ(bytes, record("TFileItem", named + content));
}

TEST_F(ItemStore, TreeRoundTripsThroughAFile)
{
    // GIVEN a tree of every item class with values of every type
    TDataItem root;
    root.Name = "Root";
    root.Tag = -7;
    root.SetInt("count", -123456);
    root.SetBool("on", true);
    root.SetString("short", "hello");
    root.SetString("long", std::string(300, 'q'));
    root.SetString("empty", "");
    // The explicit length 4 keeps the embedded zero byte in the data; without it the string would
    // end at the first byte.
    root.SetData("blob", std::string("\0\1\2\xFF", 4));
    // vtData2 is a type of its own, so "blob5" must be looked up with vtData2, as the check
    // further down does.
    root.SetData("blob5", "five", TVarData::vtData2);
    // AddItem takes the new child and returns it as a TItem*, so the cast back to the class just
    // created is needed to reach its own setters.
    auto* file = static_cast<TFileItem*>(root.AddItem(std::make_unique<TFileItem>()));
    file->SetFilename(std::string(260, 'n'));
    file->SetContents(std::string("bin\0ary", 7));
    auto* user = static_cast<TUser*>(root.AddItem(std::make_unique<TUser>()));
    user->SetStringSetting(1, "Ann");
    // One miss on the flat word of custom string 7, fret 3; after loading, that word must read
    // 257, the value a single fresh miss gives.
    user->RecordAnswer(false, false, MapFamily::Custom, true, 7, 3);
    auto* middle = root.AddItem(std::make_unique<TItem>());
    // A grandchild under a plain TItem checks that children of an item with no values are saved
    // too; its Tag does not fit in 16 bits.
    middle->AddItem(std::make_unique<TDataItem>())->Tag = 100000;

    // WHEN it is saved to disk and recreated from the file
    const std::string path = pathFor("tree.dat");
    ASSERT_TRUE(root.SaveToFile(path));
    // SaveToFile remembers the path in ItemFile, and the item recreated from the file must report
    // the same path.
    EXPECT_EQ(root.ItemFile(), path);
    // CreateFromFile picks the class from the stored class name, so the root comes back as a
    // TDataItem.
    std::unique_ptr<TItem> loaded = TItem::CreateFromFile(path);

    // THEN the same classes, values and tree come back, and saving again gives the same bytes
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ItemFile(), path);
    auto* data = dynamic_cast<TDataItem*>(loaded.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Name, "Root");
    EXPECT_EQ(data->Tag, -7);
    // "COUNT" finds the value set as "count" because names are compared upper case.
    EXPECT_EQ(data->GetInt("COUNT", 0), -123456);
    EXPECT_TRUE(data->GetBool("on", false));
    EXPECT_EQ(data->GetString("short", ""), "hello");
    EXPECT_EQ(data->GetString("long", ""), std::string(300, 'q'));
    // An empty string is a stored value, so its empty text comes back and not the default
    // "default".
    EXPECT_EQ(data->GetString("empty", "default"), "");
    ASSERT_NE(data->GetVarData("blob", TVarData::vtData), nullptr);
    EXPECT_EQ(data->GetVarData("blob", TVarData::vtData)->Bytes(), std::string("\0\1\2\xFF", 4));
    // Looking up with vtData2 finds the value saved with that type.
    EXPECT_EQ(data->GetVarData("blob5", TVarData::vtData2)->Bytes(), "five");
    ASSERT_EQ(data->Count(), 3);
    auto* loadedFile = dynamic_cast<TFileItem*>(data->GetItem(0));
    ASSERT_NE(loadedFile, nullptr);
    EXPECT_EQ(loadedFile->Filename(), std::string(260, 'n'));
    EXPECT_EQ(loadedFile->Contents(), std::string("bin\0ary", 7));
    auto* loadedUser = dynamic_cast<TUser*>(data->GetItem(1));
    ASSERT_NE(loadedUser, nullptr);
    EXPECT_EQ(loadedUser->GetStringSetting(1), "Ann");
    // 257 is the word a single miss on a fresh cell gives, so the answer history survived the
    // round trip.
    EXPECT_EQ(loadedUser->MapWord(MapFamily::Custom, 7, 3, 1), 257u);
    ASSERT_EQ(data->GetItem(2)->ClassName(), "TItem");
    ASSERT_EQ(data->GetItem(2)->Count(), 1);
    EXPECT_EQ(data->GetItem(2)->GetItem(0)->Tag, 100000);
    // Parent links are set again on load, pointing at the new root.
    EXPECT_EQ(data->GetItem(1)->Parent(), loaded.get());
    // Saving the loaded tree must give the file's bytes exactly, so nothing was dropped or
    // reordered by the load.
    EXPECT_EQ(savedBytes(*loaded), test::readFile(path));
    EXPECT_EQ(ErrorLogLineCount(), 0);
}

TEST_F(ItemStore, LoadFromFileReplacesTheContent)
{
    TDataItem saved;
    saved.SetInt("kept", 1);
    const std::string path = pathFor("one.dat");
    ASSERT_TRUE(saved.SaveToFile(path));

    TDataItem target;
    target.SetInt("dropped", 2);
    target.AddItem(std::make_unique<TItem>());
    // Loading replaces and does not merge: the "dropped" value and the child are gone, leaving the
    // one stored value and no children.
    ASSERT_TRUE(target.LoadFromFile(path));
    EXPECT_EQ(target.ValueCount(), 1);
    EXPECT_EQ(target.GetInt("kept", 0), 1);
    EXPECT_EQ(target.Count(), 0);
    // A file that does not exist makes LoadFromFile return false.
    EXPECT_FALSE(target.LoadFromFile(pathFor("missing.dat")));
}

TEST_F(ItemStore, NameLookupWithPrefixAndStar)
{
    TDataItem item;
    item.SetString("~s7", "text");
    item.SetInt("~i10", 10);
    item.SetInt("~i2", 2);
    item.SetBool("~b2", true);

    struct Case {
        const char* wanted;
        uint8_t type;
        int expected; // the integer found, or -1 for none
    };
    // "~i10" is stored before "~i2", so "~i1*" and "~i*" both reach "~i10" first: stored order
    // decides, not numeric order.
    const Case cases[] = {
        {"~I2", TVarData::vtInteger, 2},   // names are compared upper case
        {"~i1*", TVarData::vtInteger, 10}, // prefix match
        {"~i*", TVarData::vtInteger, 10},  // the first stored value of the type
        {"~*", TVarData::vtFlag, 1},       // the type decides among matching names
        {"*", TVarData::vtInteger, -1},    // "*" first stands for nothing
        {"~i3*", TVarData::vtInteger, -1},
        {"~i", TVarData::vtInteger, -1}, // without "*" the name must be whole
        {"~i2", TVarData::vtAny, 2},
    };
    for (const Case& c : cases) {
        const TVarData* found = item.GetVarData(c.wanted, c.type);
        EXPECT_EQ(found ? found->IntValue() : -1, c.expected) << c.wanted;
    }
    // GetString accepts the same prefix pattern with "*".
    EXPECT_EQ(item.GetString("~s*", "none"), "text");
}

TEST_F(ItemStore, SetChangesTheFirstValueOfThatNameAndType)
{
    TDataItem item;
    item.SetInt("x", 1);
    // A string under the same name is a separate value, because setting matches name and type
    // together.
    item.SetString("x", "text");
    // "X" matches "x" upper case, so the integer 1 becomes 2 instead of a third value being added;
    // ValueCount stays 2.
    item.SetInt("X", 2);
    EXPECT_EQ(item.ValueCount(), 2);
    EXPECT_EQ(item.GetInt("x", 0), 2);
    EXPECT_EQ(item.GetString("x", ""), "text");
    EXPECT_FALSE(item.GetBool("x", false)); // no flag of that name: the default
    // DataLength is the string's byte count, 4 for "text".
    EXPECT_EQ(item.GetVarData("x", TVarData::vtString)->DataLength(), 4);
}

TEST_F(ItemStore, FixLinksWithAndWithoutCircle)
{
    TItem root;
    for (int i = 0; i < 3; ++i)
        root.AddItem(std::make_unique<TItem>());
    TItem* grandChild = root.GetItem(1)->AddItem(std::make_unique<TItem>());
    // Without Circular the sibling list has null ends.
    EXPECT_EQ(root.GetItem(0)->Previous(), nullptr);
    EXPECT_EQ(root.GetItem(2)->Next(), nullptr);
    EXPECT_EQ(root.GetItem(1)->Previous(), root.GetItem(0));
    // Indexes below zero or equal to Count give nullptr instead of failing.
    EXPECT_EQ(root.GetItem(-1), nullptr);
    EXPECT_EQ(root.GetItem(3), nullptr);

    root.Circular = true;
    // With Circular set, FixLinks joins the last child and the first; the grandchild keeps its
    // parent and a null Next, as its own list is not circular.
    root.FixLinks(true);
    EXPECT_EQ(root.GetItem(0)->Previous(), root.GetItem(2));
    EXPECT_EQ(root.GetItem(2)->Next(), root.GetItem(0));
    EXPECT_EQ(grandChild->Parent(), root.GetItem(1));
    EXPECT_EQ(grandChild->Next(), nullptr);
}

TEST_F(ItemStore, AssignCopiesOnlyBetweenItemsOfOneClass)
{
    TDataItem source;
    source.SetString("name", "copy me");
    source.AddItem(std::make_unique<TFileItem>());
    TDataItem target;
    // Assign between two TDataItems copies the values and the children, each child keeping its
    // class.
    ASSERT_TRUE(target.Assign(source));
    EXPECT_EQ(target.GetString("name", ""), "copy me");
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.GetItem(0)->ClassName(), "TFileItem");

    TItem other;
    // A plain TItem cannot take a TDataItem: Assign returns false and logs a line containing
    // "assignto".
    EXPECT_FALSE(other.Assign(source));
    EXPECT_NE(ErrorLogText().find("assignto"), std::string::npos);
}

TEST_F(ItemStore, UnknownPropertiesAreSteppedOver)
{
    // A record from a later version with properties this one does not know.
    const std::string extra = shortString("Future") + '\x04' + int32(77) + shortString("Note") + '\x0C' +
                              int32(3) + "abc" + binaryProperty("Later", "zz");
    // One integer value "V" = 9, in the same layout as in the first test.
    const std::string dataX = int32(1) + '\x01' + int32(0) + int32(1) + "V" + int32(9);
    // The unknown named and binary properties come before DataX, so the loader must step over
    // every one of them to reach the value.
    ByteStream in(record("TDataItem", extra + binaryProperty("DataX", dataX)));
    TDataItem item;
    ASSERT_TRUE(item.LoadFromStream(in));
    EXPECT_EQ(item.GetInt("V", 0), 9);
}

TEST_F(ItemStore, SavingTooDeepATreeFailsAndLeavesTheFileAlone)
{
    const std::string path = pathFor("deep.dat");
    test::writeFile(path, "old");
    TItem root;
    TItem* last = &root;
    // The loop runs MaxDepth + 1 times, so the last item sits MaxDepth + 1 levels below root, one
    // level more than saves.
    for (int depth = 0; depth <= TItem::MaxDepth; ++depth)
        last = last->AddItem(std::make_unique<TItem>());
    EXPECT_FALSE(root.SaveToFile(path));
    // The failed save did not touch the existing file, which still holds "old".
    EXPECT_EQ(test::readFile(path), "old");

    // One level less is the deepest tree that saves, and it loads again.
    root.GetItem(0)->FreeItems();
    // root.GetItem(0) is level 1, and the loop adds MaxDepth - 1 more, so the deepest item sits at
    // level MaxDepth; with MaxDepth 3, the first loop made levels 1 to 4 and this one makes 1 to
    // 3.
    TItem* deepest = root.GetItem(0);
    for (int depth = 1; depth < TItem::MaxDepth; ++depth)
        deepest = deepest->AddItem(std::make_unique<TItem>());
    ASSERT_TRUE(root.SaveToFile(path));
    TItem loaded;
    EXPECT_TRUE(loaded.LoadFromFile(path));
}

// Damaged and hostile files: each loads as an empty item with a line in the error log.
struct HostileCase {
    // Also becomes the test name, after the naming lambda of INSTANTIATE_TEST_SUITE_P replaces its
    // punctuation.
    const char* name;
    // The bytes are built only when a test body calls the function, not while the HostileCases
    // table itself is initialised.
    std::function<std::string()> bytes;
};

// A small valid record with an integer, a string and one named TFileItem child; the
// wrong-signature case and the truncation test start from it, and the save's result is not checked
// here.
std::string validDataItem()
{
    TDataItem item;
    item.SetInt("a", 1);
    item.SetString("b", "text");
    item.AddItem(std::make_unique<TFileItem>())->Name = "child";
    ByteStream out;
    item.SaveToStream(out);
    return out.bytes();
}

// Builds depth + 1 TItem records, each ItemCount0 block holding the count 1 and then the record
// inside it; nested(0) is one childless record and nested(2) has three levels.
std::string nested(int depth)
{
    std::string inner = record("TItem", binaryProperty("ItemCount0", int32(0)));
    for (int i = 0; i < depth; ++i)
        inner = record("TItem", binaryProperty("ItemCount0", int32(1) + inner));
    return inner;
}

// Wraps a hand-made DataX block in a TDataItem record that has no children.
std::string withDataX(const std::string& dataX)
{
    return record("TDataItem", binaryProperty("ItemCount0", int32(0)) + binaryProperty("DataX", dataX));
}

// The largest int32, used wherever a length or count is meant to be as large as it can be.
const std::string Huge = int32(0x7FFFFFFF);

// Each entry breaks one thing: a length or count set to the largest int32 or below zero, a wrong
// or missing header, an unknown type or class, or nesting beyond MaxDepth.
const HostileCase HostileCases[] = {
    {"empty file", [] { return std::string(); }},
    {"signature only", [] { return signature(); }},
    {"wrong signature", [] { return "\x11\x02\xBA\xBA" + validDataItem().substr(4); }},
    {"class name length 2^31-1", [] { return signature() + Huge + "TDataItem"; }},
    {"negative class name length", [] { return signature() + int32(-5) + "TPF0"; }},
    {"no component header", [] { return signature() + int32(5) + "TItemXXXX"; }},
    {"binary length 2^31-1",
     [] {
         // A binary ItemCount0 property whose int32 length claims 2^31-1 bytes while the data ends
         // right after it.
         return signature() + int32(5) + "TItem" + "TPF0" + shortString("TItem") + shortString("") +
                shortString("ItemCount0") + '\x0A' + Huge;
     }},
    {"negative child count", [] { return record("TItem", binaryProperty("ItemCount0", int32(-1))); }},
    {"child count 2^31-1", [] { return record("TItem", binaryProperty("ItemCount0", Huge)); }},
    {"negative value count", [] { return withDataX(int32(-3)); }},
    {"value count 2^31-1", [] { return withDataX(Huge + std::string(100, '\x01')); }},
    {"value name length 2^31-1", [] { return withDataX(int32(1) + '\x01' + int32(0) + Huge + "AB"); }},
    {"string length 2^31-1", [] { return withDataX(int32(1) + '\x03' + Huge + int32(1) + "S" + "abc"); }},
    {"unknown value type",
     [] { return withDataX(int32(1) + '\x09' + int32(0) + int32(1) + "S" + int32(0)); }},
    {"unregistered child class",
     [] { return record("TItem", binaryProperty("ItemCount0", int32(1) + record("TNoSuchItem", ""))); }},
    {"child without a record",
     [] { return record("TItem", binaryProperty("ItemCount0", int32(1) + "garbage!")); }},
    {"nesting deeper than allowed", [] { return nested(TItem::MaxDepth + 1); }},
    {"nesting far too deep", [] { return nested(2000); }},
    {"file data length 2^31-1",
     [] { return record("TFileItem", binaryProperty("FileData", int32(1) + "f" + Huge)); }},
    {"child component present", [] { return record("TItem", "").substr(0, 25) + '\x05' + "TItem"; }},
    {"unsupported property type", [] { return record("TItem", shortString("List") + '\x01' + '\0'); }},
};

// Inheriting ItemStore gives each case the cleared log and the scripted prompter.
class HostileFiles : public ItemStore, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFiles, LoadAsAnEmptyItemWithALogLine)
{
    // GIVEN an item with content and a damaged file on disk
    const std::string path = pathFor("hostile.dat");
    test::writeFile(path, GetParam().bytes());
    // The item starts with a value, a file name and a child, so the checks below show that a
    // failed load removes the old content as well as the damaged one.
    TFileItem item;
    item.SetInt("before", 1);
    item.SetFilename("before.txt");
    item.AddItem(std::make_unique<TItem>());

    // WHEN it is loaded
    EXPECT_FALSE(item.LoadFromFile(path));

    // THEN nothing of the old or the damaged content remains, and the log says so
    EXPECT_EQ(item.ValueCount(), 0);
    EXPECT_EQ(item.Count(), 0);
    EXPECT_EQ(item.Filename(), "");
    // ItemFile stays empty after a failed load.
    EXPECT_EQ(item.ItemFile(), "");
    EXPECT_GE(ErrorLogLineCount(), 1);
    // The log line names TItem.LoadFromFile even though the item is a TFileItem.
    EXPECT_NE(ErrorLogText().find("TItem.LoadFromFile"), std::string::npos);
    // And no item is recreated from it.
    EXPECT_EQ(TItem::CreateFromFile(path), nullptr);
}

// The empty first argument means no instantiation prefix; the lambda turns each case name into a
// valid test name by replacing every character that is not a letter or digit with '_', e.g. "class
// name length 2^31-1" becomes "class_name_length_2_31_1", casting to unsigned char so std::isalnum
// gets a value it accepts.
INSTANTIATE_TEST_SUITE_P(, HostileFiles, ::testing::ValuesIn(HostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& param) {
                             std::string name;
                             for (const char c : std::string(param.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(ItemStore, EveryTruncationOfAValidRecordLoadsEmpty)
{
    const std::string bytes = validDataItem();
    // Every prefix from empty up to one byte short must fail and also clear the "before" value;
    // the length is streamed so a failure names the cut.
    for (size_t length = 0; length < bytes.size(); ++length) {
        ByteStream in(bytes.substr(0, length));
        TDataItem item;
        item.SetInt("before", 1);
        EXPECT_FALSE(item.LoadFromStream(in)) << length;
        EXPECT_EQ(item.ValueCount(), 0) << length;
        EXPECT_EQ(item.Count(), 0) << length;
    }
    ByteStream whole(bytes);
    TDataItem item;
    // Only the whole record loads.
    EXPECT_TRUE(item.LoadFromStream(whole));
}

TEST_F(ItemStore, UnregisteredRootClassCreatesNothing)
{
    const std::string path = pathFor("unknown.dat");
    // A well-formed record whose class name no registered class has.
    test::writeFile(path, record("TMystery", binaryProperty("ItemCount0", int32(0))));
    EXPECT_EQ(TItem::CreateFromFile(path), nullptr);
    // CreateFromFile shows exactly one message naming the class and logs under
    // TItem.CreateFromFile.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], "Error creating class TMystery");
    EXPECT_NE(ErrorLogText().find("TItem.CreateFromFile"), std::string::npos);

    // Loading into an existing item does not depend on the stored class name.
    TItem item;
    // LoadFromFile into an existing item ignores the stored class name, so the same file loads.
    EXPECT_TRUE(item.LoadFromFile(path));
}

TEST_F(ItemStore, RegisteredClassesAreCreatedByName)
{
    for (const char* name : {"TItem", "TDataItem", "TFileItem", "TUser"}) {
        std::unique_ptr<TItem> item = TItem::CreateByClassName(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->ClassName(), name);
        // NewOfSameClass keeps the runtime class of the item it is called on.
        EXPECT_EQ(item->NewOfSameClass()->ClassName(), name);
    }
    // Class names are matched without regard to case, so "tuser" gives a TUser.
    EXPECT_EQ(TItem::CreateByClassName("tuser")->ClassName(), "TUser");
    EXPECT_TRUE(prompter.messages.empty());
}

} // namespace
