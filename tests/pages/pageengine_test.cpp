/*
 * Runs the page engine of the shared fixture against the stored pages and against test data added
 * here. LoadPageText finds a page, filters it and expands its directives, keeping the current
 * page, the page counter and the nesting in the fixture's state. StreamRequest and ImageRequest
 * serve named streams and pictures from the pages, the stored files or generated images.
 * EncodeBmp, which writes those pictures, is checked byte by byte.
 */
#include "pagefixture.h"

#include "base/textutil.h"
#include "pages/bmpwriter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <regex>

namespace {

using pagetest::decodeBmp;
using pagetest::PageFixture;
using pagetest::setKind;

class PageEngine : public PageFixture {};

// Directives the engine left in a page; include directives are not the engine's.
std::vector<std::string> leftDirectives(const std::string& page)
{
    // Each hit is cut to 60 characters so a failure stays readable, and the search resumes one
    // character on, so overlapping hits are still found.
    std::vector<std::string> left;
    for (size_t at = page.find("<!--#"); at != std::string::npos; at = page.find("<!--#", at + 1)) {
        const std::string rest = page.substr(at, 60);
        // rfind at position 0 tests for a prefix, so only '<!--#include' in lower case is skipped.
        if (rest.rfind("<!--#include", 0) != 0)
            left.push_back(rest);
    }
    return left;
}

// Selects without a single option.
std::vector<std::string> emptyPickers(const std::string& page)
{
    std::vector<std::string> empty;
    // The tempered group stops at the first '</select>', so each match is a single select, and
    // icase catches the tags in any case.
    const std::regex select("<select[^>]*>((?:(?!</select>)[\\s\\S])*)</select>", std::regex::icase);
    for (auto it = std::sregex_iterator(page.begin(), page.end(), select); it != std::sregex_iterator();
         ++it) {
        // Only the text between the tags is searched for '<option'.
        if ((*it)[1].str().find("<option") == std::string::npos)
            empty.push_back(it->str());
    }
    return empty;
}

TEST_F(PageEngine, EveryStoredPageExpandsCompletely)
{
    const std::vector<std::string> pages = pagetest::storedPageNames();
    // Requiring more than 30 pages keeps an empty or partial list from passing without checking
    // anything.
    ASSERT_GT(pages.size(), 30u);
    // Three instrument kinds and both control bar settings give six passes over every page.
    for (GuitarModel::Kind kind : {GuitarModel::kGuitar, GuitarModel::kBass6, GuitarModel::kCustom}) {
        setKind(instrument, kind);
        for (bool controlBar : {false, true}) {
            state.controlBarVisible = controlBar;
            for (const std::string& name : pages) {
                state.currentPage = name;
                const std::string text = engine.LoadPageText(name);
                EXPECT_FALSE(text.empty()) << name;
                EXPECT_EQ(leftDirectives(text), std::vector<std::string>()) << name;
                EXPECT_EQ(emptyPickers(text), std::vector<std::string>()) << name;
                if (controlBar) {
                    // With the control bar shown, no '<norepeat' element may be left.
                    EXPECT_EQ(text.find("<norepeat"), std::string::npos) << name;
                }
            }
        }
    }
}

TEST_F(PageEngine, UserPageCarriesItsPickersAndTheFragmentsOfItsInstrument)
{
    state.currentPage = "_user.htm";
    state.rootUser = &user;
    const std::string guitar = engine.LoadPageText("_user.htm");
    // Each picker must be wired up by an onclick that carries its command.
    for (const char* command : {"^SetGB", "^SetNotationSystem", "^SetNotationStyle", "^SetHS", "^SetFretNo",
                                "^SetSN", "^SetDots", "^SetFbd", "^Set1S", "^SetGPatch", "^SetMidiDevice"})
        EXPECT_NE(guitar.find(std::string("onclick=\"") + command + "\""), std::string::npos) << command;
    // The guitar page shows its own hint and not the bass one; switching to a four-string bass
    // swaps them and adds the bass patch picker.
    EXPECT_NE(guitar.find("Playing bass?"), std::string::npos);
    EXPECT_EQ(guitar.find("Bass drills use the bass clef"), std::string::npos);
    EXPECT_NE(guitar.find(">1 user.<"), std::string::npos);

    setKind(instrument, GuitarModel::kBass4);
    const std::string bass = engine.LoadPageText("_user.htm");
    EXPECT_EQ(bass.find("Playing bass?"), std::string::npos);
    EXPECT_NE(bass.find("Bass drills use the bass clef"), std::string::npos);
    EXPECT_NE(bass.find("onclick=\"^SetBPatch\""), std::string::npos);
}

TEST_F(PageEngine, ChartPageNamesItsTwoMapsUniquely)
{
    state.currentPage = "_chart.htm";
    // Starting from 9, each map takes the next counter value, 10 for the '#' map and 11 for the
    // other, and the counter is left at 11.
    state.pageCounter = 9;
    const std::string page = engine.LoadPageText("_chart.htm");
    EXPECT_NE(page.find("status.bmp.10#"), std::string::npos);
    EXPECT_NE(page.find("status.bmp.11\""), std::string::npos);
    EXPECT_EQ(state.pageCounter, 11);
}

TEST_F(PageEngine, MissingPagesAreEmptyAndSettleTheCurrentPage)
{
    EXPECT_EQ(engine.LoadPageText("nosuchpage.htm"), "");
    // A missing page gives empty text, and the current page is then '_index.htm'.
    EXPECT_EQ(state.currentPage, "_index.htm");

    // After clearing, a page that is found becomes the current page, and a later missing one does
    // not replace it.
    state.currentPage.clear();
    EXPECT_FALSE(engine.LoadPageText("_tips.htm").empty());
    EXPECT_EQ(state.currentPage, "_tips.htm");
    EXPECT_EQ(engine.LoadPageText("missing.htm"), "");
    EXPECT_EQ(state.currentPage, "_tips.htm");
    // Names are found without regard to case or path.
    EXPECT_EQ(engine.LoadPageText("pages/_TIPS.HTM"), engine.LoadPageText("_tips.htm"));
}

TEST_F(PageEngine, TextPagesAreShownAsText)
{
    htmColl.AddData("notes.txt", "a <b> c\r\nline two <!--#calc ver -->", "test");
    htmColl.AddData("txtnotes.htm", "<b>bold</b>", "test");
    // A '.txt' page goes through TextToHtml: angle brackets are escaped, line ends become <br>,
    // and its directive stays as plain text.
    EXPECT_EQ(engine.LoadPageText("notes.txt"), "a &lt;b&gt; c<br>line two &lt;!--#calc ver --&gt;");
    // ".TXT" at the very start does not make a text page.
    htmColl.AddData(".txtpage", "<b>x</b>", "test");
    EXPECT_EQ(engine.LoadPageText(".txtpage"), "<b>x</b>");
    // 'txt' inside the name of an .htm page does not make it a text page either.
    EXPECT_EQ(engine.LoadPageText("txtnotes.htm"), "<b>bold</b>");
}

// Every page of the nesting is one level, the outermost page included.
TEST_F(PageEngine, PagesThatIncludeThemselvesStopAtTheNestingLimit)
{
    // MaxDepth expansions below the outermost page make MaxDepth + 1 levels.
    constexpr size_t Levels = ExpansionState::MaxDepth + 1;
    htmColl.AddData("mirror.htm", "[<!--#FILE src=\"mirror.htm\" -->]", "test");
    htmColl.AddData("ping.htm", "p<!--#FILE src=pong.htm -->", "test");
    htmColl.AddData("pong.htm", "q<!--#FILE src=\"ping.htm\" -->", "test");

    // Each level adds one '[' and one ']', and the directive at the limit leaves nothing.
    EXPECT_EQ(engine.LoadPageText("mirror.htm"), std::string(Levels, '[') + std::string(Levels, ']'));
    std::string pingPong;
    for (size_t level = 0; level < Levels; ++level)
        pingPong += level % 2 == 0 ? 'p' : 'q';
    // ping and pong alternate, starting with ping's 'p', and both quoted and bare src values are
    // followed.
    EXPECT_EQ(engine.LoadPageText("ping.htm"), pingPong);

    // A cut nesting leaves nothing behind: the next page nests as deep again.
    EXPECT_EQ(engine.LoadPageText("pong.htm").size(), Levels);
}

TEST_F(PageEngine, StreamRequests)
{
    std::string stream = "old";
    // An empty name fails and clears the stream.
    EXPECT_FALSE(engine.StreamRequest("", stream));
    EXPECT_EQ(stream, "");

    // '!17' gives a frameset whose client frame loads '_default.htm'.
    ASSERT_TRUE(engine.StreamRequest("!17", stream));
    EXPECT_NE(stream.find("<frame name=\"client\" src=\"_default.htm\""), std::string::npos);

    // The drill's pages name each shortcut picture afresh with the counter.
    state.drillPageText = "<img src=kbdshortcuts.bmp<!--#calc inc --> transp>";
    // '%' serves the drill page text whatever follows it; its directive is expanded, so the
    // counter gives each picture a new name.
    ASSERT_TRUE(engine.StreamRequest("%anything", stream));
    std::string again;
    ASSERT_TRUE(engine.StreamRequest("%2", again));
    EXPECT_TRUE(StartsWith(stream, "<img src=kbdshortcuts.bmp")) << stream;
    EXPECT_EQ(stream.find("<!--"), std::string::npos) << stream;
    EXPECT_TRUE(stream.ends_with(" transp>")) << stream;
    EXPECT_NE(stream, again) << "each request names a new picture";

    ASSERT_TRUE(engine.StreamRequest("-", stream));
    // '-' serves a single space.
    EXPECT_EQ(stream, " ");

    state.currentPage = "_tips.htm";
    // '_default.htm' in any case stands for the current page.
    for (const char* name : {"_default.htm", "_DEFAULT.HTM", "_Default.Htm"}) {
        ASSERT_TRUE(engine.StreamRequest(name, stream));
        EXPECT_EQ(stream, engine.LoadPageText("_tips.htm")) << name;
    }
    ASSERT_TRUE(engine.StreamRequest("_about.htm", stream));
    EXPECT_EQ(stream, engine.LoadPageText("_about.htm"));
}

TEST_F(PageEngine, ImageRequestsTryTheirSourcesInOrder)
{
    std::string stream;
    // An empty or unknown name fails and leaves the stream empty.
    EXPECT_FALSE(engine.ImageRequest("", stream));
    EXPECT_FALSE(engine.ImageRequest("nothing.bmp", stream));
    EXPECT_EQ(stream, "");

    // logo1.jpg is served as its stored bytes, which come from the fixture's data.
    EXPECT_TRUE(engine.ImageRequest("logo1.jpg", stream));
    EXPECT_EQ(stream, "not really a jpeg");

    htmColl.AddData("PAGEPIC.BMP", "from the pages", "test");
    // Names in the page collection are matched without regard to case.
    EXPECT_TRUE(engine.ImageRequest("pagepic.bmp", stream));
    EXPECT_EQ(stream, "from the pages");

    // A stored picture wins over a generated one of the same name.
    fileColl.AddData("DOTLINE.BMP", "stored ruler", "test");
    EXPECT_TRUE(engine.ImageRequest("dotline.bmp", stream));
    EXPECT_EQ(stream, "stored ruler");
    // With a counter after the name the ruler is generated, 426 wide for the fixture's instrument.
    EXPECT_TRUE(engine.ImageRequest("dotline.bmp.5", stream));
    EXPECT_EQ(decodeBmp(stream).size(), QSize(426, 10));

    // The shortcut picture only once it was built; until then the stored one.
    fileColl.AddData("KBDSHORTCUTS.BMP", "stored shortcuts", "test");
    EXPECT_TRUE(engine.ImageRequest("kbdshortcuts.bmp", stream));
    EXPECT_EQ(stream, "stored shortcuts");
    state.shortcutPicture = QImage(218, 66, QImage::Format_RGB32);
    state.shortcutPicture.fill(qRgb(200, 10, 20));
    // Once state.shortcutPicture is set, a name of any case with a counter is encoded from that
    // picture.
    EXPECT_TRUE(engine.ImageRequest("KbdShortcuts.bmp.3", stream));
    const QImage built = decodeBmp(stream);
    ASSERT_EQ(built.size(), QSize(218, 66));
    EXPECT_EQ(built.pixel(100, 30), qRgb(200, 10, 20));
}

TEST_F(PageEngine, StaffPictureHasAWhiteRightEdgeAndFailsWithABeep)
{
    std::string stream;
    // With no staff picture the request fails and beeps once.
    EXPECT_FALSE(engine.ImageRequest("staff.bmp.4", stream));
    EXPECT_EQ(state.beeps, 1);

    state.staff = QImage(60, 40, QImage::Format_RGB32);
    state.staff.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(engine.ImageRequest("staff.bmp.5", stream));
    const QImage staff = decodeBmp(stream);
    ASSERT_EQ(staff.size(), QSize(60, 40));
    // The staff keeps its pixels up to x 49, and the last 10 columns, from x 50, are white.
    EXPECT_EQ(staff.pixel(49, 20), qRgb(10, 20, 30));
    EXPECT_EQ(staff.pixel(50, 20), qRgb(255, 255, 255));
    EXPECT_EQ(staff.pixel(59, 39), qRgb(255, 255, 255));
    // A request that succeeds does not beep again.
    EXPECT_EQ(state.beeps, 1);
}

TEST(BmpWriter, WritesRowsBottomUpPaddedToFourBytes)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(1, 0, qRgb(4, 5, 6));
    image.setPixel(2, 0, qRgb(7, 8, 9));
    image.setPixel(0, 1, qRgb(10, 11, 12));
    image.setPixel(1, 1, qRgb(13, 14, 15));
    image.setPixel(2, 1, qRgb(16, 17, 18));
    const std::string bmp = EncodeBmp(image);
    // Each 3 pixel row takes 9 bytes, padded to 12, after the 54 byte header, so the file is 78
    // bytes, the size stored from byte 2.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bmp[2]), 78);
    // Byte 10 holds the offset of the pixel data, and byte 28 the 24 bits per pixel.
    EXPECT_EQ(static_cast<unsigned char>(bmp[10]), 54);
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    // The bottom row first, blue green red, then 3 bytes of padding.
    EXPECT_EQ(bmp.substr(54, 12), std::string("\x0C\x0B\x0A\x0F\x0E\x0D\x12\x11\x10\0\0\0", 12));
    // Decoding gives back the same pixels.
    EXPECT_EQ(decodeBmp(bmp).convertToFormat(QImage::Format_RGB32), image);
    // A null image encodes to an empty string.
    EXPECT_EQ(EncodeBmp(QImage()), "");
}

} // namespace
