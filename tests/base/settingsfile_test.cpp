/*
 * Tests SettingsFile, a store of key=value lines. Lookups ignore key case and take the first
 * matching line, and values are percent-escaped on disk. Save rewrites the file with "\r\n"
 * endings only when something changed, dropping blank, cut and duplicate lines. A failed save
 * keeps the old file and the pending change, tells the prompter once through the save-failure
 * notice and logs a line. ProgramSettings is the shared file in the home folder, which stores the
 * last page scrambled under "Alignment".
 */
#include "base/settingsfile.h"

#include "base/errorlog.h"
#include "base/filehelpers.h"
#include "base/savefailurenotice.h"
#include "platform/prompter.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace {

using namespace quillon::test;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = freshDir("settings");
        path = (dir / "quillon.init").string();
    }

    std::filesystem::path dir;
    std::string path;
};

TEST_F(SettingsFileTest, MissingFileGivesEveryDefault)
{
    SettingsFile settings(path);
    EXPECT_EQ(settings.ReadString("Alignment", "dflt"), "dflt");
    EXPECT_EQ(settings.ReadInt("FSL~fmVtrMain", 42), 42);
    EXPECT_TRUE(settings.ReadBool("FPSaved", true));
    // Saving unchanged settings succeeds without creating the file.
    EXPECT_TRUE(settings.Save()); // unchanged: nothing to write
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsFileTest, ValuesRoundTripThroughTheFileWithEscapes)
{
    const std::string awkward = "two\r\nlines 100% \t\x01 caf\xe9=x";
    {
        SettingsFile settings(path);
        settings.WriteString("Text", awkward);
        settings.WriteInt("Number", -17);
        settings.WriteBool("Flag", true);
        ASSERT_TRUE(settings.Save());
    }
    const std::string onDisk = readFile(path);
    // Control characters and '%' become %XX ("\r\n" → "%0D%0A", '%' → "%25", tab → "%09"), while
    // the byte 0xE9 and the '=' inside the value stay as they are. true is stored as 1, and lines
    // keep their write order.
    EXPECT_EQ(onDisk, "Text=two%0D%0Alines 100%25 %09%01 caf\xe9=x\r\n"
                      "Number=-17\r\n"
                      "Flag=1\r\n");

    SettingsFile again(path);
    // Keys written in one case are found in another.
    EXPECT_EQ(again.ReadString("text", ""), awkward);
    EXPECT_EQ(again.ReadInt("NUMBER", 0), -17);
    EXPECT_TRUE(again.ReadBool("flag", false));
}

TEST_F(SettingsFileTest, FirstMatchingLineWinsAndWritingReplacesIt)
{
    // Lines may end in "\n" alone. Blank and space-only lines hold no key.
    writeFile(path, "Other=1\nfsl~Win=5\r\nFSL~Win=9\n\n   \nFSL~Window=7\n");
    SettingsFile settings(path);
    // "fsl~Win=5" is read, not the later "FSL~Win=9". "FSL~WIN" does not match "FSL~Window": keys
    // compare whole, ignoring case.
    EXPECT_EQ(settings.ReadInt("FSL~WIN", 0), 5);
    EXPECT_EQ(settings.ReadInt("FSL~Window", 0), 7);

    // The replaced line takes the writer's spelling "FSL~win", and a new key goes at the end.
    settings.WriteInt("FSL~win", 6);
    settings.WriteString("New", "v");
    ASSERT_TRUE(settings.Save());
    // The replaced line keeps its place; the later duplicate, never read, and blank lines go.
    EXPECT_EQ(readFile(path), "Other=1\r\nFSL~win=6\r\nFSL~Window=7\r\nNew=v\r\n");
}

TEST_F(SettingsFileTest, DamagedLinesDoNotOutliveTheirReplacement)
{
    // A line cut short, a damaged value and a stale copy of a key.
    writeFile(path, "FSW~fmVtrMa\r\nFSL~fmVtrMain=%zz\r\nFST~fmVtrMain=40\r\nfsl~FMVTRMAIN=33\r\n");
    SettingsFile settings(path);
    // The first line has no '=', and "%zz" is malformed, so the value reads as empty and the int
    // falls back to -1. The stale "fsl~FMVTRMAIN=33" further down is never reached.
    EXPECT_EQ(settings.ReadInt("FSL~fmVtrMain", -1), -1);
    settings.WriteInt("FSL~fmVtrMain", 30);
    ASSERT_TRUE(settings.Save());
    // The new value takes the damaged line's place. The cut line and the stale duplicate are gone,
    // leaving two lines.
    EXPECT_EQ(readFile(path), "FSL~fmVtrMain=30\r\nFST~fmVtrMain=40\r\n");

    // Saved again, the file stays as it is.
    SettingsFile again(path);
    // This writes the value the file already holds.
    again.WriteInt("FST~fmVtrMain", 40);
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(readFile(path), "FSL~fmVtrMain=30\r\nFST~fmVtrMain=40\r\n");
}

TEST_F(SettingsFileTest, ReadingConvertsOrFallsBack)
{
    writeFile(path, "a=12\nb=12x\nc= 3\nd=\ne=99999999999\nf=0\ng=1\nh=yes\ni=-0\n");
    SettingsFile settings(path);
    EXPECT_EQ(settings.ReadInt("a", -1), 12);
    // ReadInt accepts only a whole, optionally signed number. A trailing "x", a leading space, an
    // empty value and a value beyond int range all give the default, while "-0" reads as 0.
    EXPECT_EQ(settings.ReadInt("b", -1), -1);
    EXPECT_EQ(settings.ReadInt("c", -1), -1);
    EXPECT_EQ(settings.ReadInt("d", -1), -1);
    EXPECT_EQ(settings.ReadInt("e", -1), -1);
    EXPECT_EQ(settings.ReadInt("i", -1), 0);
    // ReadBool knows only "0" and "1"; "yes" returns whichever default is passed.
    EXPECT_FALSE(settings.ReadBool("f", true));
    EXPECT_TRUE(settings.ReadBool("g", false));
    EXPECT_TRUE(settings.ReadBool("h", true));
    EXPECT_FALSE(settings.ReadBool("h", false));
    EXPECT_EQ(settings.ReadString("d", "dflt"), ""); // present but empty is not missing
}

TEST(SettingsEscapes, UnescapeRules)
{
    struct Case {
        std::string stored;
        std::string plain;
    };
    // Hex digits may be either case. An escape cut off at the end is dropped from its '%' on, and
    // one with a non-hex digit empties the whole value.
    const Case cases[] = {
        {"plain", "plain"}, {"%41%62c", "Abc"}, {"%0d%0A", "\r\n"},
        {"50%25", "50%"},   {"abc%4", "abc"}, // cut-off escape dropped with its one character
        {"abc%", "abc"},    {"ab%zzcd", ""},  // malformed: the whole value is lost
        {"%4G", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsFile::Unescape(c.stored), c.plain) << c.stored;
    // Bytes below 0x20 and '%' are escaped, while space, 0x7F and 0x80 pass through: "%1F" + " " +
    // "%25" + two bytes = 9 characters.
    EXPECT_EQ(SettingsFile::Escape(std::string("\x1f\x20%\x7f\x80", 5)), std::string("%1F %25\x7f\x80", 9));
}

class SettingsSaveFailure : public SettingsFileTest {
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        ResetSaveFailureNotice();
        // The log and its fallback both go into the test folder, and the scripted prompter
        // collects messages instead of showing them.
        ResetErrorLog((dir / "quillon.elg").string(), (dir / "fallback.elg").string());
        SetCurrentPrompter(&prompter);
    }
    void TearDown() override
    {
        // Undone in reverse, so later tests see no prompter, a fresh notice and the default log.
        SetCurrentPrompter(nullptr);
        ResetSaveFailureNotice();
        ResetErrorLog();
    }

    ScriptedPrompter prompter;
};

TEST_F(SettingsSaveFailure, FullDiskKeepsTheOldFileAndTellsTheUserOnce)
{
    writeFile(path, "Alignment=old\r\n");
    SettingsFile settings(path);
    settings.WriteString("Alignment", std::string(4000, 'n'));

    bool saved = true;
    {
        // 100 bytes cannot hold the 4000-character value.
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        saved = settings.Save();
        EXPECT_FALSE(settings.Save()); // a second failure in the same run
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path), "Alignment=old\r\n");
    // The change stays pending, so a later Save can still write it.
    EXPECT_TRUE(settings.changed());
    // Two failures give only one message.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], SaveFailureNotice::Text(dir.string()));
    EXPECT_NE(ErrorLogText().find(SaveFailureNotice::LogLabel(path)), std::string::npos);

    EXPECT_TRUE(settings.Save()); // a later try still writes the change
    // "Alignment=" + 4000 characters + "\r\n" = 4012 bytes.
    EXPECT_EQ(readFile(path).size(), std::string("Alignment=\r\n").size() + 4000);
}

TEST_F(SettingsSaveFailure, DirectoryInTheFilesPlaceIsOnlyLoggedWhenNobodyIsThere)
{
    std::filesystem::create_directories(path);
    // When not interactive, the notice only logs and asks the prompter nothing.
    TheSaveFailureNotice().SetInteractive(false);
    SettingsFile settings(path);
    settings.WriteString("Alignment", "page");

    EXPECT_FALSE(settings.Save());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_NE(ErrorLogText().find(SaveFailureNotice::LogLabel(path)), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(ProgramSettingsTest, LiveBesideTheProgramAndKeepTheLastPageScrambled)
{
    ResetProgramSettings();
    // The default file lies directly in the home folder.
    EXPECT_EQ(ProgramSettings().path(), (homeDir() / "quillon.init").string());

    WriteLastPage("_index.htm");
    // The second write replaces the first, and the stars in the name survive.
    WriteLastPage("*start*.htm");
    WriteIniBool("FPSaved", true);
    ASSERT_TRUE(SaveProgramSettings());

    ResetProgramSettings();
    EXPECT_EQ(ReadLastPage(), "*start*.htm");
    EXPECT_TRUE(ReadIniBool("FPSaved", false));
    const std::string stored = ProgramSettings().ReadString("Alignment", "");
    // Read raw, the stored value is the scrambled form.
    EXPECT_EQ(stored, ScrambleLastPage("*start*.htm"));
    ResetProgramSettings();
}

TEST(ProgramSettingsTest, ScramblingIsPerCharacterAndSparesStars)
{
    const std::string page = "_index.htm";
    std::string expected;
    // Each character is XORed with 0x2A, so scrambling twice gives the name back.
    for (char c : page)
        expected += static_cast<char>(c ^ 0x2A);
    EXPECT_EQ(ScrambleLastPage(page), expected);
    EXPECT_EQ(ScrambleLastPage(expected), page);
    // 'a' 0x61 ^ 0x2A = 0x4B 'K' and 'b' 0x62 ^ 0x2A = 0x48 'H'. '*' is 0x2A itself and would
    // become a zero byte, so it is kept as it is.
    EXPECT_EQ(ScrambleLastPage("a*b"), std::string("K*H"));
    // The "." of a page name scrambles to a control character, which the
    // file escapes.
    EXPECT_NE(SettingsFile::Escape(expected).find("%04"), std::string::npos);
}

} // namespace
