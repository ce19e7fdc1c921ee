/*
 * Renders a two-frame page with a coloured navigation bar, a large coloured heading, a table, a
 * select, a button and a bordered picture, then checks pixels in a grab of the viewer. SetUp
 * stores the pages and a generated keyboard picture in the in-memory owner. The test loads the
 * page, grabs it and finds where the client frame's viewport starts. From there it probes the bar
 * colour, the heading's height, the picture's pixels and the combo box that stands in for the
 * select. When an environment variable holds a path, the grab is also saved there.
 */
#include "memoryowner.h"

#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include <QComboBox>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A frameset page as the program shows one: navigation bar, and a client page
// with a big heading, a table, a select and a picture. The test probes the
// painted pixels; with QUILLON_VIEWER_SHOT set it also saves the picture there.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.pages["default.htm"] = "<frameset cols=\"185,*\" border=0 frameborder=0>"
                                     "<frame name=\"bar\" src=\"_nav.htm\">"
                                     "<frame name=\"client\" src=\"_default.htm\" marginwidth=10></frameset>";
        owner.pages["_nav.htm"] = "<body bgcolor=\"#dde4ee\"><font size=2><b>Lessons</b><br>"
                                  "<a href=\"_index.htm\" target=client>Home</a><br>"
                                  "<a href=\"_start1.htm\" target=client>Getting started I</a><br>"
                                  "<a href=\"^print\" target=client>Print current page</a></font></body>";
        owner.pages["_default.htm"] =
            "<body><center><font size=7 color=\"#203080\">C#</font></center>"
            "<table border=1 cellpadding=4 cellspacing=0 bgcolor=eeeeee>"
            "<tr><td><b>String</b></td><td><b>Note</b></td><td><b>Fret</b></td></tr>"
            "<tr><td>1</td><td>E<sup>b</sup></td><td>11</td></tr>"
            "<tr><td>6</td><td>A</td><td>5</td></tr></table>"
            "<p>Instrument: <select name=\"inst\" onclick=\"^SetInstrument\">"
            "<option value=0>Guitar<option value=1 selected>Bass 4 strings<option value=2>Mandolin</select>"
            " <input type=button value=\"Apply\" onclick=\"^Apply\"></p>"
            "<p><img src=\"kbd.bmp\" border=1 align=middle> one octave</p></body>";
        owner.pictures["kbd.bmp"] = keyboardPicture();
        viewer.SetOwner(&owner);
        viewer.resize(760, 520);
        viewer.show();
    }

    // Draws a 421 x 100 picture: vertical lines every 60 pixels from x 0 to 420, and five black
    // rectangles 40 wide and 60 tall. For example, pixel (60, 30) lies in the rectangle spanning x
    // 40 to 79, so it is black. Pixel (20, 80) is below every rectangle and off every line, so it
    // is white.
    static QByteArray keyboardPicture()
    {
        QImage picture(421, 100, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        for (int x = 0; x <= 420; x += 60)
            painter.drawLine(x, 0, x, 99);
        for (int left : {40, 100, 220, 280, 340})
            painter.fillRect(left, 0, 40, 60, Qt::black);
        painter.drawRect(0, 0, 420, 99);
        return bmpBytes(picture);
    }

    MemoryOwner owner;
    TFrameViewer viewer;
};

TEST_F(ScreenshotTest, FramesetPageRendersHeadingTableSelectAndPicture)
{
    viewer.LoadFromDocument("default.htm");
    // Lets pending events run, so the layout and painting are done before the grab.
    QCoreApplication::processEvents();
    const QImage shot = viewer.grab().toImage();
    // The grab is saved only when the variable is set and not empty.
    if (const QByteArray path = qgetenv("QUILLON_VIEWER_SHOT"); !path.isEmpty())
        shot.save(QString::fromLocal8Bit(path));

    TFramePage* client = viewer.FrameByName("client");
    ASSERT_NE(client, nullptr);
    // The client viewport's top-left corner in viewer coordinates. Page positions are shifted by
    // it to find their pixels in the grab.
    const QPoint clientOrigin = client->viewport()->mapTo(&viewer, QPoint(0, 0));
    // The navigation bar's own colour fills its 185 pixels, the client page is white.
    EXPECT_EQ(shot.pixelColor(100, 400), QColor(0xdd, 0xe4, 0xee));
    EXPECT_EQ(shot.pixelColor(clientOrigin + QPoint(5, 400)), QColor(Qt::white));

    // The size 7 heading is 33 points: far taller than body text.
    int headingTop = -1;
    int headingBottom = -1;
    for (int y = clientOrigin.y(); y < clientOrigin.y() + 80; ++y) {
        for (int x = clientOrigin.x(); x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) == QColor(0x20, 0x30, 0x80)) {
                headingTop = headingTop < 0 ? y : headingTop;
                headingBottom = y;
                break;
            }
        }
    }
    // A span of more than 28 rows is how the test tells the size 7 heading from ordinary text.
    EXPECT_GT(headingBottom - headingTop, 28);

    // The picture with its one-pixel frame, and the select over its place.
    const QRect picture = client->PictureRect(0).translated(clientOrigin);
    ASSERT_EQ(picture.size(), QSize(421, 100));
    EXPECT_EQ(shot.pixelColor(picture.topLeft() + QPoint(60, 30)), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(picture.topLeft() + QPoint(20, 80)), QColor(Qt::white));
    // QList::value returns a null pointer when there is no control 0, and the ASSERT catches that
    // case.
    auto* box = qobject_cast<QComboBox*>(client->Controls().value(0));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // The option marked "selected" is the box's current item, not the first option.
    EXPECT_EQ(box->currentText(), "Bass 4 strings");
    // The select's paragraph comes before the picture's, so the box must stand above it.
    EXPECT_LT(box->y(), client->PictureRect(0).top());
}

} // namespace
