/*
 * Drives a shown TFrameViewer against a MemoryOwner that serves fixed pages and pictures, and
 * checks what the viewer asks for and reports back. SetUp fills the owner with a two-column
 * frameset whose nav frame links into the client frame, then creates an 800x500 viewer. Each test
 * loads a document, sends synthetic mouse or key events to page viewports or controls, and then
 * inspects the owner's recorded requests and reports, the page text, widget geometry and grabbed
 * viewport images. processEvents follows many loads and clicks so that queued layout and painting
 * finish before anything is measured.
 */
#include "memoryowner.h"

#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The first column is 185 pixels wide and the star column takes the rest. Tests therefore expect
// the client frame to start at x 185 and be 800 - 185 wide. border=0 leaves no gap between the two
// frames.
const QByteArray FrameSet = "<html><head><title>Quillon</title></head>"
                            "<frameset cols=\"185,*\" border=0 frameborder=0>"
                            "<frame name=\"bar\" src=\"_nav.htm\">"
                            "<frame name=\"client\" src=\"_default.htm\" marginwidth=10>"
                            "</frameset></html>";

class FrameViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.pages["default.htm"] = FrameSet;
        // "Next" targets the client frame. "^print" is the link that one test makes the owner
        // handle by its "^" prefix.
        owner.pages["_nav.htm"] = "<body><a href=\"page2.htm\" target=\"client\">Next</a><br>"
                                  "<a href=\"^print\" target=\"client\">Print</a></body>";
        // This link has no target, so following it loads into the client frame itself.
        owner.pages["_default.htm"] = "<body><p>Client start text</p>"
                                      "<a href=\"page3.htm\">Onward</a></body>";
        owner.pages["page2.htm"] = "<body><p>Second page words</p></body>";
        owner.pages["page3.htm"] = "<body><p>Third page words</p></body>";
        viewer = std::make_unique<TFrameViewer>();
        // The owner is set before any load, because every load in these tests takes its bytes from
        // this owner.
        viewer->SetOwner(&owner);
        viewer->resize(800, 500);
        // Showing the viewer gives the pages real geometry, and viewports that can be grabbed and
        // can receive events.
        viewer->show();
    }

    // Where a text of the page stands, in viewport coordinates (middle of its first letters).
    static QPoint textPoint(TFramePage* page, const QString& text)
    {
        // find selects the first match. The caret rectangle one character into that match, moved
        // one pixel right, lies inside the glyphs rather than on the boundary before them, so a
        // click there lands on the link.
        const QTextCursor found = page->document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(page->document());
        at.setPosition(found.selectionStart() + 1);
        return page->cursorRect(at).center() + QPoint(1, 0);
    }

    static QString pageText(TFramePage* page) { return page->document()->toPlainText(); }

    // The top-left pixel of the first area of exactly this colour.
    static QPoint findColour(const QImage& image, QColor colour)
    {
        // Scans row by row, left to right, so the first hit is the topmost and then leftmost
        // pixel. For a solid rectangle that pixel is its corner. Returns (-1, -1) when the colour
        // is absent, and callers check for that with x >= 0.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).rgb() == colour.rgb())
                    return {x, y};
        return {-1, -1};
    }

    // grab paints the viewport as it is currently laid out, so pixel checks see the backgrounds,
    // pictures and borders as drawn.
    static QImage snapshot(TFramePage* page) { return page->viewport()->grab().toImage(); }

    // Every call reuses the name plain.htm, which replaces the previous page. processEvents lets
    // the load settle before MainPage is read.
    TFramePage* loadPlain(const QByteArray& html)
    {
        owner.pages["plain.htm"] = html;
        viewer->LoadFromDocument("plain.htm");
        QCoreApplication::processEvents();
        return viewer->MainPage();
    }

    MemoryOwner owner;
    std::unique_ptr<TFrameViewer> viewer;
};

TEST_F(FrameViewerTest, FramesetAsksForEachFrameSourceAndSizesNamedFrames)
{
    viewer->LoadFromDocument("default.htm");

    // The frameset document is requested first, then each frame's source in markup order.
    EXPECT_EQ(owner.streamRequests, QStringList({"default.htm", "_nav.htm", "_default.htm"}));
    TFramePage* bar = viewer->FrameByName("bar");
    // Frame names match without regard to case, so "CLIENT" finds the frame named client.
    TFramePage* client = viewer->FrameByName("CLIENT");
    ASSERT_TRUE(bar && client);
    // A frameset has no single main page.
    EXPECT_EQ(viewer->MainPage(), nullptr);
    EXPECT_EQ(bar->geometry().width(), 185);
    EXPECT_EQ(client->mapTo(viewer.get(), QPoint(0, 0)).x(), 185);
    EXPECT_EQ(client->width(), 800 - 185);
    EXPECT_TRUE(pageText(bar).contains("Next"));
    EXPECT_TRUE(pageText(client).contains("Client start text"));
    // The whole frameset load reports busy once, then idle once.
    EXPECT_EQ(owner.processing, QList<bool>({true, false}));
}

TEST_F(FrameViewerTest, PlainDocumentFillsTheViewer)
{
    TFramePage* page = loadPlain("<body><p>Welcome words</p></body>");
    ASSERT_NE(page, nullptr);
    // A plain document gets one page covering the viewer's whole rectangle, and it has no named
    // frames.
    EXPECT_EQ(page->geometry(), viewer->rect());
    EXPECT_EQ(viewer->FrameByName("client"), nullptr);
    EXPECT_TRUE(pageText(page).contains("Welcome words"));
}

TEST_F(FrameViewerTest, LinkWithClientTargetReloadsOnlyThatFrameAndGoesBackOneStep)
{
    viewer->LoadFromDocument("default.htm");
    TFramePage* bar = viewer->FrameByName("bar");
    TFramePage* client = viewer->FrameByName("client");
    // Cleared so that only the requests caused by the click are checked.
    owner.streamRequests.clear();

    clickAt(bar->viewport(), textPoint(bar, "Next"));

    ASSERT_EQ(owner.linkClicks.size(), 1);
    EXPECT_EQ(owner.linkClicks[0], qMakePair(QString("client"), QString("page2.htm")));
    // Only the target frame's page is fetched. The nav frame is not reloaded, and both frame
    // widgets survive as the same pointers.
    EXPECT_EQ(owner.streamRequests, QStringList({"page2.htm"}));
    EXPECT_EQ(viewer->FrameByName("bar"), bar);
    EXPECT_EQ(viewer->FrameByName("client"), client);
    EXPECT_TRUE(pageText(client).contains("Second page words"));
    EXPECT_TRUE(pageText(bar).contains("Next"));

    // One step back asks for the earlier page again; a second step does nothing.
    EXPECT_TRUE(viewer->GoBack());
    EXPECT_EQ(owner.streamRequests.last(), "_default.htm");
    EXPECT_TRUE(pageText(client).contains("Client start text"));
    EXPECT_FALSE(viewer->GoBack());
}

TEST_F(FrameViewerTest, LinkWithoutTargetLoadsIntoItsOwnFrameAndNamesIt)
{
    viewer->LoadFromDocument("default.htm");
    TFramePage* client = viewer->FrameByName("client");
    clickAt(client->viewport(), textPoint(client, "Onward"));

    ASSERT_EQ(owner.linkClicks.size(), 1);
    // The report names the clicked frame as the target even though the link gave none.
    EXPECT_EQ(owner.linkClicks[0], qMakePair(QString("client"), QString("page3.htm")));
    EXPECT_TRUE(pageText(client).contains("Third page words"));
}

TEST_F(FrameViewerTest, HandledLinkIsNotFollowed)
{
    // Any link starting with "^" is marked handled, so the viewer still reports the click but
    // fetches nothing and leaves the client frame unchanged.
    owner.handledPrefixes = {"^"};
    viewer->LoadFromDocument("default.htm");
    TFramePage* bar = viewer->FrameByName("bar");
    owner.streamRequests.clear();

    clickAt(bar->viewport(), textPoint(bar, "Print"));

    ASSERT_EQ(owner.linkClicks.size(), 1);
    EXPECT_EQ(owner.linkClicks[0].second, "^print");
    EXPECT_TRUE(owner.streamRequests.isEmpty());
    EXPECT_TRUE(pageText(viewer->FrameByName("client")).contains("Client start text"));
}

TEST_F(FrameViewerTest, HoveringALinkReportsIt)
{
    viewer->LoadFromDocument("default.htm");
    TFramePage* bar = viewer->FrameByName("bar");
    // A move with no button held over the link reports the link as covered, with the same target a
    // click would use.
    sendMouse(bar->viewport(), QEvent::MouseMove, textPoint(bar, "Next"), Qt::NoButton);

    ASSERT_FALSE(owner.linkCovers.isEmpty());
    EXPECT_EQ(owner.linkCovers.last(), qMakePair(QString("client"), QString("page2.htm")));
    ASSERT_FALSE(owner.mouseMoves.isEmpty());
    // The move is reported in viewer coordinates, not in the viewport coordinates the event was
    // sent in.
    EXPECT_EQ(owner.mouseMoves.last(), bar->viewport()->mapTo(viewer.get(), textPoint(bar, "Next")));
}

TEST_F(FrameViewerTest, AnchorLinkScrollsWithinThePage)
{
    // Eighty filler paragraphs make the page taller than the viewer, so the anchor starts out of
    // view.
    QByteArray html = "<body><a href=\"#end\">Jump down</a>";
    for (int i = 0; i < 80; ++i)
        html += "<p>Filler line " + QByteArray::number(i) + "</p>";
    html += "<a name=\"end\"></a><p>The end here</p></body>";
    TFramePage* page = loadPlain(html);
    ASSERT_EQ(page->verticalScrollBar()->value(), 0);
    // Counted before the click so the test can check that the jump fetched nothing.
    const int requests = int(owner.streamRequests.size());

    clickAt(page->viewport(), textPoint(page, "Jump down"));

    EXPECT_EQ(owner.linkClicks.last().second, "#end");
    EXPECT_GT(page->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(page->viewport()->rect().contains(textPoint(page, "The end here")));
    EXPECT_EQ(owner.streamRequests.size(), requests);
}

TEST_F(FrameViewerTest, MissingPictureShowsTheMarkAndTheRestOfThePage)
{
    TFramePage* page =
        loadPlain("<body><p>Before <img src=\"nothing.bmp\" width=40 height=30> after</p></body>");

    // A picture the owner lacks is still requested. The text after it still appears, and the
    // picture keeps the size set by width and height.
    EXPECT_TRUE(owner.imageRequests.contains("nothing.bmp"));
    EXPECT_TRUE(pageText(page).contains("after"));
    const QRect rect = page->PictureRect(0);
    ASSERT_EQ(rect.size(), QSize(40, 30));
    const QImage shot = snapshot(page);
    // Counts strongly red pixels inside the picture's rectangle. More than 10 shows that the mark
    // is drawn there, whatever its exact shape.
    int red = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (shot.pixelColor(x, y).red() > 180 && shot.pixelColor(x, y).green() < 80)
                ++red;
    EXPECT_GT(red, 10);
}

TEST_F(FrameViewerTest, TranspMakesTheLowerLeftColourSeeThrough)
{
    // A red 40x40 picture with a blue 10x10 middle. The corners are red, so a see-through corner
    // colour reveals the green page background.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    for (int y = 15; y < 25; ++y)
        for (int x = 15; x < 25; ++x)
            picture.setPixelColor(x, y, QColor(0, 0, 255));
    owner.pictures["dot.bmp"] = bmpBytes(picture);
    // Pictures 0 and 1 carry transp and trans_p, and both are expected to be see-through. Picture
    // 2 has neither attribute and stays opaque.
    TFramePage* page = loadPlain("<body bgcolor=00ff00><img src=\"dot.bmp\" transp> "
                                 "<img src=\"dot.bmp\" trans_p> <img src=\"dot.bmp\"></body>");

    const QImage shot = snapshot(page);
    for (int i = 0; i < 3; ++i) {
        const QRect rect = page->PictureRect(i);
        ASSERT_EQ(rect.size(), QSize(40, 40)) << i;
        // (2,2) lies in the red border area of the picture, not in the blue middle.
        const QColor corner = shot.pixelColor(rect.topLeft() + QPoint(2, 2));
        EXPECT_EQ(corner, i < 2 ? QColor(0, 255, 0) : QColor(255, 0, 0)) << i;
        // The blue middle is not the corner colour, so it shows in all three pictures.
        EXPECT_EQ(shot.pixelColor(rect.center()), QColor(0, 0, 255)) << i;
    }
}

TEST_F(FrameViewerTest, EveryLoadAsksForEachPictureAgain)
{
    owner.pictures["dot.bmp"] = solidBmp(10, 10, Qt::black);
    owner.pages["pics.htm"] = "<body><img src=\"dot.bmp\"><img src=\"dot.bmp\"></body>";
    viewer->LoadFromDocument("pics.htm");
    QCoreApplication::processEvents();
    viewer->LoadFromDocument("pics.htm");
    QCoreApplication::processEvents();
    // Two pictures per page times two loads gives 4 requests, which shows nothing is reused
    // between pictures or between loads.
    EXPECT_EQ(owner.imageRequests.count("dot.bmp"), 4);
}

TEST_F(FrameViewerTest, PictureSizeAndBorderAttributesAreHonoured)
{
    owner.pictures["dot.bmp"] = solidBmp(10, 20, QColor(10, 200, 30));
    TFramePage* page =
        loadPlain("<body><img src=\"dot.bmp\" width=50> <img src=\"dot.bmp\" border=3></body>");

    // Only the width is given, so the height scales to keep the 10:20 ratio: 50 wide becomes 100
    // tall.
    EXPECT_EQ(page->PictureRect(0).size(), QSize(50, 100));
    const QRect framed = page->PictureRect(1);
    // The border leaves the picture's own rectangle at 10x20. The 3-pixel border is painted
    // outside it, so the pixel 2 out from its corner is border black.
    EXPECT_EQ(framed.size(), QSize(10, 20));
    const QImage shot = snapshot(page);
    EXPECT_EQ(shot.pixelColor(framed.topLeft() - QPoint(2, 2)), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(framed.center()), QColor(10, 200, 30));
}

TEST_F(FrameViewerTest, ImageClickReportsPictureCoordinatesButtonAndModifiers)
{
    // A colour used nowhere else on the page, so findColour finds the picture's corner on screen.
    const QColor unique(12, 34, 56);
    owner.pictures["kbd.bmp"] = solidBmp(421, 100, unique);
    TFramePage* page =
        loadPlain("<body><p>Some words first</p><center><img src=\"kbd.bmp\"></center></body>");

    const QPoint origin = findColour(snapshot(page), unique);
    ASSERT_GE(origin.x(), 0);
    // The click offsets from that corner, (50,30) and (200,80), come back as picture coordinates.
    // The click at (2,2) is outside the picture and gives no image report, which is why exactly
    // two are expected.
    clickAt(page->viewport(), origin + QPoint(50, 30), Qt::LeftButton, Qt::ShiftModifier);
    clickAt(page->viewport(), origin + QPoint(200, 80), Qt::RightButton);
    clickAt(page->viewport(), QPoint(2, 2));

    ASSERT_EQ(owner.imageClicks.size(), 2);
    EXPECT_EQ(owner.imageClicks[0].source, "kbd.bmp");
    EXPECT_EQ(owner.imageClicks[0].x, 50);
    EXPECT_EQ(owner.imageClicks[0].y, 30);
    EXPECT_EQ(owner.imageClicks[0].button, Qt::LeftButton);
    EXPECT_EQ(owner.imageClicks[0].modifiers, Qt::ShiftModifier);
    EXPECT_EQ(owner.imageClicks[1].x, 200);
    EXPECT_EQ(owner.imageClicks[1].y, 80);
    EXPECT_EQ(owner.imageClicks[1].button, Qt::RightButton);
}

TEST_F(FrameViewerTest, SelectReportsTheChosenIndexAndItsOnclick)
{
    // The first option has value "g", the second has "b", and the third has none. selected on the
    // first option starts the box at index 0.
    TFramePage* page = loadPlain("<body>Instrument: <select name=\"inst\" onclick=\"^SetInstrument\">"
                                 "<option value=\"g\" selected>Guitar<option value=\"b\">Bass</option>"
                                 "<option>Mandolin</option></select></body>");
    ASSERT_EQ(page->Controls().size(), 1);
    auto* box = qobject_cast<QComboBox*>(page->Controls()[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), "Mandolin");
    EXPECT_EQ(box->currentIndex(), 0);

    box->setFocus();
    // Key Down on the focused box moves it to index 1. That gives one report carrying the item
    // index, the option's value, and the select's onclick and name.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &down);

    ASSERT_EQ(owner.objectClicks.size(), 1);
    EXPECT_EQ(owner.objectClicks[0].control, box);
    EXPECT_EQ(owner.objectClicks[0].itemIndex, 1);
    EXPECT_EQ(owner.objectClicks[0].value, "b");
    EXPECT_EQ(owner.objectClicks[0].onclick, "^SetInstrument");
    EXPECT_EQ(owner.objectClicks[0].name, "inst");
}

TEST_F(FrameViewerTest, ButtonClickReportsItsOnclick)
{
    TFramePage* page =
        loadPlain("<body><p>Ready? <input type=button value=\"Start\" onclick=\"^Start\"></p></body>");
    ASSERT_EQ(page->Controls().size(), 1);
    auto* button = qobject_cast<QPushButton*>(page->Controls()[0]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Start");

    clickAt(button, button->rect().center());

    ASSERT_EQ(owner.objectClicks.size(), 1);
    EXPECT_EQ(owner.objectClicks[0].control, button);
    // A button has no item, so its report carries itemIndex -1.
    EXPECT_EQ(owner.objectClicks[0].itemIndex, -1);
    EXPECT_EQ(owner.objectClicks[0].onclick, "^Start");
}

TEST_F(FrameViewerTest, ControlsKeepTheirPlaceWhenThePageScrollsOrReflows)
{
    // Forty repeats of the phrase wrap over several lines before the marker word. Sixty paragraphs
    // afterwards make the page scrollable.
    QByteArray html = "<body>";
    for (int i = 0; i < 40; ++i)
        html += "words to wrap around ";
    html += "mark<input type=button value=\"Go\" onclick=\"^Go\">";
    for (int i = 0; i < 60; ++i)
        html += "<p>Filler " + QByteArray::number(i) + "</p>";
    html += "</body>";
    TFramePage* page = loadPlain(html);
    QWidget* button = page->Controls().value(0);
    ASSERT_NE(button, nullptr);

    // The control stands where the layout put its placeholder, right after the word in front of it.
    auto expectAfterMark = [&](const char* when) {
        QCoreApplication::processEvents();
        const QTextCursor found = page->document()->find("mark");
        QTextCursor atControl(page->document());
        atControl.setPosition(found.selectionEnd());
        // Steps past the one document character that holds the control's place after "mark".
        atControl.movePosition(QTextCursor::NextCharacter);
        const QRect caret = page->cursorRect(atControl); // just right of the control
        // Allows 2 pixels of difference between the control's right edge and the caret. The
        // vertical checks require the control to span the middle of the caret's line.
        EXPECT_NEAR(button->geometry().right() + 1, caret.x(), 2) << when;
        EXPECT_LE(button->y(), caret.center().y()) << when;
        EXPECT_GE(button->geometry().bottom(), caret.center().y()) << when;
        EXPECT_TRUE(button->isVisible()) << when;
    };
    expectAfterMark("at first");
    const int firstY = button->y();

    page->verticalScrollBar()->setValue(40);
    expectAfterMark("scrolled");
    // Scrolling by 40 must move the control up by exactly 40, so it follows the text rather than
    // staying fixed in the viewport.
    EXPECT_EQ(button->y(), firstY - 40);

    page->verticalScrollBar()->setValue(0);
    // The narrower viewer rewraps the leading text onto more lines, which pushes the marker and
    // the control lower.
    viewer->resize(400, 500);
    expectAfterMark("narrower");
    EXPECT_GT(button->y(), firstY);
}

TEST_F(FrameViewerTest, OwnerMayReloadTheViewerFromInsideAClickReport)
{
    // The client page holds one button. onReport reloads the whole frameset from inside every link
    // or control report.
    owner.pages["_default.htm"] = "<body><input type=button value=Reload onclick=\"!\"></body>";
    owner.onReport = [this] { viewer->LoadFromDocument("default.htm"); };
    viewer->LoadFromDocument("default.htm");
    TFramePage* bar = viewer->FrameByName("bar");

    // The clicked link's frame is gone by the time the report returns: nothing more is loaded into it.
    clickAt(bar->viewport(), textPoint(bar, "Next"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(owner.streamRequests.contains("page2.htm"));
    // After the reload a fresh client frame exists again, holding its one button.
    EXPECT_EQ(viewer->FrameByName("client")->Controls().size(), 1);

    // The pressed button is destroyed by the reload it causes.
    QWidget* button = viewer->FrameByName("client")->Controls().value(0);
    ASSERT_NE(button, nullptr);
    clickAt(button, button->rect().center());
    QCoreApplication::processEvents();
    // The click is reported once. The rebuilt client frame again holds exactly one control.
    EXPECT_EQ(owner.objectClicks.size(), 1);
    EXPECT_EQ(viewer->FrameByName("client")->Controls().size(), 1);
}

TEST_F(FrameViewerTest, TopTargetReplacesTheWholeFrameset)
{
    // target=_top replaces the frameset with a plain page. MainPage becomes non-null and the named
    // frames go away.
    owner.pages["_nav.htm"] = "<body><a href=\"welcome.htm\" target=_top>Leave</a></body>";
    owner.pages["welcome.htm"] = "<body>Welcome words</body>";
    viewer->LoadFromDocument("default.htm");
    TFramePage* bar = viewer->FrameByName("bar");
    clickAt(bar->viewport(), textPoint(bar, "Leave"));
    QCoreApplication::processEvents();
    ASSERT_NE(viewer->MainPage(), nullptr);
    EXPECT_EQ(viewer->FrameByName("client"), nullptr);
    EXPECT_TRUE(pageText(viewer->MainPage()).contains("Welcome words"));
}

TEST_F(FrameViewerTest, KeysAndMovesReachTheOwnerWhichMayConsumeKeys)
{
    QByteArray html = "<body>";
    for (int i = 0; i < 80; ++i)
        html += "<p>Line " + QByteArray::number(i) + "</p>";
    TFramePage* page = loadPlain(html + "</body>");
    // The owner zeroes PageDown in KeyDown, which keeps the page from scrolling on it.
    owner.consumedKeys = {Qt::Key_PageDown};

    QKeyEvent consumed(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &consumed);
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);

    owner.consumedKeys.clear();
    QKeyEvent passed(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &passed);
    EXPECT_GT(page->verticalScrollBar()->value(), 0);
    // Both presses reach the owner, whether consumed or not.
    EXPECT_EQ(owner.keys, QList<int>({Qt::Key_PageDown, Qt::Key_PageDown}));
}

TEST_F(FrameViewerTest, DefaultBackgroundAndPageColours)
{
    // The default background shows on a page without bgcolor.
    viewer->SetDefBackground(QColor(255, 255, 200));
    TFramePage* page = loadPlain("<body><p>Plain</p></body>");
    EXPECT_EQ(snapshot(page).pixelColor(3, 3), QColor(255, 255, 200));

    // A page's own bgcolor overrides the default and fills down to the bottom of the viewport, not
    // only behind the text.
    page = loadPlain("<body bgcolor=eeeeee><p>Grey</p></body>");
    EXPECT_EQ(snapshot(page).pixelColor(3, 3), QColor(0xee, 0xee, 0xee));
    EXPECT_EQ(snapshot(page).pixelColor(3, page->viewport()->height() - 3), QColor(0xee, 0xee, 0xee));
}

TEST_F(FrameViewerTest, PagesUseTheDefaultFontAndAllowNoSelection)
{
    TFramePage* page = loadPlain("<body><p>Text</p></body>");
    // Arial 11; where Arial is missing, the same stand-in the system gives any Arial text,
    // not a generic fallback.
    const QFont font = page->document()->defaultFont();
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pointSize(), 11);
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(QFont("Arial")).family());
    EXPECT_EQ(viewer->DefFixedFamily(), "Courier New");
    // Pages allow no mouse selection and draw no frame around themselves.
    EXPECT_FALSE(page->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(page->frameShape(), QFrame::NoFrame);
}

} // namespace
