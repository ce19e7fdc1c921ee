/*
 * Computes the pixel layout of a fretboard of a given size from a GuitarModel, plus helpers for
 * string looks, inlay dot heights and square dot rectangles. LayoutFretboard runs the model's note
 * layout, then places each string's y and each fret line's x, and then fills every playable
 * place's cell, hit, dot rectangles and dot centre in the model itself. The headstock-right and
 * first-string-down flags mirror the board horizontally and vertically. FretX must be filled
 * before any place is laid out, because each place reads the fret lines around it.
 */
#include "instrument/fretgeometry.h"

#include "instrument/guitarmodel.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int EdgeMargin = 15; // fret lines FretMin and FretMax keep this far from the board's edges
// Bass strings 0 to 5 are nudged by these pixels; the down table is the same shifts mirrored.
constexpr int BassOffsetUp[6] = {-2, -2, -1, 1, 2, 2};
constexpr int BassOffsetDown[6] = {2, 2, 1, -1, -2, -2};

// Indexed by guitar string after clamping to 1..8.
constexpr int GuitarThickness[9] = {0, 1, 1, 2, 2, 3, 4, 4, 4};
constexpr int GuitarRow[9] = {0, 0, 3, 7, 11, 13, 16, 16, 16};
constexpr int BassThickness[8] = {3, 4, 5, 6, 7, 8, 8, 8};
constexpr int BassRow[8] = {20, 23, 27, 32, 38, 46, 46, 46};
// Indexed by a stored custom string type; type 3 is the fallback for a damaged value.
constexpr int TypeThickness[GuitarModel::StringTypeCount] = {2, 2, 2, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8};
constexpr int TypeRow[GuitarModel::StringTypeCount] = {1, 4, 9, 0, 3, 7, 11, 13, 16, 27, 32, 38, 46};

// Scales the FretScale distance from fretMin onto the width between the margins, so fretMin lands
// at 15 and fretMax at width - 15, e.g. 600 on a 615-pixel board.
int fretLineOffset(int fret, int fretMin, int fretMax, int width)
{
    return MulDiv(width - 2 * EdgeMargin,
                  FretScale[static_cast<std::size_t>(fret)] - FretScale[static_cast<std::size_t>(fretMin)],
                  FretScale[static_cast<std::size_t>(fretMax)] -
                      FretScale[static_cast<std::size_t>(fretMin)]) +
           EdgeMargin;
}

// Each string sits in the middle of its own band of Height / n pixels: with Height 120, n 6 and
// row 0, the centre is 10, giving y 9, or 111 when flipped.
void layoutStrings(const GuitarModel& model, FretGeometry& g)
{
    const int n = model.StringCount();
    const bool down = model.GetFlag(GuitarModel::flFirstStringDown);
    const bool bass = model.IsBass();
    for (int s = model.FirstString(); s <= model.LastString(); ++s) {
        const int r = model.RowOf(s);
        const int centre = MulDiv(g.Height, 2 * r + 1, 2 * n);
        int y = down ? g.Height - centre + 1 : centre - 1;
        if (bass)
            y += BassStringOffset(s, down);
        else if (down && s >= 3 && s <= 6)
            y -= 1;
        g.StringY[static_cast<std::size_t>(s)] = y;
    }
}

void layoutFrets(const GuitarModel& model, FretGeometry& g)
{
    const int fretMin = model.GetValue(GuitarModel::viFretMin);
    const int fretMax = EffectiveFretMax(model);
    const bool right = model.GetFlag(GuitarModel::flHeadstockRight);
    // Lines below FretMin are computed too: they lie off the nut-side edge.
    for (int f = 0; f <= 25; ++f) {
        const int offset = fretLineOffset(f, fretMin, fretMax, g.Width);
        g.FretX[static_cast<std::size_t>(f)] = right ? g.Width - offset : offset;
    }
}

// The fret lines run right to left when the headstock is on the right, so the ends are sorted
// first.
TRect normalized(int a, int b, int top, int bottom)
{
    return {std::min(a, b), top, std::max(a, b), bottom};
}

// Places whose index falls outside the position table are skipped.
void layoutPlace(GuitarModel& model, const FretGeometry& g, int string, int fret)
{
    const int index = model.PositionIndex(string, fret);
    if (index < 0 || index >= PositionCount)
        return;
    PositionRecord& place = model.Position(index);
    const bool right = model.GetFlag(GuitarModel::flHeadstockRight);
    const bool down = model.GetFlag(GuitarModel::flFirstStringDown);
    const int fretMin = model.GetValue(GuitarModel::viFretMin);
    const int n = model.StringCount();
    const int r = model.RowOf(string);
    auto x = [&g](int f) { return g.FretX[static_cast<std::size_t>(f)]; };

    int left = 0;
    int rightEdge = 0;
    // With fret lines at 100, 160 and 210, the cell spans 131 to 184 and the dot sits on 160. Fret
    // 0 uses the fretted branch even on a fretless board.
    if (model.Fretless && fret > 0) {
        // The note sits on the line; its cell reaches halfway to both neighbours.
        const int nutSide = x(fret - 1) + (x(fret) - x(fret - 1)) / 2;
        const int bodySide = x(fret) + (x(fret + 1) - x(fret)) / 2;
        const TRect span = normalized(nutSide, bodySide, 0, 0);
        left = span.Left + 1;
        rightEdge = span.Right - 1;
        place.dotX = x(fret);
    } else {
        // The first shown fret has no line on its nut side, so its cell reaches the board edge: 0,
        // or Width when mirrored. A nut side of 0 and a line at 40 put the dot at 20.
        const int nutSide = fret == fretMin ? (right ? g.Width : 0) : x(fret - 1);
        const TRect span = normalized(nutSide, x(fret), 0, 0);
        left = span.Left;
        rightEdge = span.Right;
        place.dotX = nutSide + (x(fret) - nutSide) / 2;
    }

    // Row bands count from the top, or from the bottom when flipped: with Height 120 and six
    // strings, row 0 spans 0 to 20, or 100 to 120.
    int top = MulDiv(g.Height, 2 * r, 2 * n);
    int bottom = MulDiv(g.Height, 2 * r + 2, 2 * n);
    if (down) {
        top = MulDiv(g.Height, 2 * (n - r - 1), 2 * n);
        bottom = MulDiv(g.Height, 2 * (n - r), 2 * n);
    }
    const int bassOffset = model.IsBass() ? BassStringOffset(string, down) : 0;
    place.dotY = top + (bottom - top) / 2 + bassOffset;
    place.cell = {left, top, rightEdge, bottom};
    place.hit = place.cell;
    TRect dot = place.cell;
    dot.Top += bassOffset;
    dot.Bottom += bassOffset;
    // Trims both sides equally until the dot is at most one wider than tall, so a 60 by 20 cell
    // gives a dot 20 wide.
    while (dot.width() > dot.height() + 1) {
        dot.Left += 1;
        dot.Right -= 1;
    }
    place.dot = dot;
}

} // namespace

int BassStringOffset(int string, bool firstStringDown)
{
    if (string < 0 || string > 5)
        return 0;
    return firstStringDown ? BassOffsetDown[string] : BassOffsetUp[string];
}

// With nylon, strings 1 and 2 get one more thickness, and rows shift by 1 for strings 1 and 2 and
// by 2 for string 3.
StringLook GuitarStringLook(int string, bool nylon)
{
    const int s = std::clamp(string, 1, 8);
    StringLook look{GuitarThickness[s], GuitarRow[s]};
    if (nylon) {
        if (s <= 2)
            look.thickness += 1;
        if (s <= 3)
            look.row += s == 3 ? 2 : 1;
    }
    return look;
}

StringLook BassStringLook(int string)
{
    const int s = std::clamp(string, 0, 7);
    return {BassThickness[s], BassRow[s]};
}

StringLook CustomStringLook(int stringType)
{
    // A damaged stored type is drawn as a plain steel string.
    const int t = (stringType >= 0 && stringType < GuitarModel::StringTypeCount) ? stringType : 3;
    return {TypeThickness[t], TypeRow[t]};
}

// Bass takes precedence over custom, and custom over the plain guitar look.
StringLook StringLookOf(const GuitarModel& model, int string)
{
    if (model.IsBass())
        return BassStringLook(string);
    if (model.IsCustom())
        return CustomStringLook(model.StringType(string));
    return GuitarStringLook(string, model.GetFlag(GuitarModel::flNylon));
}

// Fewer than two strings give one dot at the centre even when two are asked for. For six strings
// with a gap of 20 on height 120, two dots sit at 40 and 80. For five strings with a gap of 24,
// they sit at 48 and 84.
std::vector<int> InlayDotYs(int height, int stringGap, int stringCount, bool twoDots)
{
    const int centre = height / 2;
    if (stringCount < 2)
        return {centre};
    if (stringCount % 2 == 0)
        return twoDots ? std::vector<int>{centre - stringGap, centre + stringGap} : std::vector<int>{centre};
    // The middle string runs along the centre: the dots sit half a gap off it.
    const int half = stringGap / 2;
    return twoDots ? std::vector<int>{centre - half, centre + stringGap - half}
                   : std::vector<int>{centre - half};
}

// Each step takes from, or adds to, alternating sides so the square stays centred. Width 7 trimmed
// to 4 loses two from the left and one from the right. A negative size counts as 0.
TRect MakeSquare(TRect rect, int size)
{
    size = std::max(size, 0);
    while (rect.width() > size) {
        if (rect.width() % 2 != 0)
            rect.Left += 1;
        else
            rect.Right -= 1;
    }
    while (rect.height() > size) {
        if (rect.height() % 2 != 0)
            rect.Top += 1;
        else
            rect.Bottom -= 1;
    }
    while (rect.width() < size) {
        if (rect.width() % 2 != 0)
            rect.Left -= 1;
        else
            rect.Right += 1;
    }
    while (rect.height() < size) {
        if (rect.height() % 2 != 0)
            rect.Top -= 1;
        else
            rect.Bottom += 1;
    }
    return rect;
}

// The board always spans at least one fret, even when FretMax is at or below FretMin.
int EffectiveFretMax(const GuitarModel& model)
{
    const int fretMin = model.GetValue(GuitarModel::viFretMin);
    return std::max(model.GetValue(GuitarModel::viFretMax), fretMin + 1);
}

FretGeometry LayoutFretboard(GuitarModel& model, int width, int height)
{
    FretGeometry g;
    g.Width = width;
    g.Height = height;
    // Notes are laid out first, because the clearing below and later drawing read each place's
    // note.
    model.LayoutNotes();
    layoutStrings(model, g);
    layoutFrets(model, g);
    const int fretMin = model.GetValue(GuitarModel::viFretMin);
    for (int index = 0; index < PositionCount; ++index) {
        PositionRecord& place = model.Position(index);
        // Places without a note lose their old rectangles, so nothing from an earlier layout stays
        // hittable.
        if (place.note <= 0) {
            place.cell = place.hit = place.dot = {};
            place.dotX = place.dotY = 0;
        }
    }
    for (int s = model.FirstString(); s <= model.LastString(); ++s)
        for (int f = fretMin; f <= MaxFret; ++f)
            layoutPlace(model, g, s, f);
    // A layout made for a zero or negative size is marked not valid.
    g.Valid = width > 0 && height > 0;
    return g;
}
