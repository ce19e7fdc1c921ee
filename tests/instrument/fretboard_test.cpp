/*
 * Renders TVGuitar boards through the shared Board fixture and checks exact pixels against the
 * fixture's colours. The board tests cover where fret lines, nut, inlays, strings, shadows and
 * fretless bars land, plus the side-dot and fret-number strips. The mark tests set, replace and
 * erase marks and the red area frame, then compare the screen with a copy taken before, so every
 * erase must restore the board pixel for pixel. Probe points mostly come from Geometry().FretX,
 * StringY and place(), so they follow the layout. A few pinned numbers hold the default 889 by 157
 * board.
 */
#include "fretboardfixture.h"

#include "instrument/markcolours.h"
#include "instrument/noteglyph.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace fretboard_test;

namespace {

// Scans the rectangle inclusively, row by row, and stops at the first pixel equal to colour. An
// empty rectangle gives false. Callers pass rectangles inside the 889 by 157 board.
bool hasColour(const QImage& image, QRgb colour, QRect within)
{
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

TEST(TVGuitarBoard, FretLinesLieWhereTheScalePutsThem)
{
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "headstock right" : "headstock left");
        Board b;
        b.guitar.SetFlag(GuitarModel::flHeadstockRight, right);
        const QImage img = b.render();
        const int y = betweenStrings(b.guitar);
        // Mirroring reflects every x across the width: 889 - 15 = 874 for the nut, 889 - 661 = 228
        // for fret 12.
        const int nut = right ? 874 : 15;
        const int far = right ? 15 : 874;
        const int twelve = right ? 228 : 661;
        EXPECT_EQ(img.pixel(nut, y), NutColour.rgb());
        // Along the row a fret line reads, left to right: background at -5, bright edge at -4,
        // body at the line, darker edge at +1, and background again by +3.
        for (int line : {twelve, far}) {
            EXPECT_EQ(img.pixel(line, y), Silver) << line;
            EXPECT_EQ(img.pixel(line + 1, y), Wire) << line;       // darker edge
            EXPECT_EQ(img.pixel(line - 4, y), 0xFFFFFFFF) << line; // bright edge
            EXPECT_EQ(img.pixel(line - 5, y), 0xFF000000) << line; // background beside it
            EXPECT_EQ(img.pixel(line + 3, y), 0xFF000000) << line;
        }
    }
}

TEST(TVGuitarBoard, InlaysAreSingleOrDoubleAtTwelveAndTwentyFour)
{
    Board b;
    b.guitar.SetValue(GuitarModel::viFretMax, 24);
    const QImage img = b.render();
    const auto& x = b.guitar.Geometry().FretX;
    // The board's vertical middle; the double dots sit one string gap above and below it.
    const int cy = 157 / 2;
    const int gap = b.guitar.Geometry().StringY[2] - b.guitar.Geometry().StringY[1];
    // Middle of fret f's cell, halfway between FretX[f - 1] and FretX[f].
    auto middle = [&x](int f) {
        const auto at = [&x](int i) { return x[static_cast<size_t>(i)]; };
        return at(f - 1) + (at(f) - at(f - 1)) / 2;
    };
    for (int f : {12, 24}) {
        EXPECT_EQ(img.pixel(middle(f), cy - gap), InlayYellow) << f;
        EXPECT_EQ(img.pixel(middle(f), cy + gap), InlayYellow) << f;
        EXPECT_NE(img.pixel(middle(f), cy), InlayYellow) << f;
    }
    for (int f : {3, 5, 7, 9, 15, 17, 19, 21}) {
        EXPECT_EQ(img.pixel(middle(f), cy), InlayYellow) << f;
        EXPECT_NE(img.pixel(middle(f), cy - gap), InlayYellow) << f;
    }
    // Fret 4 has no inlay.
    EXPECT_NE(img.pixel(middle(4), cy), InlayYellow);
}

TEST(TVGuitarBoard, FretlessBoardsShowBarsOnTheLinesUnlessFiled)
{
    Board b;
    b.guitar.SetFretless(true);
    QImage img = b.render();
    const auto& x = b.guitar.Geometry().FretX;
    const int cy = 157 / 2;
    const int middle5 = x[4] + (x[5] - x[4]) / 2;
    // A fretless board puts its marker as a bar on the line itself, not in the cell.
    EXPECT_EQ(img.pixel(x[5], cy), InlayYellow);
    EXPECT_NE(img.pixel(middle5, cy), InlayYellow);
    EXPECT_FALSE(hasColour(img, 0xFFFFFFFF, QRect(x[5] - 6, 0, 12, 157))); // no wire

    // With SetFiled the dot returns to the cell's middle, and the line shows silver where the wire
    // was.
    b.guitar.SetFiled(true);
    img = b.render();
    EXPECT_EQ(img.pixel(middle5, cy), InlayYellow);
    EXPECT_EQ(img.pixel(x[5], 3), Silver); // a silver line where the fret was
}

TEST(TVGuitarBoard, NoNutWhenTheBoardStartsAtFretFive)
{
    Board b;
    EXPECT_TRUE(hasColour(b.render(), NutColour.rgb(), QRect(0, 0, 889, 157)));
    // Starting at fret 5 the nut is not drawn at all.
    b.guitar.SetValue(GuitarModel::viFretMin, 5);
    const QImage img = b.render();
    EXPECT_FALSE(hasColour(img, NutColour.rgb(), QRect(0, 0, 889, 157)));
    EXPECT_EQ(img.pixel(16, betweenStrings(b.guitar)), Wire); // fret 5 stands where the nut was
}

TEST(TVGuitarBoard, StringsCrossTheBoardAndTheWoodFillsIt)
{
    Board b;
    QImage wood(64, 32, QImage::Format_RGB32);
    wood.fill(QColor(0x70, 0x40, 0x20));
    b.guitar.SetWoodPicture(wood);
    const QImage img = b.render();
    const int middle = (b.guitar.Geometry().FretX[2] + b.guitar.Geometry().FretX[3]) / 2;
    // Row 30 lies off every string, so it shows the wood colour unchanged.
    EXPECT_EQ(img.pixel(middle, 30), qRgb(0x70, 0x40, 0x20));
    // String 1 is the thin plain row in the fret colour; string 6 a wound one.
    EXPECT_EQ(img.pixel(middle, b.guitar.Geometry().StringY[1]), Silver);
    // The wound sixth string is a grey (red equals green) lighter than the wood's 0x70 red and
    // unlike the wood.
    const QRgb wound = img.pixel(middle, b.guitar.Geometry().StringY[6]);
    EXPECT_EQ(qRed(wound), qGreen(wound));
    EXPECT_GT(qRed(wound), 0x70);
    EXPECT_NE(wound, img.pixel(middle, 30));
}

TEST(TVGuitarBoard, StringShadowsDarkenTheWoodUnderTheStrings)
{
    QImage wood(64, 32, QImage::Format_RGB32);
    wood.fill(QColor(0x80, 0x60, 0x40));
    Board plain;
    plain.guitar.SetWoodPicture(wood);
    Board shaded;
    shaded.guitar.SetWoodPicture(wood);
    shaded.guitar.SetFlag(GuitarModel::flStringShadows, true);
    const QImage a = plain.render();
    const QImage b = shaded.render();
    const int x = (plain.guitar.Geometry().FretX[2] + plain.guitar.Geometry().FretX[3]) / 2;
    const int y = plain.guitar.Geometry().StringY[1]; // thickness 1: darkest row at y + 3
    // The shadow falls below the string only and fades: 15 at y + 3, 6 at y + 5, and y - 3 is
    // untouched.
    EXPECT_EQ(b.pixel(x, y + 3), Darkened(a.pixel(x, y + 3), 15));
    EXPECT_EQ(b.pixel(x, y + 5), Darkened(a.pixel(x, y + 5), 6));
    EXPECT_EQ(b.pixel(x, y - 3), a.pixel(x, y - 3));
}

TEST(TVGuitarBoard, MandolinCoursesAreDoubled)
{
    Board b;
    b.guitar.SetMandolin(true);
    const QImage img = b.render();
    const int middle = (b.guitar.Geometry().FretX[2] + b.guitar.Geometry().FretX[3]) / 2;
    const int y = b.guitar.Geometry().StringY[1]; // "Steel 1": one row
    // A course is two rows straddling the single string's row, at y - 2 and y + 3, with background
    // between them.
    EXPECT_EQ(img.pixel(middle, y - 2), Silver);
    EXPECT_EQ(img.pixel(middle, y + 3), Silver);
    EXPECT_EQ(img.pixel(middle, y), 0xFF000000);
}

TEST(TVGuitarBoard, PaintEventShowsTheRenderedScreen)
{
    Board b;
    b.guitar.SetMarkAt(3, 5, 13);
    // grab() runs the widget's paint, so the shown picture must be the rendered screen including
    // the mark.
    const QImage shown = b.guitar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, b.guitar.Screen());
}

TEST(TVGuitarBoard, SideDotsAndFretNumbersStrips)
{
    Board b;
    b.render();
    QImage strip(889, 5, QImage::Format_RGB32);
    QPainter p(&strip);
    // The side-dot strip is painted straight into a separate 889 by 5 image.
    b.guitar.PaintSideDots(p, 889, 5);
    p.end();
    const auto& x = b.guitar.Geometry().FretX;
    const int middle3 = x[2] + (x[3] - x[2]) / 2;
    const int middle12 = x[11] + (x[12] - x[11]) / 2;
    // At fret 3 the dark falls just right of the middle and the pale tone 4 to the right. At fret
    // 12 the dark falls 3 left and 2 right with the pale tone in the middle.
    EXPECT_EQ(strip.pixel(middle3 + 1, 2), qRgb(0, 0, 0));
    EXPECT_EQ(strip.pixel(middle3 + 4, 2), qRgb(0xF0, 0xF0, 0xE0));
    EXPECT_EQ(strip.pixel(middle12 - 3, 2), qRgb(0, 0, 0));
    EXPECT_EQ(strip.pixel(middle12 + 2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(strip.pixel(middle12, 2), qRgb(0xF0, 0xF0, 0xE0));

    QImage numbers(889, 10, QImage::Format_RGB32);
    numbers.fill(Qt::white);
    p.begin(&numbers);
    b.guitar.PaintFretNumbers(p);
    p.end();
    // Ink is any pixel with red below 128 in columns [from, to) on the white strip.
    auto hasInk = [&numbers](int from, int to) {
        for (int y = 0; y < numbers.height(); ++y)
            for (int column = from; column < to; ++column)
                if (qRed(numbers.pixel(column, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasInk(x[0], x[1]));
    EXPECT_TRUE(hasInk(x[18], x[19]));
    // No fret number is painted more than 2 pixels past line FretX[19].
    EXPECT_FALSE(hasInk(x[19] + 2, 889));
}

// ---------------------------------------------------------------- marks

TEST(TVGuitarMarks, EveryKindOfMarkIsErasedToTheExactBoard)
{
    // Mark codes drawn both as the control's text and through OnPaintDot with the fixture's glyph
    // sheets.
    const int codes[] = {1,  4,  5,  6,  13, 19, 20,  21,  22,  23,  24,  25,
                         26, 27, 28, 45, 52, 70, 100, 118, 130, 150, 215, 240};
    for (bool glyphs : {false, true}) {
        for (int code : codes) {
            SCOPED_TRACE(testing::Message() << "code " << code << (glyphs ? " glyphs" : " text"));
            Board b;
            if (glyphs) {
                const QImage sheet = glyphSheet(false);
                const QImage outline = glyphSheet(true);
                // The lambda holds its own copies of the sheets, so they live as long as the
                // handler.
                b.guitar.OnPaintDot = [sheet, outline](QPainter& p, int mark, int x, int y, TRect& used) {
                    used = DrawNoteGlyph(p, mark, gnEnglish, x, y, sheet, outline);
                };
            }
            // Frets 3 to 7 with the area shown put string 2 fret 3 on the frame's edge.
            b.guitar.SetOption(GuitarModel::opFromFret, 3);
            b.guitar.SetOption(GuitarModel::opToFret, 7);
            b.guitar.SetFlag(GuitarModel::flShowArea, true);
            const QImage before = b.render().copy();
            // On the frame's edge and on the open string beside the nut.
            b.guitar.SetMarkAt(2, 3, code);
            b.guitar.SetMarkAt(6, 0, code);
            // Code 19 is the one code allowed to leave the screen unchanged.
            if (code != 19) {
                EXPECT_NE(b.guitar.Screen(), before);
            }
            b.guitar.SetMarkAt(2, 3, 0);
            b.guitar.SetMarkAt(6, 0, 0);
            // Erasing must give back the exact board, frame included.
            EXPECT_EQ(b.guitar.Screen(), before);
        }
    }
}

TEST(TVGuitarMarks, MarksAreDrawnWithoutRepaintingTheBoard)
{
    Board b;
    b.render();
    // The cache key stays the same only if the board picture is not replaced, so marking must draw
    // onto the screen alone.
    const qint64 board = b.guitar.BoardPicture().cacheKey();
    b.guitar.SetMarkAt(3, 5, 13);
    const PositionRecord& p = b.place(3, 5);
    EXPECT_EQ(b.guitar.Screen().pixel(p.dotX, p.dotY), MarkColour(13));
    EXPECT_EQ(b.guitar.BoardPicture().cacheKey(), board);
    EXPECT_EQ(b.guitar.MarkAt(3, 5), 13);
    // A full paint (size change) keeps and redraws the mark.
    b.guitar.resize(700, 140);
    const QImage img = b.render();
    EXPECT_EQ(img.pixel(b.place(3, 5).dotX, b.place(3, 5).dotY), MarkColour(13));
}

TEST(TVGuitarMarks, ANewMarkOverAnotherErasesTheOldOneFirst)
{
    Board direct;
    direct.render();
    direct.guitar.SetMarkAt(4, 7, 52);
    Board over;
    over.render();
    over.guitar.SetMarkAt(4, 7, 13);
    over.guitar.SetMarkAt(4, 7, 52);
    // Replacing a mark must look exactly like drawing the new one on a bare place.
    EXPECT_EQ(over.guitar.Screen(), direct.guitar.Screen());
}

TEST(TVGuitarMarks, ErasingAMarkKeepsTheNeighbourItOverlapped)
{
    // Wide dots on the narrow cells of high frets overlap their neighbours.
    auto board = [] {
        auto b = std::make_unique<Board>();
        b->guitar.SetValue(GuitarModel::viFretMax, 24);
        b->guitar.SetValue(GuitarModel::viDotSize, 30);
        b->render();
        return b;
    };
    auto alone = board();
    alone->guitar.SetMarkAt(1, 22, 14);
    auto both = board();
    both->guitar.SetMarkAt(1, 22, 14);
    both->guitar.SetMarkAt(1, 23, 17);
    ASSERT_NE(both->guitar.Screen(), alone->guitar.Screen());
    both->guitar.SetMarkAt(1, 23, 0);
    // Erasing fret 23's dot must redraw the part of fret 22's dot it covered.
    EXPECT_EQ(both->guitar.Screen(), alone->guitar.Screen());
}

TEST(TVGuitarMarks, MarkingANoteMovesItOntoTheBoard)
{
    Board b;
    b.render();
    b.guitar.SetMarkOfNote(28, 13); // E1 is shown as E2, the open sixth string
    EXPECT_EQ(b.guitar.MarkAt(6, 0), 13);
    // MarkOfNote finds the mark under the note it was moved to, 28 + 12 = 40.
    EXPECT_EQ(b.guitar.MarkOfNote(40), 13);

    b.guitar.ClearMarks();
    b.guitar.SetMarkOfNote(64, 14);
    std::set<std::pair<int, int>> marked;
    for (int s = 1; s <= 6; ++s)
        for (int f = 0; f <= 24; ++f)
            if (b.guitar.MarkAt(s, f) != 0)
                marked.insert({s, f});
    // Without AllPositions a note is marked at one place only.
    EXPECT_EQ(marked, (std::set<std::pair<int, int>>{{1, 0}}));

    auto markedPlaces = [&b] {
        std::set<std::pair<int, int>> places;
        for (int s = 1; s <= 6; ++s)
            for (int f = 0; f <= 24; ++f)
                if (b.guitar.MarkAt(s, f) != 0)
                    places.insert({s, f});
        return places;
    };
    b.guitar.AllPositions = true;
    b.guitar.SetMarkOfNote(64, 14);
    // With AllPositions every string that can play 64 is marked. The sixth string would need fret
    // 64 - 40 = 24, which is not on the board.
    EXPECT_EQ(markedPlaces(), (std::set<std::pair<int, int>>{{1, 0}, {2, 5}, {3, 9}, {4, 14}, {5, 19}}));

    b.guitar.ClearMarks();
    // AllPositions is still on. 100 drops by octaves until it fits: 88 is still above 83 (64 + 19
    // frets), 76 fits. 76 is string 1 fret 12 and string 2 fret 17; string 3 would need fret 21.
    b.guitar.SetMarkOfNote(100, 14); // above the board (highest 83): moved down to 76
    EXPECT_EQ(markedPlaces(), (std::set<std::pair<int, int>>{{1, 12}, {2, 17}}));
}

TEST(TVGuitarMarks, ClearMarksRestoresTheBoardAndKeepsTheFrame)
{
    Board b;
    b.guitar.SetOption(GuitarModel::opFromFret, 0);
    b.guitar.SetOption(GuitarModel::opToFret, 5);
    b.guitar.SetOption(GuitarModel::opFromString, 2);
    b.guitar.SetOption(GuitarModel::opToString, 4);
    b.guitar.SetFlag(GuitarModel::flShowArea, true);
    const QImage before = b.render().copy();
    for (int f = 0; f <= 6; ++f)
        b.guitar.SetMarkAt(1 + f % 6, f, 28 + f);
    b.guitar.ClearMarks();
    EXPECT_EQ(b.guitar.Screen(), before);
    EXPECT_EQ(b.guitar.MarkAt(1, 0), 0);
}

TEST(TVGuitarMarks, TheAreaFrameIsRedAndGoesWhenHidden)
{
    Board b;
    const QImage board = b.render().copy();
    b.guitar.SetOption(GuitarModel::opFromFret, 3);
    b.guitar.SetOption(GuitarModel::opToFret, 7);
    b.guitar.SetOption(GuitarModel::opFromString, 2);
    b.guitar.SetOption(GuitarModel::opToString, 6);
    b.guitar.SetFlag(GuitarModel::flShowArea, true);
    // The options alone are followed by UpdateAreaFrame before the frame is read or drawn.
    b.guitar.UpdateAreaFrame();
    const TRect frame = b.guitar.AreaFrame();
    // The frame sits 7 pixels right of the cells' sides and 2 above their top and bottom.
    EXPECT_EQ(frame.Left, b.place(1, 3).cell.Left + 7);
    EXPECT_EQ(frame.Right, b.place(1, 7).cell.Right + 7);
    EXPECT_EQ(frame.Top, b.place(2, 1).cell.Top - 2);
    EXPECT_EQ(frame.Bottom, b.place(6, 1).cell.Bottom - 2);
    const QImage framed = b.guitar.Screen();
    EXPECT_EQ(framed.pixel((frame.Left + frame.Right) / 2, frame.Top), qRgb(0xFF, 0, 0));
    EXPECT_EQ(framed.pixel(frame.Left, (frame.Top + frame.Bottom) / 2), qRgb(0xFF, 0, 0));
    // Right is probed at Right - 1, the frame's last drawn column.
    EXPECT_EQ(framed.pixel(frame.Right - 1, (frame.Top + frame.Bottom) / 2), qRgb(0xFF, 0, 0));

    b.guitar.SetFlag(GuitarModel::flShowArea, false);
    b.guitar.UpdateAreaFrame();
    // Hiding the frame restores the board as it was before any area was set.
    EXPECT_EQ(b.guitar.Screen(), board);
}

TEST(TVGuitarMarks, AnAreaBeyondTheBoardIsClampedToIt)
{
    Board b;
    // Out-of-range options are clamped when the board renders.
    b.guitar.SetFlag(GuitarModel::flBass, true); // four strings
    b.guitar.SetOption(GuitarModel::opFromString, 0);
    b.guitar.SetOption(GuitarModel::opToString, 6);
    b.guitar.SetOption(GuitarModel::opToFret, 24);
    b.guitar.SetFlag(GuitarModel::flShowArea, true);
    b.render();
    EXPECT_EQ(b.guitar.GetOption(GuitarModel::opFromString), 1);
    EXPECT_EQ(b.guitar.GetOption(GuitarModel::opToString), 4);
    // 24 frets are clamped to 19, the board's last fret.
    EXPECT_EQ(b.guitar.GetOption(GuitarModel::opToFret), 19);
    EXPECT_TRUE(b.guitar.FrameDrawn());
    // The clamped frame still fits within the board's 157-pixel height.
    EXPECT_LE(b.guitar.AreaFrame().Bottom, 157);
}

} // namespace
