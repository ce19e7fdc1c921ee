/*
 * Tests the tag filters that fit a page to its context. RemoveElements drops whole elements,
 * ReplaceElementContent swaps what sits between the tags, StripTags drops only the tags, and
 * FilterPageSections applies them according to the page, the instrument and the control bar. Tag
 * names match as whole names and without regard to case, and each call returns how many places it
 * changed.
 */
#include "pages/pagefilter.h"

#include <gtest/gtest.h>

namespace {

TEST(PageFilter, RemoveElementsMatchesWholeTagNamesWithoutCase)
{
    // 'bassline' is a different tag and is kept, while a tab before the attributes or a space
    // before '>' still matches.
    std::string text = "a<BASS>x</bass>b<bassline>keep</bassline><bass\tclass=1>y</BASS >c";
    // The name is trimmed, and the result 2 counts the elements removed.
    EXPECT_EQ(RemoveElements(text, " bass "), 2);
    EXPECT_EQ(text, "ab<bassline>keep</bassline>c");
}

TEST(PageFilter, RemoveElementsStopsAtAnUnclosedElement)
{
    std::string text = "<guitar>one</guitar><guitar>two";
    // An opening tag with no closing tag ends the search and stays in the text.
    EXPECT_EQ(RemoveElements(text, "guitar"), 1);
    EXPECT_EQ(text, "<guitar>two");
}

TEST(PageFilter, ReplaceElementContentKeepsTheTagsAndSearchesOnAfterTheReplacement)
{
    std::string text = "<td>1</td><td x>2</td>";
    // The replacement itself holds an element of that name: it is not searched again.
    EXPECT_EQ(ReplaceElementContent(text, "td", "<td>z</td>"), 2);
    EXPECT_EQ(text, "<td><td>z</td></td><td x><td>z</td></td>");
}

TEST(PageFilter, StripTagsKeepsContentAndLeavesCommentsAlone)
{
    std::string text = "<Edition>a<!-- <edition> -->b</edition><editions>c";
    // Comments are skipped, '<editions>' is a different name, and a leading '/' strips the closing
    // tags.
    EXPECT_EQ(StripTags(text, "edition"), 1);
    EXPECT_EQ(StripTags(text, "/edition"), 1);
    EXPECT_EQ(text, "a<!-- <edition> -->b<editions>c");
}

TEST(PageFilter, SectionsFollowThePageTheInstrumentAndTheControlBar)
{
    const std::string page = "<guitar>G</guitar><bass>B</bass><norepeat>N</norepeat>"
                             "<edition>E</edition><release>R</release><preview>P</preview><trial>T</trial>";
    struct Case {
        const char* currentPage;
        bool bass;
        bool controlBar;
        const char* result;
    };
    // Only _tuning.htm and _usersettings.htm, in any case, keep just the section for the
    // instrument. norepeat is removed when the control bar shows, edition and release keep only
    // their text, and preview and trial are dropped.
    const Case cases[] = {
        {"_tuning.htm", false, false, "<guitar>G</guitar><norepeat>N</norepeat>ER"},
        {"_TUNING.HTM", true, false, "<bass>B</bass><norepeat>N</norepeat>ER"},
        {"_usersettings.htm", true, true, "<bass>B</bass>ER"},
        // Other pages show both instruments' sections.
        {"_index.htm", true, false, "<guitar>G</guitar><bass>B</bass><norepeat>N</norepeat>ER"},
        {"_start1.htm", false, true, "<guitar>G</guitar><bass>B</bass>ER"},
    };
    for (const Case& c : cases) {
        std::string text = page;
        FilterPageSections(text, {c.currentPage, c.bass, c.controlBar});
        EXPECT_EQ(text, c.result) << c.currentPage;
    }
}

} // namespace
