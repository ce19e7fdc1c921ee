/*
 * Checks each start-up helper against fixed inputs: the first window rectangle for a screen size,
 * which wood images are taken from a folder and stored, the version file, the argument and
 * environment switches, the caption, drill-time text and colours read from stored numbers. The
 * overwrite test installs a scripted prompter and detaches it before it ends.
 */
#include "shell/startupsteps.h"

#include "base/filehelpers.h"
#include "content/filecoll.h"
#include "platform/prompter.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using quillon::test::freshDir;
using quillon::test::readFile;
using quillon::test::writeFile;

TEST(StartupStepsTest, FirstPlaceDependsOnTheScreenWidth)
{
    // A large screen: four fifths of it, centred, and never under 960 x 590.
    EXPECT_EQ(InitialWindowRect({1920, 1080}), QRect(192, 108, 1536, 864));
    EXPECT_EQ(InitialWindowRect({1280, 800}), QRect(128, 80, 1024, 640));
    // Four fifths of 1024 is 819, so the width is raised to the 960 floor and centred at 32. Four
    // fifths of 768 is 614, above 590, so the height stays and sits 77 from the top.
    EXPECT_EQ(InitialWindowRect({1024, 768}), QRect(32, 77, 960, 614));
    // Just wider than 800: the roomy size, as much of it as the screen has.
    EXPECT_EQ(InitialWindowRect({801, 600}), QRect(0, 5, 801, 590));
    // Exactly 800 pixels wide is the small layout.
    EXPECT_EQ(InitialWindowRect({800, 600}), QRect(10, 5, 780, 570));
    // On a 480-pixel screen the small layout keeps its 780 width and (10, 5) corner, but its
    // height falls to 450.
    EXPECT_EQ(InitialWindowRect({640, 480}), QRect(10, 5, 780, 450));
}

TEST(StartupStepsTest, OnlyTheFirst32WoodsByNameAreLoaded)
{
    const auto dir = freshDir("woods");
    // The files are written from fbd40 down to fbd01, so a list kept in creation order would start
    // at the wrong end. The expected first and last names prove a sort by name.
    for (int i = 40; i >= 1; --i) {
        char name[32];
        std::snprintf(name, sizeof name, "fbd%02d.jpg", i);
        writeFile(dir / name, std::string("wood ") + name);
    }
    writeFile(dir / "other.jpg", "not a wood");
    writeFile(dir / "fbd99.png", "not a jpeg");

    const std::vector<std::string> files = DiskWoodFiles(dir.string() + "/");
    ASSERT_EQ(files.size(), 32u);
    EXPECT_NE(files.front().find("fbd01.jpg"), std::string::npos);
    EXPECT_NE(files.back().find("fbd32.jpg"), std::string::npos);

    TFileColl woods;
    EXPECT_EQ(LoadWoodsFromDisk(dir.string() + "/", woods), 32);
    EXPECT_EQ(woods.Count(), 32);
    EXPECT_TRUE(woods.Exists("FBD32.JPG"));
    EXPECT_FALSE(woods.Exists("FBD33.JPG"));
}

TEST(StartupStepsTest, AWoodAlreadyStoredIsReplacedOnlyOnYes)
{
    const auto dir = freshDir("woods-again");
    writeFile(dir / "fbd1.jpg", "new bytes");
    TFileColl woods;
    // The embedded copy already holds FBD1.JPG, so loading the one-digit fbd1.jpg from disk
    // collides with it and must ask.
    ASSERT_TRUE(woods.AddData("FBD1.JPG", "old bytes", "embedded"));

    ScriptedPrompter prompter(false);
    SetCurrentPrompter(&prompter);
    EXPECT_EQ(LoadWoodsFromDisk(dir.string() + "/", woods), 0);
    EXPECT_EQ(woods.LoadToString("FBD1.JPG"), "old bytes");
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_NE(prompter.questions[0].find("Overwrite?"), std::string::npos);

    prompter.queueAnswer(true);
    EXPECT_EQ(LoadWoodsFromDisk(dir.string() + "/", woods), 1);
    EXPECT_EQ(woods.LoadToString("FBD1.JPG"), "new bytes");
    // The prompter is detached before this stack object goes away, so later tests never call into
    // it.
    SetCurrentPrompter(nullptr);
}

TEST(StartupStepsTest, VersionFileHoldsTheVersion)
{
    ASSERT_TRUE(WriteVersionFile());
    EXPECT_EQ(readFile(VersionFilePath()), "2.50");
    EXPECT_NE(VersionFilePath().find("quillon.ver"), std::string::npos);
}

TEST(StartupStepsTest, ClearArgumentInAnyCase)
{
    EXPECT_TRUE(IsClearArgument({"CLEAR"}));
    EXPECT_TRUE(IsClearArgument({"clear", "x"}));
    EXPECT_FALSE(IsClearArgument({"x", "CLEAR"}));
    EXPECT_FALSE(IsClearArgument({}));
    EXPECT_FALSE(IsClearArgument({"CLEARER"}));
}

TEST(StartupStepsTest, DeveloperModeFollowsTheEnvironment)
{
    qputenv("QUILLON_DEVELOPER", "1");
    EXPECT_TRUE(DeveloperMode());
    qputenv("QUILLON_DEVELOPER", "0");
    EXPECT_FALSE(DeveloperMode());
    qunsetenv("QUILLON_DEVELOPER");
    EXPECT_FALSE(DeveloperMode());
}

TEST(StartupStepsTest, CaptionAndDrillTimes)
{
    EXPECT_EQ(WindowCaption(), "Quillon 2.50 SOLO");
    // Drill times are fractions of a day, so one second is 1/86400. Under an hour they read
    // minutes:seconds; from an hour on they read hours.minutes:seconds, with the hours unpadded.
    const double second = 1.0 / 86400.0;
    EXPECT_EQ(FormatDrillTime(0), "00:00");
    EXPECT_EQ(FormatDrillTime(59 * second), "00:59");
    EXPECT_EQ(FormatDrillTime(61 * second), "01:01");
    EXPECT_EQ(FormatDrillTime((3600 + 5 * 60 + 9) * second), "1.05:09");
    EXPECT_EQ(FormatDrillTime((12 * 3600) * second), "12.00:00");
}

TEST(StartupStepsTest, ColoursFromStoredNumbers)
{
    // 13697023 is 0xD0FFFF. The low byte is red, so red and green are 0xFF and blue is 0xD0.
    EXPECT_EQ(ColourFromBgr(13697023), QColor(0xFF, 0xFF, 0xD0));
    EXPECT_EQ(DarkerShade(QColor(0xFF, 0xFF, 0xD0)), QColor(213, 213, 173));
    EXPECT_EQ(DarkerShade(QColor(3, 0, 6)), QColor(3, 0, 5));
}

} // namespace
