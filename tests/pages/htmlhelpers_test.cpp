/*
 * Checks the small HTML builders: tag and link writers that drop empty or blank parts, the option
 * marker, escaping, plain text to HTML, and note labels with sharp or flat signs and octave
 * subscripts.
 */
#include "pages/htmlhelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlHelpers, TagsAndLinksWriteOnlyWhatIsGiven)
{
    EXPECT_EQ(HtmlTag("table", " align=center "), "<table align=center>");
    // Both the name and the attributes are trimmed, so an all-blank attribute string leaves no
    // space before the closing bracket.
    EXPECT_EQ(HtmlTag(" td ", "  "), "<td>");
    EXPECT_EQ(HtmlCell("width=45"), "<td width=45>");
    EXPECT_EQ(HtmlLink("_lesson02.htm", "", "client", "Lesson 2"),
              "<a href=\"_lesson02.htm\" target=\"client\">Lesson 2</a>");
    EXPECT_EQ(HtmlLink("^SE.1", "top", "", "go"), "<a href=\"^SE.1\" name=\"top\">go</a>");
    // With no href, name or target, the anchor keeps only its text.
    EXPECT_EQ(HtmlLink("", "", "", "plain"), "<a>plain</a>");
    EXPECT_EQ(OptionMark(true), " selected");
    EXPECT_EQ(OptionMark(false), "");
}

TEST(HtmlHelpers, EscapingKeepsEntitiesIntact)
{
    // The ampersand goes first, so the entities written for the others are not escaped twice.
    EXPECT_EQ(HtmlEscape("Tom & \"Jerry\" <b>"), "Tom &amp; &quot;Jerry&quot; &lt;b&gt;");
    EXPECT_EQ(HtmlEscape("&lt;"), "&amp;lt;");
    // A CR LF pair makes one break, while a lone CR or LF makes one each, so "\r\r" gives two.
    EXPECT_EQ(TextToHtml("a<b>\r\nc\nd\r\re"), "a&lt;b&gt;<br>c<br>d<br><br>e");
    // Unlike HtmlEscape, TextToHtml leaves the ampersand as it is.
    EXPECT_EQ(TextToHtml("& stays"), "& stays");
}

TEST(HtmlHelpers, NoteLabels)
{
    struct Case {
        int note;
        bool flats;
        bool octave;
        const char* label;
    };
    // The table implies octave = note / 12 - 2, so 60 gives 3, 40 gives 1 and 11 gives -2; with
    // flats, 61 is spelt D flat and 70 B flat.
    const Case cases[] = {
        {60, false, true, "C<sub>3</sub>"},
        {61, false, false, "C<sup>#</sup>"},
        {61, true, false, "D<sup>b</sup>"},
        {70, true, true, "B<sup>b</sup><sub>3</sub>"},
        {71, true, false, "B"},
        {66, false, false, "F<sup>#</sup>"},
        {40, false, true, "E<sub>1</sub>"},
        {11, false, true, "B<sub>-2</sub>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteLabelHtml(c.note, c.flats, c.octave), c.label) << c.note;
}

} // namespace
