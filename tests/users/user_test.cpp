/*
 * Tests TUser as a profile: RecordAnswer keeps a history word for each string, fret and spelling
 * in three maps (bass, guitar and a custom instrument), and CellColour turns such a word into a
 * cell colour from red through yellow to green. Settings are stored as item values and read
 * through clamps, some of which depend on the fretboard or the MIDI device count, and note keys
 * come from the keyboard layout, Keys.dat or a custom setting. The persistence tests go through
 * SaveDefault and LoadDefault on USER.DAT in ProgramDir, with lcmap.dat marking the three-map
 * layout. They also cover upgrading the older two-map layout, damaged profiles kept aside, and
 * saves refused by a file size limit.
 */
#include "base/errorlog.h"
#include "base/savefailurenotice.h"
#include "base/useroptions.h"
#include "instrument/guitarmodel.h"
#include "platform/keyboardlayout.h"
#include "platform/programdir.h"
#include "platform/prompter.h"
#include "recordbuilder.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"
#include "users/damagedprofile.h"
#include "users/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
namespace test = quillon::test;
using quillon::test::FileSizeLimit;
using recordbuilder::int32;

class UserProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The built-in layout makes the default note keys the same on every machine.
        KeyboardLayout::UseBuiltInLayout(true);
        ResetErrorLog(ErrorLogPath());
        SetCurrentPrompter(&prompter);
        ResetSaveFailureNotice();
        // Profiles, markers and Keys.dat left by earlier tests would otherwise be read by
        // LoadDefault; every entry whose name starts with "USER.DAT" goes, the .damaged copies
        // included.
        for (const auto& entry : fs::directory_iterator(ProgramDir())) {
            const std::string name = entry.path().filename().string();
            // rfind(prefix, 0) == 0 tests whether the name starts with the prefix.
            if (name.rfind("USER.DAT", 0) == 0 || name == "lcmap.dat" || name == "Keys.dat")
                fs::remove_all(entry.path());
        }
    }
    void TearDown() override
    {
        SetCurrentPrompter(nullptr);
        KeyboardLayout::UseBuiltInLayout(false);
    }

    static std::string inHome(const std::string& name) { return ProgramDir() + name; }

    ScriptedPrompter prompter;
};

// The second argument of RecordAnswer is the slow flag and the fourth the flat spelling; both are
// false here, so each answer lands on the non-flat word at normal speed.
void answer(TUser& user, int times, bool right, MapFamily family = MapFamily::Guitar, int string = 1,
            int fret = 0)
{
    for (int i = 0; i < times; ++i)
        user.RecordAnswer(right, false, family, false, string, fret);
}

// The bytes a profile written before the custom instrument existed would
// hold: the same record with "GBData" ending after the bass and guitar maps.
std::string withoutCustomMap(const std::string& record)
{
    // Finds the binary GBData property; the int32 right after its type byte is the block length.
    const std::string header = recordbuilder::shortString("GBData") + '\x0A';
    const size_t at = record.find(header);
    EXPECT_NE(at, std::string::npos);
    const size_t lengthAt = at + header.size();
    std::string old = record;
    // The three maps take 640 bytes: bass and guitar at 48 words each make the first 384, and the
    // custom map's 64 words the last 256; setting the length to 384 and erasing those 256 bytes
    // leaves the older layout.
    old.replace(lengthAt, 4, int32(384));
    old.erase(lengthAt + 4 + 384, 256);
    return old;
}

TEST_F(UserProfile, RecordAnswerShiftsTheHistory)
{
    TUser user;
    answer(user, 1, true);
    // From zero, one right answer gives 256.
    EXPECT_EQ(user.MapWord(MapFamily::Guitar, 1, 0, 0), 256u);
    // The flat spelling is a separate word, so this miss starts fresh and gives 257.
    user.RecordAnswer(false, false, MapFamily::Guitar, true, 1, 0);
    EXPECT_EQ(user.MapWord(MapFamily::Guitar, 1, 0, 1), 257u);
    // Word 0 held 256; the slow right answer counts as a miss, doubling it and adding one, which
    // gives 513.
    user.RecordAnswer(true, true, MapFamily::Guitar, false, 1, 0); // slow counts as a miss
    EXPECT_EQ(user.MapWord(MapFamily::Guitar, 1, 0, 0), 513u);

    TUser steady;
    answer(steady, 20, true);
    // Twenty right answers shift 256 left 19 times, giving 0x08000000.
    EXPECT_EQ(steady.MapWord(MapFamily::Guitar, 1, 0, 0), 0x08000000u);
    // From the 21st answer on, the word stays at 0x10000000.
    for (int i = 21; i <= 30; ++i) {
        answer(steady, 1, true);
        EXPECT_EQ(steady.MapWord(MapFamily::Guitar, 1, 0, 0), 0x10000000u) << "answer " << i;
    }
    // A miss 28 answers back has fallen off the top.
    TUser oldMiss;
    // Twenty-nine answers in all, the miss the oldest of them.
    answer(oldMiss, 1, false);
    answer(oldMiss, 28, true);
    EXPECT_EQ(oldMiss.MapWord(MapFamily::Guitar, 1, 0, 0), 0x10000000u);
}

TEST_F(UserProfile, MapsHoldTheirOwnStringsAndFrets)
{
    struct Case {
        MapFamily family;
        int string;
        int fret;
        bool flat;
        int word; // index in the family's map, -1 when not recorded
    };
    const Case cases[] = {
        {MapFamily::Guitar, 1, 0, false, 0},  {MapFamily::Guitar, 6, 3, true, 47},
        {MapFamily::Guitar, 2, 1, true, 11},  {MapFamily::Guitar, 0, 0, false, -1},
        {MapFamily::Guitar, 7, 0, false, -1}, {MapFamily::Guitar, 1, 4, false, -1},
        {MapFamily::Bass, 0, 0, false, 0},    {MapFamily::Bass, 5, 3, true, 47},
        {MapFamily::Bass, 6, 0, false, -1},   {MapFamily::Custom, 7, 3, true, 63},
        {MapFamily::Custom, 8, 0, false, -1}, {MapFamily::Custom, 0, -1, false, -1},
    };
    // Guitar words are indexed (string - 1) * 8 + fret * 2 + flat, so string 6, fret 3, flat gives
    // 40 + 6 + 1 = 47; bass runs strings 0 to 5 as string * 8 + ..., and custom strings 0 to 7,
    // giving 63 for 7, 3, flat. An answer outside those strings or frets 0 to 3 records nothing in
    // any map.
    for (const Case& c : cases) {
        TUser user;
        user.RecordAnswer(true, false, c.family, c.flat, c.string, c.fret);
        for (MapFamily family : {MapFamily::Bass, MapFamily::Guitar, MapFamily::Custom}) {
            const std::vector<uint32_t> words = user.MapWords(family);
            for (size_t i = 0; i < words.size(); ++i) {
                const bool expected = family == c.family && static_cast<int>(i) == c.word;
                EXPECT_EQ(words[i], expected ? 256u : 0u)
                    << "string " << c.string << " fret " << c.fret << " word " << i;
            }
        }
    }
    // With the first flag set FamilyOf gives Bass whatever the second says; the second alone gives
    // Custom.
    EXPECT_EQ(TUser::FamilyOf(true, true), MapFamily::Bass);
    EXPECT_EQ(TUser::FamilyOf(false, true), MapFamily::Custom);
    EXPECT_EQ(TUser::FamilyOf(false, false), MapFamily::Guitar);
}

TEST_F(UserProfile, CellColourGoesFromRedThroughYellowToGreen)
{
    struct Case {
        const char* history;
        std::function<void(TUser&)> answers;
        uint32_t colour;
    };
    // Colours keep red in the low byte: 0x0000FF red, 0x00FFFF yellow, 0x00FF00 green, and
    // 0xFFFFFF white for a cell never asked. Six right answers lie halfway between one (red 255)
    // and eleven (red 0), so red is 127.5, written as 0x80; a single fresh miss gives half green
    // and full red, 0x0080FF.
    const Case cases[] = {
        {"never asked", [](TUser&) {}, 0xFFFFFF},
        {"one right", [](TUser& u) { answer(u, 1, true); }, 0x00FFFF},
        {"six right", [](TUser& u) { answer(u, 6, true); }, 0x00FF80}, // 127.5 rounds up
        {"eleven right", [](TUser& u) { answer(u, 11, true); }, 0x00FF00},
        {"one miss then seven right",
         [](TUser& u) {
             answer(u, 1, false);
             answer(u, 7, true);
         },
         0x00FFFF},
        {"a miss just now", [](TUser& u) { answer(u, 1, false); }, 0x0080FF},
        {"eight misses", [](TUser& u) { answer(u, 8, false); }, 0x0000FF},
        {"miss then nine right",
         [](TUser& u) {
             answer(u, 1, false);
             answer(u, 9, true);
         },
         0x00FFE6},
    };
    for (const Case& c : cases) {
        TUser user;
        c.answers(user);
        EXPECT_EQ(user.CellColour(1, 0, 0, MapFamily::Guitar), c.colour) << c.history;
        // The flat word of the same cell was never asked, so it stays white.
        EXPECT_EQ(user.CellColour(1, 0, 1, MapFamily::Guitar), 0xFFFFFFu) << "the other spelling";
    }
    TUser user;
    answer(user, 3, false, MapFamily::Guitar, 1, 3);
    // Fret 4 lies past the stored frets, so the cell is grey, 0xD0D0D0, not white.
    EXPECT_EQ(user.CellColour(1, 4, 0, MapFamily::Guitar), 0xD0D0D0u); // beyond the stored frets
}

TEST_F(UserProfile, ClearMapZeroesOneFamily)
{
    TUser user;
    answer(user, 1, true, MapFamily::Guitar, 1, 0);
    answer(user, 1, true, MapFamily::Bass, 0, 0);
    answer(user, 1, true, MapFamily::Custom, 0, 0);
    user.ClearMap(MapFamily::Bass);
    EXPECT_EQ(user.MapWord(MapFamily::Bass, 0, 0, 0), 0u);
    EXPECT_EQ(user.MapWord(MapFamily::Guitar, 1, 0, 0), 256u);
    GuitarModel custom;
    custom.SetFlag(GuitarModel::flCustom, true);
    // FamilyOf also takes a GuitarModel; with flCustom set it gives Custom.
    user.ClearMap(TUser::FamilyOf(custom));
    EXPECT_EQ(user.MapWord(MapFamily::Custom, 0, 0, 0), 0u);
    // ClearMaps zeroes every family at once.
    user.ClearMaps();
    EXPECT_EQ(user.MapWord(MapFamily::Guitar, 1, 0, 0), 0u);
}

TEST_F(UserProfile, IntegerSettingsReadThroughTheClamp)
{
    TUser user;
    EXPECT_EQ(user.GetIntSetting(7), 70); // missing: the default
    user.SetIntSetting(7, 200);
    // 200 is stored but lies outside setting 7's range, so reading gives the default 70 again; 150
    // lies inside and is read back.
    EXPECT_EQ(user.GetIntSetting(7), 70);
    user.SetIntSetting(7, 150);
    EXPECT_EQ(user.GetIntSetting(7), 150);
    user.SetIntSetting(17, 0);
    // 0 in setting 17 reads as 0xFFFFFF.
    EXPECT_EQ(user.GetIntSetting(17), 0xFFFFFF);
    user.SetIntSetting(11, -99); // no range
    EXPECT_EQ(user.GetIntSetting(11), -99);
    // With no raw values the double-course delay and detune read 10 and 5.
    EXPECT_EQ(user.DoubleCourseDelay(), 10);
    EXPECT_EQ(user.DoubleCourseDetune(), 5);
    // The delay reads the raw value "MDetime", so setting it directly changes the result.
    user.SetInt("MDetime", 25);
    EXPECT_EQ(user.DoubleCourseDelay(), 25);

    // The drill area's last string follows the instrument on the fretboard.
    user.SetIntSetting(4, 6);
    EXPECT_EQ(user.GetIntSetting(4), 6);
    GuitarModel bass;
    bass.SetFlag(GuitarModel::flBass, true);
    bass.SetOption(GuitarModel::opBassStrings, 4);
    // Once a fretboard is set, setting 4 is limited to its string count: 6 on a four-string bass
    // reads as 4, while 3 stays 3.
    user.SetFretboard(&bass);
    EXPECT_EQ(user.GetIntSetting(4), 4); // outside 1..4: the last string
    user.SetIntSetting(4, 3);
    EXPECT_EQ(user.GetIntSetting(4), 3);

    user.SetIntSetting(9, 3);
    EXPECT_EQ(user.GetIntSetting(9), 3); // device count unknown
    user.SetMidiDeviceCount(2);
    // Until the device count is known any index passes; with two devices, index 3 is out of range
    // and reads 0.
    EXPECT_EQ(user.GetIntSetting(9), 0);

    user.SetBoolSetting(18, true);
    EXPECT_TRUE(user.GetBoolSetting(18));
    // Unset settings read as false and as an empty string.
    EXPECT_FALSE(user.GetBoolSetting(19));
    EXPECT_EQ(user.GetStringSetting(6), "");
}

TEST_F(UserProfile, StaffOctaveOffsetAndPageColour)
{
    struct Case {
        bool custom;
        int staff;
        int offset;
    };
    // Without flag 17 the offset is 12; with it, staff 2 and 3 give 0, while staff 0, 1 and 4 give
    // 12.
    for (const Case& c : {Case{false, 2, 12}, Case{true, 0, 12}, Case{true, 1, 12}, Case{true, 2, 0},
                          Case{true, 3, 0}, Case{true, 4, 12}}) {
        TUser user;
        user.SetBoolSetting(17, c.custom);
        user.SetIntSetting(18, c.staff);
        EXPECT_EQ(user.StaffOctaveOffset(), c.offset) << c.custom << " " << c.staff;
    }

    TUser user;
    // With nothing in setting 17 the page colour text is "D4D4D4".
    EXPECT_EQ(user.PageColourText(), "D4D4D4");
    user.SetIntSetting(17, 0x123456);
    EXPECT_EQ(user.PageColourText(), "0F2B47");
    // 0 in setting 17 gives the same text as no setting at all.
    user.SetIntSetting(17, 0);
    EXPECT_EQ(user.PageColourText(), "D4D4D4");
}

TEST_F(UserProfile, DefaultNoteKeysComeFromTheKeyboardLayout)
{
    TUser user;
    EXPECT_EQ(user.DefaultNoteKeys(), "ZSXDCVGBHNJM");
    EXPECT_EQ(user.KeyForPitch(0), 'Z');
    EXPECT_EQ(user.KeyForPitch(1), 'S');
    // Pitches 0 to 11 map onto the twelve keys; pitch 12 has no key and gives a space.
    EXPECT_EQ(user.KeyForPitch(12), ' ');
    // The default keys are matched without regard to case, so 'z' finds pitch 0, and a key not in
    // the list gives -1.
    EXPECT_EQ(user.PitchForKey('z'), 0);
    EXPECT_EQ(user.PitchForKey('S'), 1);
    EXPECT_EQ(user.PitchForKey('Q'), -1);
}

TEST_F(UserProfile, CustomNoteKeysAndCaseSensitivity)
{
    TUser user;
    // The custom keys in setting 7 are ignored until flag 18 is set.
    user.SetStringSetting(7, "1234567890ab");
    EXPECT_EQ(user.PitchForKey('1'), -1); // flag 18 off: the default keys answer
    EXPECT_EQ(user.PitchForKey('Z'), 0);

    user.SetBoolSetting(18, true);
    EXPECT_EQ(user.PitchForKey('1'), 0);
    EXPECT_EQ(user.PitchForKey('B'), 11);
    // Without flag 19 keys are compared and returned upper case, so the eleventh key, 'a', comes
    // back as 'A'.
    EXPECT_EQ(user.KeyForPitch(10), 'A'); // upper case unless case-sensitive

    user.SetStringSetting(7, "aBcDeFgHiJkL");
    user.SetBoolSetting(19, true);
    EXPECT_EQ(user.PitchForKey('a'), 0);
    // With flag 19 set, 'A' no longer matches 'a'.
    EXPECT_EQ(user.PitchForKey('A'), -1);
    EXPECT_EQ(user.KeyForPitch(0), 'a');

    // With eleven custom keys pitch 0 has no key and 'A' finds no pitch.
    user.SetStringSetting(7, "ABCDEFGHIJK"); // eleven keys
    EXPECT_EQ(user.KeyForPitch(0), ' ');
    EXPECT_EQ(user.PitchForKey('A'), -1);
}

TEST_F(UserProfile, KeysFileOverridesTheDefaultWhenValid)
{
    struct Case {
        const char* content;
        const char* keys; // nullptr: rejected
    };
    // Only the first line counts, its first twelve characters upper-cased; the file is rejected
    // when fewer than twelve are there, when two match after upper-casing, or when one is a blank
    // or '-'.
    const Case cases[] = {
        {"zsxdcvgbhnjm\r\nsecond line", "ZSXDCVGBHNJM"},
        {"QWERTYUIOP12 and more", "QWERTYUIOP12"},
        {"1234567890AB\n", "1234567890AB"},
        {"ZSXDCVGBHNJ", nullptr},  // eleven
        {"ZSXDCVGBHNJZ", nullptr}, // repeated
        {"zsxdcvgbhnjZ", nullptr}, // repeated once upper-cased
        {"ZSXDC GBHNJM", nullptr}, // blank
        {"ZSXDC-GBHNJM", nullptr},
        {"ZSXDCV\r\nGBHNJM", nullptr}, // only the first line counts
        {"", nullptr},
    };
    for (const Case& c : cases) {
        test::writeFile(inHome("Keys.dat"), c.content);
        // A fresh prompter for each case, so each case's messages are counted on their own.
        ScriptedPrompter seen;
        SetCurrentPrompter(&seen);
        TUser user;
        // A rejected file keeps the built-in keys and shows one message that begins "Error in file
        // KEYS.DAT" and asks for a restart.
        user.ReadKeysFile(ProgramDir());
        if (c.keys) {
            EXPECT_EQ(user.DefaultNoteKeys(), c.keys) << c.content;
            EXPECT_TRUE(seen.messages.empty()) << c.content;
        } else {
            EXPECT_EQ(user.DefaultNoteKeys(), "ZSXDCVGBHNJM") << c.content;
            ASSERT_EQ(seen.messages.size(), 1u) << c.content;
            EXPECT_EQ(seen.messages[0].substr(0, 24), "Error in file KEYS.DAT\r\n");
            EXPECT_NE(seen.messages[0].find("(must restart the program)"), std::string::npos);
        }
    }
}

TEST_F(UserProfile, ProfileRoundTripsThroughUserDat)
{
    // GIVEN a profile with settings, progress in every map and a further user
    TUser user;
    user.SetStringSetting(1, "Default");
    user.SetIntSetting(2, 2500);
    user.SetBoolSetting(17, true);
    answer(user, 3, true, MapFamily::Guitar, 6, 3);
    answer(user, 2, false, MapFamily::Bass, 0, 1);
    answer(user, 1, true, MapFamily::Custom, 7, 2);
    auto* second = static_cast<TUser*>(user.AddItem(std::make_unique<TUser>()));
    second->SetStringSetting(1, "Bob");
    answer(*second, 4, true, MapFamily::Custom, 3, 3);

    // WHEN it is saved and loaded at the next start
    ASSERT_TRUE(user.SaveDefault());
    TUser loaded;
    loaded.LoadDefault({});

    // THEN all of it is back, and lcmap.dat marks the three-map layout
    EXPECT_EQ(loaded.GetIntSetting(2), 2500);
    EXPECT_TRUE(loaded.GetBoolSetting(17));
    for (MapFamily family : {MapFamily::Bass, MapFamily::Guitar, MapFamily::Custom})
        EXPECT_EQ(loaded.MapWords(family), user.MapWords(family));
    // The second user is saved as a child of the first and comes back as a TUser.
    ASSERT_EQ(loaded.Count(), 1);
    auto* loadedSecond = dynamic_cast<TUser*>(loaded.GetItem(0));
    ASSERT_NE(loadedSecond, nullptr);
    EXPECT_EQ(loadedSecond->GetStringSetting(1), "Bob");
    // Four right answers from zero double 256 three times, giving 2048, written as 128 << 4.
    EXPECT_EQ(loadedSecond->MapWord(MapFamily::Custom, 3, 3, 0), 128u << 4);
    // "0211" is the content of lcmap.dat for the three-map layout.
    EXPECT_EQ(test::readFile(inHome("lcmap.dat")), "0211");
    EXPECT_EQ(ErrorLogLineCount(), 0);
}

TEST_F(UserProfile, ProfileFromBeforeTheCustomMapLoadsAndIsUpgradedOnSave)
{
    // GIVEN a USER.DAT whose maps end after bass and guitar, and no lcmap.dat
    TUser old;
    answer(old, 2, true, MapFamily::Guitar, 2, 1);
    answer(old, 1, false, MapFamily::Bass, 4, 0);
    old.SetIntSetting(7, 90);
    ByteStream out;
    ASSERT_TRUE(old.SaveToStream(out));
    // USER.DAT in the older layout, with no lcmap.dat, since SetUp removed it.
    test::writeFile(inHome("USER.DAT"), withoutCustomMap(out.bytes()));

    // WHEN it is loaded
    TUser user;
    // Answered before the load, so the zero custom map afterwards shows the load replaced it.
    answer(user, 1, true, MapFamily::Custom, 1, 1); // must not survive the load
    user.LoadDefault({});

    // THEN the guitar and bass maps are there and the custom map is zero
    EXPECT_FALSE(user.MarkerExistedAtLoad());
    EXPECT_EQ(user.MapWords(MapFamily::Guitar), old.MapWords(MapFamily::Guitar));
    EXPECT_EQ(user.MapWords(MapFamily::Bass), old.MapWords(MapFamily::Bass));
    // The custom map comes back as 64 zero words.
    EXPECT_EQ(user.MapWords(MapFamily::Custom), std::vector<uint32_t>(64, 0));
    EXPECT_EQ(user.GetIntSetting(7), 90);
    EXPECT_EQ(ErrorLogLineCount(), 0);

    // WHEN it is saved
    answer(user, 1, false, MapFamily::Custom, 7, 3);
    ASSERT_TRUE(user.SaveDefault());

    // THEN all three maps are written and lcmap.dat holds "0211"
    EXPECT_EQ(test::readFile(inHome("lcmap.dat")), "0211");
    const std::string saved = test::readFile(inHome("USER.DAT"));
    // After the save, GBData's block length is 640, all three maps.
    EXPECT_NE(saved.find(recordbuilder::shortString("GBData") + '\x0A' + int32(640)), std::string::npos);
    TUser again;
    again.LoadDefault({});
    EXPECT_TRUE(again.MarkerExistedAtLoad());
    // Custom string 7, fret 3 holds a single miss, 257.
    EXPECT_EQ(again.MapWord(MapFamily::Custom, 7, 3, 0), 257u);
    EXPECT_EQ(again.MapWords(MapFamily::Guitar), old.MapWords(MapFamily::Guitar));
}

TEST_F(UserProfile, OldProfileBesideAnExistingMarkerStillLoads)
{
    // A profile copied from an older install next to a newer lcmap.dat.
    test::writeFile(inHome("lcmap.dat"), "0211");
    TUser old;
    answer(old, 1, true, MapFamily::Guitar, 1, 0);
    ByteStream out;
    ASSERT_TRUE(old.SaveToStream(out));
    test::writeFile(inHome("USER.DAT"), withoutCustomMap(out.bytes()));

    TUser user;
    user.LoadDefault({});
    EXPECT_EQ(user.MapWord(MapFamily::Guitar, 1, 0, 0), 256u);
    EXPECT_EQ(ErrorLogLineCount(), 0);
}

TEST_F(UserProfile, ClearArgumentStartsWithAResetUser)
{
    TUser saved;
    saved.SetIntSetting(7, 99);
    answer(saved, 1, true);
    ASSERT_TRUE(saved.SaveDefault());

    // The argument is compared without regard to case.
    for (const char* argument : {"CLEAR", "clear"}) {
        TUser user;
        user.SetIntSetting(8, 50);
        user.LoadDefault({argument});
        // After CLEAR, neither the saved setting 7 nor the in-memory setting 8 has a raw value,
        // setting 17 holds 0xFFFFFF and the maps are zero.
        EXPECT_EQ(user.GetInt("~i7", -1), -1) << argument;
        EXPECT_EQ(user.GetInt("~i8", -1), -1) << argument;
        EXPECT_EQ(user.GetInt("~i17", 0), 0xFFFFFF) << argument;
        EXPECT_EQ(user.MapWord(MapFamily::Guitar, 1, 0, 0), 0u) << argument;
    }
    TUser user;
    // Any other argument loads the saved profile.
    user.LoadDefault({"other"});
    EXPECT_EQ(user.GetIntSetting(7), 99);
}

TEST_F(UserProfile, DamagedUserDatResetsTheUserAndIsKeptAside)
{
    // A class-name length of 2^31-1 makes the load fail.
    const std::string damaged = std::string("\x10\x02\xBA\xBA", 4) + int32(0x7FFFFFFF) + "TUser";
    test::writeFile(inHome("USER.DAT"), damaged);
    TUser user;
    user.SetIntSetting(7, 99);
    user.LoadDefault({});
    // The reset user holds just one value, "~i17" = 0xFFFFFF.
    EXPECT_EQ(user.ValueCount(), 1);
    EXPECT_EQ(user.GetInt("~i17", 0), 0xFFFFFF);
    EXPECT_NE(ErrorLogText().find("TUser.LoadDefault"), std::string::npos);
    // The damaged bytes are copied unchanged to USER.DAT.damaged, and DamagedKeptAs gives that
    // path.
    EXPECT_EQ(test::readFile(inHome("USER.DAT.damaged")), damaged);
    EXPECT_EQ(user.DamagedKeptAs(), inHome("USER.DAT.damaged"));
}

TEST_F(UserProfile, TwoDamagedProfilesInARowAreBothKeptAndEachIsToldOnce)
{
    const std::string firstDamage = std::string("\x10\x02\xBA\xBA", 4) + int32(0x7FFFFFFF) + "TUser months";
    const std::string secondDamage = "TPF0 cut off";
    std::vector<std::string> keptAs;
    // The second damaged file finds USER.DAT.damaged taken, so it is kept as USER.DAT.damaged-2
    // and the first copy stays.
    for (const std::string& damaged : {firstDamage, secondDamage}) {
        // GIVEN a damaged USER.DAT
        test::writeFile(inHome("USER.DAT"), damaged);
        prompter.messages.clear();

        // WHEN the program starts and later saves the fresh profile
        TUser user;
        user.LoadDefault({});
        keptAs.push_back(user.DamagedKeptAs());
        ASSERT_TRUE(user.SaveDefault());

        // THEN the user was told once where the old profile is
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0], DamagedProfile::NoticeText(inHome("USER.DAT"), keptAs.back()));
        EXPECT_NE(prompter.messages[0].find(keptAs.back()), std::string::npos);
    }
    // ... and both copies are there, each as it was
    EXPECT_EQ(keptAs, (std::vector<std::string>{inHome("USER.DAT.damaged"), inHome("USER.DAT.damaged-2")}));
    EXPECT_EQ(test::readFile(keptAs[0]), firstDamage);
    EXPECT_EQ(test::readFile(keptAs[1]), secondDamage);
    // After a good save the next load finds nothing damaged.
    TUser fresh;
    fresh.LoadDefault({});
    EXPECT_TRUE(fresh.DamagedKeptAs().empty());
}

TEST_F(UserProfile, MissingUserDatIsANewUser)
{
    TUser user;
    user.SetIntSetting(7, 99);
    user.LoadDefault({});
    // A missing USER.DAT gives a user with no values at all and no log line, unlike a damaged one,
    // which leaves "~i17".
    EXPECT_EQ(user.ValueCount(), 0);
    EXPECT_EQ(ErrorLogLineCount(), 0);
}

#if defined(__unix__)
TEST_F(UserProfile, FailureInTheMiddleOfSavingLeavesTheOldFileReadable)
{
    // GIVEN a saved profile
    TUser first;
    first.SetIntSetting(7, 88);
    answer(first, 3, true);
    ASSERT_TRUE(first.SaveDefault());
    const std::string before = test::readFile(inHome("USER.DAT"));

    // A profile that stays in the save's buffer until the flush, and one written at once.
    for (const size_t notes : {size_t{2000}, size_t{20000}}) {
        // Reset each round, so each failed save can show its own notice.
        ResetSaveFailureNotice();
        prompter.messages.clear();

        // WHEN a larger profile is saved while the system refuses to write past 1000 bytes
        TUser bigger;
        bigger.SetIntSetting(7, 120);
        bigger.SetString("notes", std::string(notes, 'x'));
        bool ok = true;
        {
            // The limit holds only inside this scope; under it SaveDefault must fail without
            // replacing USER.DAT.
            FileSizeLimit limit(1000);
            ASSERT_TRUE(limit.active());
            ok = bigger.SaveDefault();
        }

        // THEN the save reports failure and the old profile is untouched and loads
        EXPECT_FALSE(ok) << notes;
        EXPECT_NE(ErrorLogText().find("TUser.SaveDefault"), std::string::npos);
        // The old file's bytes are unchanged.
        EXPECT_EQ(test::readFile(inHome("USER.DAT")), before) << notes;
        // The user hears of it at once, with the folder named.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0],
                  SaveFailureNotice::Text(fs::path(inHome("USER.DAT")).parent_path().string()));
        TUser loaded;
        loaded.LoadDefault({});
        EXPECT_EQ(loaded.GetIntSetting(7), 88);
        EXPECT_EQ(loaded.MapWords(MapFamily::Guitar), first.MapWords(MapFamily::Guitar));
        // No temporary file is left beside it.
        std::vector<std::string> leftovers;
        // Any name that starts with "USER.DAT" but is not USER.DAT itself counts as left over from
        // the failed save.
        for (const auto& entry : fs::directory_iterator(ProgramDir())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("USER.DAT", 0) == 0 && name != "USER.DAT")
                leftovers.push_back(name);
        }
        EXPECT_TRUE(leftovers.empty()) << leftovers.front();
    }
}

TEST_F(UserProfile, DamagedProfileWithNoRoomForACopyIsMovedAside)
{
    const std::string damaged = "TPF0" + std::string(5000, '\x01');
    // 5004 bytes of damaged profile, more than the 1000-byte limit lets a copy hold.
    test::writeFile(inHome("USER.DAT"), damaged);
    TUser user;
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        user.LoadDefault({});
    }
    // With no room for a copy, LoadDefault moves the file to USER.DAT.damaged, leaving no
    // USER.DAT, and still shows one message.
    EXPECT_EQ(user.DamagedKeptAs(), inHome("USER.DAT.damaged"));
    EXPECT_EQ(test::readFile(inHome("USER.DAT.damaged")), damaged);
    EXPECT_FALSE(fs::exists(inHome("USER.DAT")));
    ASSERT_EQ(prompter.messages.size(), 1u);
}
#endif

} // namespace
