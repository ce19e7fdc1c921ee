/*
 * Tests TNavigation: how a link is classified from its target frame and its text, and the one-step
 * history that client links keep. A parameterised table runs each LinkCase through Classify. The
 * plain tests drive Click and Back on a fresh TNavigation whose CurrentPage is set by hand. Two
 * more tests cover the piano picture: mapping a click point to a pitch class, and which image
 * names count as the keyboard picture.
 */
#include "shell/navigation.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One table row: the frame the link targets, the link text, and the action Classify must return.
struct LinkCase {
    const char* target;
    const char* link;
    LinkAction action;
};

// Found by gtest through argument-dependent lookup, so a failing row prints as its target and link
// rather than as raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.target << " " << c.link;
}

class LinkRuleTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkRuleTest, ClassifiesInRuleOrder)
{
    const LinkCase& c = GetParam();
    EXPECT_EQ(TNavigation::Classify(c.target, c.link), c.action) << c.target << " " << c.link;
}

// The table shows the rule order. A "#" link stays in the page. An empty link or "dummy" in any
// case is ignored. Links starting with "^", "!" or "%" are queued even when they hold ":". Other
// links with ":" are executed. A "_" page aimed at the client frame (frame name in any case)
// follows in the client. A "__" page or any other frame is followed plainly.
INSTANTIATE_TEST_SUITE_P(Rules, LinkRuleTest,
                         ::testing::Values(LinkCase{"client", "#top", LinkAction::InPage},
                                           LinkCase{"client", "", LinkAction::Ignore},
                                           LinkCase{"client", "dummy", LinkAction::Ignore},
                                           LinkCase{"bar", "DUMMY", LinkAction::Ignore},
                                           LinkCase{"client", "^Start", LinkAction::Queue},
                                           LinkCase{"client", "!reload", LinkAction::Queue},
                                           LinkCase{"client", "%Fb12.4", LinkAction::Queue},
                                           // A command with ":" is still queued: rule 3 comes first.
                                           LinkCase{"client", "^midi:40", LinkAction::Queue},
                                           LinkCase{"client", "midi:40", LinkAction::Execute},
                                           LinkCase{"client", "http://example.org/", LinkAction::Execute},
                                           LinkCase{"CLIENT", "_about.htm", LinkAction::FollowClient},
                                           LinkCase{"client", "__raw.htm", LinkAction::Follow},
                                           LinkCase{"bar", "_about.htm", LinkAction::Follow},
                                           LinkCase{"_top", "default.htm", LinkAction::Follow}));

TEST(NavigationTest, ClientLinksMoveTheHistoryOneStep)
{
    TNavigation nav;
    nav.CurrentPage = "_start1.htm";
    // Only a client-frame follow moves CurrentPage to PreviousPage and the new page to
    // CurrentPage.
    EXPECT_EQ(nav.Click("client", "_about.htm"), LinkAction::FollowClient);
    EXPECT_EQ(nav.CurrentPage, "_about.htm");
    EXPECT_EQ(nav.PreviousPage, "_start1.htm");

    // Links elsewhere and notes leave it alone.
    nav.Click("bar", "_tips.htm");
    // An executed note link, like the "bar" link before it, leaves both pages unchanged.
    nav.Click("client", "midi:40");
    EXPECT_EQ(nav.CurrentPage, "_about.htm");
    EXPECT_EQ(nav.PreviousPage, "_start1.htm");
}

TEST(NavigationTest, LinkToThePageShownOffersNoBack)
{
    TNavigation nav;
    nav.CurrentPage = "_start1.htm";
    // PreviousPage now equals CurrentPage, and that equality alone is enough for CanGoBack to
    // refuse.
    nav.Click("client", "_start1.htm");
    EXPECT_EQ(nav.PreviousPage, "_start1.htm");
    EXPECT_FALSE(nav.CanGoBack(false));
    EXPECT_FALSE(nav.Back(false));
    EXPECT_EQ(nav.CurrentPage, "_start1.htm");
}

TEST(NavigationTest, BackIsOneStepDeepAndNotDuringADrill)
{
    TNavigation nav;
    nav.CurrentPage = "_start1.htm";
    nav.Click("client", "_about.htm");
    // Passing true (a drill running) refuses going back even though a previous page exists.
    EXPECT_FALSE(nav.CanGoBack(true));
    EXPECT_FALSE(nav.Back(true));
    EXPECT_EQ(nav.CurrentPage, "_about.htm");

    // Going back empties PreviousPage, so the history is one step deep and a second Back fails.
    EXPECT_TRUE(nav.Back(false));
    EXPECT_EQ(nav.CurrentPage, "_start1.htm");
    EXPECT_TRUE(nav.PreviousPage.empty());
    EXPECT_FALSE(nav.Back(false));
    EXPECT_EQ(nav.CurrentPage, "_start1.htm");
}

TEST(PianoPictureTest, AnswersByKeyBands)
{
    struct Case {
        int x, y, pitch;
    };
    // Each row is x, y and the expected pitch class (0 is C). At x 120, y 59 gives 3 and y 60
    // gives 4, so black keys end above y 60. Columns at x 179 and 180 split E (4) from F (5). Both
    // x 419 and x 420 give B (11).
    const Case cases[] = {{50, 30, 1},  {50, 70, 0},  {200, 80, 5},  {40, 30, 0},  {80, 30, 2},
                          {120, 59, 3}, {120, 60, 4}, {230, 10, 6},  {300, 10, 8}, {360, 10, 10},
                          {179, 90, 4}, {180, 90, 5}, {419, 90, 11}, {420, 90, 11}};
    for (const Case& c : cases)
        EXPECT_EQ(PianoPictureAnswer(c.x, c.y), c.pitch) << c.x << "," << c.y;
}

TEST(PianoPictureTest, OnlyTheKeyboardPictureAnswers)
{
    // Matching ignores case and anything after "?", but the whole name must match, so
    // "kbdshortcuts.bmp" fails.
    EXPECT_TRUE(IsPianoPicture("kbd.bmp"));
    EXPECT_TRUE(IsPianoPicture("KBD.BMP?7"));
    EXPECT_FALSE(IsPianoPicture("kbdshortcuts.bmp"));
    EXPECT_FALSE(IsPianoPicture("staff.bmp"));
}

} // namespace
