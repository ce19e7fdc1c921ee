/*
 * Tests saving and restoring a window's placement through a settings file with keys built from
 * "FSL", "FST", "FSW", "FSH", "FSX" and the window name. RestorePlacement changes the window only
 * when the "FSL_SAVED" marker is present, and then returns true. Saved values that are unreadable
 * or not positive leave the current ones in place. The first flag clips the result to the screen.
 * The last flag decides whether size and maximised state are restored. A maximised saved window
 * keeps its current normal place and only gains the maximised state.
 */
#include "base/windowplacement.h"

#include "base/settingsfile.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace {

using namespace quillon::test;

class WindowPlacementTest : public ::testing::Test {
protected:
    // Each test starts from a fresh folder, so a settings file left by an earlier test cannot leak
    // saved placements into this one.
    void SetUp() override { path = (freshDir("placement") / "quillon.init").string(); }

    SettingsFile savedWith(const std::string& lines)
    {
        writeFile(path, lines);
        return SettingsFile(path);
    }

    std::string path;
    const ScreenSize screen{1280, 1024};
    const WindowPlacement current{30, 30, 960, 590, false};
};

TEST_F(WindowPlacementTest, NothingSavedLeavesTheWindow)
{
    // A left value without the FSL_SAVED marker does not count as a saved placement, so nothing is
    // restored and the call returns false.
    SettingsFile settings = savedWith("FSL~fmVtrMain=5\n");
    WindowPlacement window = current;
    EXPECT_FALSE(RestorePlacement(settings, "fmVtrMain", window, true, true, true, screen));
    EXPECT_EQ(window, current);
}

TEST_F(WindowPlacementTest, SaveThenRestoreThroughTheFile)
{
    {
        SettingsFile settings(path);
        SavePlacement(settings, "fmVtrMain", {100, 50, 800, 600, false}, true, true);
        // With the last argument false, only the position is written: the FSX key is absent
        // afterwards, as the check below shows.
        SavePlacement(settings, "fmHoverStaff", {7, 8, 100, 100, false}, true, false);
        ASSERT_TRUE(settings.Save());
    }
    SettingsFile settings(path);
    WindowPlacement window = current;
    ASSERT_TRUE(RestorePlacement(settings, "fmVtrMain", window, true, true, true, screen));
    EXPECT_EQ(window, (WindowPlacement{100, 50, 800, 600, false}));

    // Only the position was saved for the staff window: its size stays.
    WindowPlacement staff{0, 0, 300, 200, false};
    ASSERT_TRUE(RestorePlacement(settings, "fmHoverStaff", staff, true, true, true, screen));
    EXPECT_EQ(staff, (WindowPlacement{7, 8, 300, 200, false}));
    EXPECT_EQ(settings.ReadString("FSX~fmHoverStaff", "none"), "none");
}

TEST_F(WindowPlacementTest, ClippingKeepsTheWindowOnTheScreen)
{
    struct Case {
        const char* what;
        WindowPlacement saved;
        WindowPlacement restored;
    };
    // Clipping first caps the size at the screen, then moves the corner inside the screen. For
    // example, 1100,900 at 400x300 becomes 1280-400 = 880 and 1024-300 = 724. A 2000-wide window
    // becomes 1280 wide at left 0.
    const Case cases[] = {
        {"wider than the screen", {200, 10, 2000, 500, false}, {0, 10, 1280, 500, false}},
        {"taller than the screen", {10, 300, 500, 1500, false}, {10, 0, 500, 1024, false}},
        {"negative corner", {-50, -20, 400, 300, false}, {0, 0, 400, 300, false}},
        {"sticks out right and bottom", {1100, 900, 400, 300, false}, {880, 724, 400, 300, false}},
        {"fits", {10, 20, 300, 200, false}, {10, 20, 300, 200, false}},
    };
    for (const Case& c : cases) {
        // Each case gets its own file path, separate from the fixture's path.
        SettingsFile settings(path + ".case");
        SavePlacement(settings, "w", c.saved, true, true);
        WindowPlacement window = current;
        ASSERT_TRUE(RestorePlacement(settings, "w", window, true, true, true, screen)) << c.what;
        EXPECT_EQ(window, c.restored) << c.what;
    }
}

TEST_F(WindowPlacementTest, WithoutClipTheSavedValuesComeBackAsTheyAre)
{
    SettingsFile settings =
        savedWith("FSL_SAVED~w=1\nFSL~w=-50\nFST~w=2000\nFSW~w=3000\nFSH~w=100\nFSX~w=0\n");
    WindowPlacement window = current;
    ASSERT_TRUE(RestorePlacement(settings, "w", window, false, true, true, screen));
    // Without clipping, the negative left, the top beyond the screen and the oversized width are
    // taken as stored.
    EXPECT_EQ(window, (WindowPlacement{-50, 2000, 3000, 100, false}));
}

TEST_F(WindowPlacementTest, MaximisedStateWinsAndKeepsTheNormalPlace)
{
    SettingsFile settings = savedWith("FSL_SAVED~w=1\nFSL~w=5\nFST~w=5\nFSW~w=50\nFSH~w=50\nFSX~w=1\n");
    WindowPlacement window = current;
    ASSERT_TRUE(RestorePlacement(settings, "w", window, true, true, true, screen));
    // FSX=1 makes the window maximised, while its normal rectangle stays the current 30,30,960,590
    // instead of the saved 5,5,50,50.
    EXPECT_EQ(window, (WindowPlacement{30, 30, 960, 590, true}));

    // Without `size` the maximised state is the window's own.
    window = current;
    ASSERT_TRUE(RestorePlacement(settings, "w", window, true, true, false, screen));
    EXPECT_EQ(window, (WindowPlacement{5, 5, 960, 590, false}));
}

TEST_F(WindowPlacementTest, DamagedValuesFallBackToTheCurrentPlace)
{
    SettingsFile settings = savedWith("FSL_SAVED~w=1\nFSL~w=abc\nFST~w=12\nFSW~w=-40\nFSH~w=0\nFSX~w=2\n");
    WindowPlacement window = current;
    ASSERT_TRUE(RestorePlacement(settings, "w", window, false, true, true, screen));
    // Traced: FSL "abc" does not parse, so left stays 30. FST 12 is taken. Width -40 and height 0
    // are not positive, so 960 and 590 stay. FSX 2 does not count as maximised.
    EXPECT_EQ(window, (WindowPlacement{30, 12, 960, 590, false}));
}

} // namespace
