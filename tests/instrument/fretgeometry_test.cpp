/*
 * Checks the pixel layout that LayoutFretboard computes for a GuitarModel: fret line x positions,
 * string line y positions, and the cells, hit areas and dots it writes back into the model's place
 * records. It also covers the fretless board and a narrowed fret range. MakeSquare, the
 * string-look functions and InlayDotYs are checked on their own. Tests that read places set the
 * model's flags and values first, then lay out, then read.
 */
#include "instrument/fretgeometry.h"
#include "instrument/guitarmodel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// With the headstock on the left, fret 0 sits 15 pixels in and fret 19 (the default FretMax) sits
// at 874, 15 short of the 889 width. Turning the headstock right mirrors every line about the
// board, so 15 and 874 swap and fret 12 moves from 661 to 889 - 661 = 228.
TEST(FretGeometry, FretLinesFollowTheScaleAndMirrorWithTheHeadstockRight)
{
    struct Case {
        bool headstockRight;
        int line0, line12, line19;
    } cases[] = {{false, 15, 661, 874}, {true, 874, 228, 15}};
    for (const Case& c : cases) {
        GuitarModel g;
        g.SetFlag(GuitarModel::flHeadstockRight, c.headstockRight);
        const FretGeometry geometry = LayoutFretboard(g, 889, 157);
        EXPECT_EQ(geometry.FretX[0], c.line0);
        EXPECT_EQ(geometry.FretX[12], c.line12);
        EXPECT_EQ(geometry.FretX[19], c.line19);
    }
}

// String lines sit at odd twelfths of the height, less one. Putting the first string down mirrors
// them. A six-string bass spreads its outer strings two pixels further out than the guitar's, and
// its dot records move with them.
TEST(FretGeometry, StringLinesOfGuitarAndBass)
{
    GuitarModel g;
    FretGeometry up = LayoutFretboard(g, 889, 157);
    EXPECT_EQ(up.StringY[1], 12);  // MulDiv(157, 1, 12) - 1
    EXPECT_EQ(up.StringY[6], 143); // MulDiv(157, 11, 12) - 1

    g.SetFlag(GuitarModel::flFirstStringDown, true);
    FretGeometry down = LayoutFretboard(g, 889, 157);
    EXPECT_EQ(down.StringY[1], 145);               // 157 - 13 + 1
    EXPECT_EQ(down.StringY[6], 157 - 144 + 1 - 1); // strings 3..6 move up by one

    GuitarModel bass;
    bass.SetFlag(GuitarModel::flBass, true);
    bass.SetOption(GuitarModel::opBassStrings, 6);
    FretGeometry b = LayoutFretboard(bass, 889, 157);
    EXPECT_EQ(b.StringY[0], MulDiv(157, 1, 12) - 1 - 2);
    EXPECT_EQ(b.StringY[5], MulDiv(157, 11, 12) - 1 + 2);
    // The dots follow the strings of a bass.
    EXPECT_EQ(bass.Position(bass.PositionIndex(0, 3)).dot.Top, 0 - 2);
}

TEST(FretGeometry, CellsTileTheBoardAndDotsAreNearlySquare)
{
    GuitarModel g;
    LayoutFretboard(g, 889, 157);
    const PositionRecord& open6 = g.Position(g.PositionIndex(6, 0));
    // The open sixth string reaches from the board edge to the first fret line at 15, and from ten
    // twelfths of the height to the bottom.
    EXPECT_EQ(open6.cell, (TRect{0, MulDiv(157, 10, 12), 15, 157}));
    EXPECT_EQ(open6.hit, open6.cell);
    for (int s = 1; s <= 6; ++s)
        for (int f = 0; f <= 24; ++f) {
            const PositionRecord& p = g.Position(g.PositionIndex(s, f));
            // A dot is at most one pixel wider than it is tall.
            EXPECT_LE(p.dot.width(), p.dot.height() + 1);
            EXPECT_EQ(p.note, g.OpenNote(s) + f);
            // A cell's right edge equals the next cell's left edge, so the cells of a string leave
            // no gap between frets.
            if (f > 0) { // neighbours share their fret line
                EXPECT_EQ(g.Position(g.PositionIndex(s, f - 1)).cell.Right, p.cell.Left);
            }
        }
    // Places beyond FretMax lie beyond the visible board.
    EXPECT_GE(g.Position(g.PositionIndex(1, 20)).cell.Left, 874);
}

// With FretMin 5, the fret 5 line takes fret 0's usual place: 15 from the left, or 874 when
// mirrored. Its cell widens out to the board edge at 0 or 889, and fret 4 gets no place.
TEST(FretGeometry, FirstShownFretReachesFromTheBoardEdge)
{
    for (bool right : {false, true}) {
        GuitarModel g;
        g.SetValue(GuitarModel::viFretMin, 5);
        g.SetFlag(GuitarModel::flHeadstockRight, right);
        const FretGeometry geometry = LayoutFretboard(g, 889, 157);
        const TRect cell = g.Position(g.PositionIndex(1, 5)).cell;
        EXPECT_EQ(geometry.FretX[5], right ? 874 : 15);
        EXPECT_EQ(cell.Left, right ? 874 : 0);
        EXPECT_EQ(cell.Right, right ? 889 : 15);
        EXPECT_EQ(g.Position(g.PositionIndex(1, 4)).note, 0); // below FretMin: no place
    }
}

// On a fretless board a note's dot sits on its own fret line. Its cell runs from the midpoint of
// the gap below plus one to the midpoint of the gap above minus one.
TEST(FretGeometry, FretlessNotesSitOnTheLines)
{
    GuitarModel g;
    g.Fretless = true;
    const FretGeometry geometry = LayoutFretboard(g, 889, 157);
    const PositionRecord& p = g.Position(g.PositionIndex(2, 5));
    EXPECT_EQ(p.dotX, geometry.FretX[5]);
    EXPECT_EQ(p.cell.Left, geometry.FretX[4] + (geometry.FretX[5] - geometry.FretX[4]) / 2 + 1);
    EXPECT_EQ(p.cell.Right, geometry.FretX[5] + (geometry.FretX[6] - geometry.FretX[5]) / 2 - 1);
}

TEST(FretGeometry, EqualFretMinAndMaxStillGiveABoard)
{
    GuitarModel g;
    g.SetValue(GuitarModel::viFretMin, 12);
    g.SetValue(GuitarModel::viFretMax, 12);
    const FretGeometry geometry = LayoutFretboard(g, 400, 100);
    EXPECT_EQ(geometry.FretX[12], 15);
    EXPECT_EQ(geometry.FretX[13], 385);
}

// MakeSquare resizes a rect to the given side around its centre, and Left and Top take the larger
// share of an odd change. Shrinking width 11 to 6 moves Left by 3 and Right by 2. Growing 3 to 6
// moves Left by 2 and Right by 1.
TEST(FretGeometry, MakeSquareMovesOneEdgeAtATime)
{
    struct Case {
        TRect in;
        int size;
        TRect out;
    } cases[] = {
        {{0, 0, 10, 10}, 6, {2, 2, 8, 8}},
        {{0, 0, 11, 9}, 6, {3, 2, 9, 8}},
        {{10, 10, 14, 14}, 8, {8, 8, 16, 16}},
        {{10, 10, 13, 13}, 6, {8, 8, 14, 14}},
    };
    for (const Case& c : cases) {
        const TRect r = MakeSquare(c.in, c.size);
        EXPECT_EQ(r, c.out) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

TEST(FretGeometry, StringLooksByKind)
{
    EXPECT_EQ(GuitarStringLook(1, false).row, 0);
    EXPECT_EQ(GuitarStringLook(1, true).thickness, 2);
    EXPECT_EQ(GuitarStringLook(3, true).row, 9);
    EXPECT_EQ(BassStringLook(5).thickness, 8);
    EXPECT_EQ(CustomStringLook(12).row, 46);
    // Type 99 lies past the custom types that CustomStringLook is checked with.
    EXPECT_EQ(CustomStringLook(99).thickness, 1); // a damaged type draws a plain string
}

} // namespace

// Inlay dots lie between two strings on every instrument, also when an odd
// number of strings puts one along the middle of the board.
TEST(FretGeometry, InlayDotsSitBetweenStringsNeverOnOne)
{
    struct Case {
        const char* name;
        bool bass;
        // Field that selects the instrument: with bass set it is the bass string count, otherwise
        // a non-zero value picks a custom instrument with that many strings.
        int strings; // bass strings, or custom strings when not a bass (0: guitar)
    };
    for (const Case& c : {Case{"guitar", false, 0}, Case{"bass 4", true, 4}, Case{"bass 5", true, 5},
                          Case{"bass 6", true, 6}, Case{"custom 3", false, 3}, Case{"custom 5", false, 5},
                          Case{"custom 7", false, 7}, Case{"custom 8", false, 8}}) {
        SCOPED_TRACE(c.name);
        GuitarModel g;
        if (c.bass) {
            g.SetFlag(GuitarModel::flBass, true);
            g.SetOption(GuitarModel::opBassStrings, c.strings);
        } else if (c.strings > 0) {
            g.SetFlag(GuitarModel::flCustom, true);
            g.SetOption(GuitarModel::opCustomStrings, c.strings);
        }
        const FretGeometry geometry = LayoutFretboard(g, 889, 157);
        const int first = g.GetValue(GuitarModel::viStrMin);
        const int last = g.GetValue(GuitarModel::viStrMax);
        // The gap between the first two string lines is used as the spacing for the whole board.
        // Every dot must keep at least a third of it from each string line from viStrMin to
        // viStrMax, and StringY is indexed by string number.
        const int gap = geometry.StringY[2] - geometry.StringY[1];
        for (bool twoDots : {false, true}) {
            // InlayDotYs gets only the height, the gap, the string count and the dot count, not
            // the line positions themselves.
            const std::vector<int> ys = InlayDotYs(157, gap, g.StringCount(), twoDots);
            ASSERT_EQ(ys.size(), twoDots ? 2u : 1u);
            for (int y : ys)
                for (int s = first; s <= last; ++s)
                    EXPECT_GE(std::abs(y - geometry.StringY[static_cast<size_t>(s)]), gap / 3)
                        << "dot at " << y << " on string " << s << (twoDots ? " (two dots)" : "");
        }
    }
}
