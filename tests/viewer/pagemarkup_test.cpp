/*
 * Unit tests, with no widgets shown, for the parts pages are built from. FrameSetSpec shares space
 * among frames and parses frameset markup, PageMarkup rewrites page HTML and pulls out links,
 * pictures and controls, and PagePicture composes images. Prepare takes a load number and a
 * default point size. The keys it writes into the HTML carry that load number, so index lookups
 * reject keys from another load.
 */
#include "viewer/framesetspec.h"
#include "viewer/pagemarkup.h"
#include "viewer/pagepicture.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// One Split call: the size entries, the number of frames, the space to share, the border width
// between frames, and the expected sizes.
struct SplitCase {
    QStringList sizes;
    int count;
    int total;
    int border;
    QList<int> expected;
};

TEST(FrameSetSpecTest, SplitSharesTheSpaceAmongPixelsPercentAndStars)
{
    // Worked rows: with border 4, 800 minus one gap of 4 minus 185 leaves 611. 25% of 400 is 100.
    // Stars share 300 as 1:2. 100 plus 20% of 600 (120) leaves 380. If the total is smaller than a
    // fixed size, that size is capped at the total and the star gets 0.
    const SplitCase cases[] = {
        {{"185", "*"}, 2, 800, 0, {185, 615}},
        {{"185", "*"}, 2, 800, 4, {185, 611}},
        {{"25%", "*"}, 2, 400, 0, {100, 300}},
        {{"*", "2*"}, 2, 300, 0, {100, 200}},
        {{"100", "20%", "*"}, 3, 600, 0, {100, 120, 380}},
        {{"500", "500"}, 2, 600, 0, {300, 300}}, // too wide: scaled down
        {{"100", "100"}, 2, 600, 0, {300, 300}}, // no "*": stretched to fill
        {{"185"}, 2, 800, 0, {185, 615}},        // a frame without a size entry is "*"
        {{"x", "*"}, 2, 200, 0, {100, 100}},     // junk counts as "*"
        {{"185", "*"}, 2, 100, 0, {100, 0}},     // never negative
        {{"*"}, 1, 0, 5, {0}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(FrameSetSpec::Split(c.sizes, c.count, c.total, c.border), c.expected)
            << c.sizes.join(',').toStdString() << " in " << c.total;
}

TEST(FrameSetSpecTest, ParseReadsFramesBordersAndNestedFramesets)
{
    // Tags and attribute names are read without regard to case, and values may be single-quoted,
    // double-quoted or bare. Frames inside noframes are skipped. The nested frameset becomes the
    // second frame's nested spec.
    const auto desc = FrameSetSpec::Parse(
        "<html><head><title>Q</title></head><FRAMESET cols='185,*' border=0 frameborder=no>"
        "<frame name=bar src=\"_nav.htm\" scrolling=no>"
        "<frameset rows=\"50%,*\"><frame name=top src=a.htm><frame name=bottom src=b.htm></frameset>"
        "<noframes><frame name=ignored src=x.htm></noframes></frameset>");
    ASSERT_TRUE(desc.has_value());
    EXPECT_TRUE(desc->columns);
    EXPECT_EQ(desc->sizes, QStringList({"185", "*"}));
    EXPECT_EQ(desc->border, 0);
    ASSERT_EQ(desc->frames.size(), 2);
    EXPECT_EQ(desc->frames[0].name, "bar");
    EXPECT_EQ(desc->frames[0].source, "_nav.htm");
    EXPECT_FALSE(desc->frames[0].scrolling);
    ASSERT_TRUE(desc->frames[1].nested);
    EXPECT_FALSE(desc->frames[1].nested->columns);
    // The nested frameset sets no border, so it gets DefaultBorder instead of the outer frameset's
    // 0.
    EXPECT_EQ(desc->frames[1].nested->border, FrameSetSpec::DefaultBorder);
    ASSERT_EQ(desc->frames[1].nested->frames.size(), 2);
    EXPECT_EQ(desc->frames[1].nested->frames[1].source, "b.htm");

    const auto client = FrameSetSpec::Parse("<frameset cols=\"1,2\"><frame name=c src=d marginwidth=10 "
                                            "marginheight=3></frameset>");
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(client->frames[0].marginWidth, 10);
    EXPECT_EQ(client->frames[0].marginHeight, 3);
}

TEST(FrameSetSpecTest, PlainPagesAreNoFramesets)
{
    // A frameset only counts as the page's own structure. It is rejected inside body, after text
    // or inside a comment, and an empty page has none.
    for (const char* page : {"", "<html><body><frameset cols=*></frameset></body>", "Hello <frameset>",
                             "<p>text</p>", "<!-- <frameset cols=*> -->"})
        EXPECT_FALSE(FrameSetSpec::Parse(page).has_value()) << page;
}

TEST(PageMarkupTest, PicturesLinksAndControlsBecomeKeysOfThisLoad)
{
    // Load number 7 goes into every key this call writes. 11 is the default point size.
    const PageMarkup markup = PageMarkup::Prepare(
        "<body bgcolor=eeeeee link=\"#ff0000\"><a href=\"^print\" target=\"client\">P</a>"
        "<a name=here></a><img src='kbd.bmp' width=421 height=100 border=2 transp align=left>"
        "<select name=inst onclick=\"^Set\"><option value=g>Guitar &amp; co<option selected>Bass</select>"
        "<input type=button value=Go onclick='^Go'><input type=text value=x></body>",
        7, 11);
    ASSERT_EQ(markup.links.size(), 1);
    EXPECT_EQ(markup.links[0].href, "^print");
    EXPECT_EQ(markup.links[0].target, "client");
    // The href is replaced by a key built from the load number and link index, and target is
    // dropped. The original values live only in links. The anchor name is kept, quoted.
    EXPECT_TRUE(markup.html.contains("href=\"" + PageMarkup::LinkKey(7, 0) + "\""));
    EXPECT_FALSE(markup.html.contains("target"));
    EXPECT_TRUE(markup.html.contains("name=\"here\""));

    ASSERT_EQ(markup.pictures.size(), 1);
    const PictureSpec& picture = markup.pictures[0];
    EXPECT_EQ(picture.source, "kbd.bmp");
    EXPECT_EQ(picture.width, 421);
    EXPECT_EQ(picture.height, 100);
    EXPECT_EQ(picture.border, 2);
    EXPECT_TRUE(picture.transparent);
    EXPECT_TRUE(markup.html.contains("src=\"" + PageMarkup::PictureKey(7, 0) + "\""));
    EXPECT_TRUE(markup.html.contains("align=\"left\""));

    // The text input becomes no control; only the select and the button do.
    ASSERT_EQ(markup.controls.size(), 2);
    const ControlSpec& select = markup.controls[0];
    EXPECT_EQ(select.kind, ControlSpec::Select);
    // Entities in option text are decoded, and an option without a value uses its text. The later
    // selected option sets index 1.
    EXPECT_EQ(select.optionTexts, QStringList({"Guitar & co", "Bass"}));
    EXPECT_EQ(select.optionValues, QStringList({"g", "Bass"}));
    EXPECT_EQ(select.selected, 1);
    EXPECT_EQ(select.onclick, "^Set");
    EXPECT_EQ(markup.controls[1].kind, ControlSpec::Button);
    EXPECT_EQ(markup.controls[1].caption, "Go");
    EXPECT_EQ(markup.controls[1].onclick, "^Go");
    // Option text is taken out of the HTML.
    EXPECT_FALSE(markup.html.contains("Guitar"));

    EXPECT_EQ(markup.bgColor, "#eeeeee");
    EXPECT_EQ(markup.linkColor, "#ff0000");
    // A key resolves only under the load number it was made for, and a picture key is no control
    // key.
    EXPECT_EQ(PageMarkup::PictureIndex(PageMarkup::PictureKey(7, 0), 7), 0);
    EXPECT_EQ(PageMarkup::PictureIndex(PageMarkup::PictureKey(7, 0), 8), -1); // an earlier load's key
    EXPECT_EQ(PageMarkup::ControlIndex(PageMarkup::PictureKey(7, 0), 7), -1);
}

TEST(PageMarkupTest, FontSizesFollowTheDefaultSizeAndColoursGetTheirHash)
{
    // Size 3 is the default size. 7 is three times it (36 from 12, 33 from 11) and 1 gives 8. +1
    // steps up one size to 14. Values beyond the range clamp to sizes 1 or 7, and text keeps the
    // default.
    EXPECT_DOUBLE_EQ(PageMarkup::FontPointSize("3", 12), 12);
    EXPECT_DOUBLE_EQ(PageMarkup::FontPointSize("7", 12), 36);
    EXPECT_DOUBLE_EQ(PageMarkup::FontPointSize("1", 12), 8);
    EXPECT_DOUBLE_EQ(PageMarkup::FontPointSize("+1", 12), 14);
    EXPECT_DOUBLE_EQ(PageMarkup::FontPointSize("-5", 12), 8);
    EXPECT_DOUBLE_EQ(PageMarkup::FontPointSize("99", 12), 36);
    EXPECT_DOUBLE_EQ(PageMarkup::FontPointSize("big", 12), 12);
    EXPECT_DOUBLE_EQ(PageMarkup::FontPointSize("7", 11), 33);

    const PageMarkup markup = PageMarkup::Prepare("<font size=7 color=203080>C</font>"
                                                  "<td bgcolor=black><table bgcolor=eeeeee>",
                                                  1, 11);
    // The font size becomes a style in points with one decimal. Bare hex colours gain a leading #,
    // and named colours stay as they are.
    EXPECT_TRUE(markup.html.contains("font-size:33.0pt")) << markup.html.toStdString();
    EXPECT_TRUE(markup.html.contains("color=\"#203080\""));
    EXPECT_TRUE(markup.html.contains("bgcolor=\"black\""));
    EXPECT_TRUE(markup.html.contains("bgcolor=\"#eeeeee\""));
}

TEST(PageMarkupTest, UnclosedOrEmptyControlsDoNotBreakThePage)
{
    // An unclosed select still collects its options up to the end of the input.
    const PageMarkup unclosed = PageMarkup::Prepare("<p>a<select name=s><option>One", 1, 11);
    ASSERT_EQ(unclosed.controls.size(), 1);
    EXPECT_EQ(unclosed.controls[0].optionTexts, QStringList({"One"}));
    // An empty select, an img without src, an href without a value and a trailing "<" still
    // produce entries, with empty fields.
    const PageMarkup empty = PageMarkup::Prepare("<select></select><img><a href>x</a><", 1, 11);
    EXPECT_EQ(empty.controls[0].optionTexts.size(), 0);
    EXPECT_EQ(empty.pictures[0].source, "");
    EXPECT_EQ(empty.links[0].href, "");
}

TEST(PagePictureTest, MissingOrDamagedBytesGiveTheMarkAtTheAskedSize)
{
    PictureSpec desc;
    // With no bytes and no asked size the mark is MarkSize square.
    EXPECT_EQ(PagePicture::Compose(std::nullopt, desc).size(),
              QSize(PagePicture::MarkSize, PagePicture::MarkSize));
    desc.width = 40;
    desc.height = 30;
    // Damaged bytes with an asked size give a mark of that size whose middle is red 220.
    const QImage mark = PagePicture::Compose(QByteArray("BM not really a bitmap"), desc);
    EXPECT_EQ(mark.size(), QSize(40, 30));
    EXPECT_EQ(mark.pixelColor(20, 15).red(), 220);
    desc.width = 100000; // a damaged size asks for no huge picture
    EXPECT_LE(PagePicture::Compose(std::nullopt, desc).width(), 4000);
}

TEST(PagePictureTest, CornerColourBecomesTransparentEverywhere)
{
    // A 3x2 picture in one colour except a red pixel on the top row. Every pixel sharing the
    // corner colour, such as (0,1) and (2,0), becomes fully transparent, while the red one keeps
    // its colour.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(1, 0, QColor(200, 0, 0));
    const QImage out = PagePicture::CornerColourTransparent(image);
    EXPECT_EQ(qAlpha(out.pixel(0, 1)), 0);
    EXPECT_EQ(qAlpha(out.pixel(2, 0)), 0);
    EXPECT_EQ(out.pixelColor(1, 0), QColor(200, 0, 0));
}

} // namespace
