/*
 * Renders fretboard map pictures as RGB32 images: a status map of all strings and frets, single
 * fret columns, single string rows, a separator line and the fret-marker ruler. Columns come from
 * a fixed table of x positions whose widths shrink by one pixel per fret. Rows follow the
 * instrument's strings and are flipped when the first string is drawn at the bottom. Cell colours
 * come from the user when one is given, and Draw picks which picture to make from the requested
 * file name.
 */
#include "pages/mappictures.h"

#include "base/textutil.h"
#include "instrument/guitarmodel.h"

#include <algorithm>
#include <cctype>

namespace {

// Column 0 starts at 0 and column 1 at 16, and each later column is one pixel narrower than the
// one before: 16 + 30 = 46, 46 + 29 = 75, 75 + 28 = 103.
constexpr std::array<int, TMapPictures::ColumnCount> ColumnTable = [] {
    std::array<int, TMapPictures::ColumnCount> x{};
    x[0] = 0;
    x[1] = 16;
    for (int i = 2; i < TMapPictures::ColumnCount; ++i)
        x[static_cast<size_t>(i)] = x[static_cast<size_t>(i - 1)] + 32 - i;
    return x;
}();

constexpr std::array<int, 10> MarkedFrets = {3, 5, 7, 9, 12, 15, 17, 19, 21, 24};
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Black = 0x000000;

// Colour values keep red in the low byte, green in the next and blue in the third, the reverse of
// QRgb's order.
QRgb toRgb(uint32_t bgr)
{
    return qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// Fills the pixels left..right-1, top..bottom-1, as far as they lie in the picture.
void fill(QImage& picture, int left, int top, int right, int bottom, uint32_t colour)
{
    // Clipping to the picture lets callers pass ranges that run past its edges.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, picture.width());
    bottom = std::min(bottom, picture.height());
    const QRgb rgb = toRgb(colour);
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = left; x < right; ++x)
            line[x] = rgb;
    }
}

// Lines run from their first pixel up to, not including, the end point.
void verticalLine(QImage& picture, int x, int top, int bottom)
{
    fill(picture, x, top, x + 1, bottom, Black);
}

void horizontalLine(QImage& picture, int y, int left, int right)
{
    fill(picture, left, y, right, y + 1, Black);
}

// A position mark: 2 x 2 pixels, centred on x, its lower row on y.
void mark(QImage& picture, int centreX, int y)
{
    // Covers x from centreX - 1 to centreX and y from y - 1 to y.
    fill(picture, centreX - 1, y - 1, centreX + 1, y + 1, Black);
}

QImage blank(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(toRgb(White));
    return picture;
}

} // namespace

TMapPictures::TMapPictures(const GuitarModel& instrument, const TUser* user)
    : m_instrument(instrument), m_user(user), m_family(TUser::FamilyOf(instrument))
{
}

int TMapPictures::ColumnX(int index)
{
    // Indices outside the table are clamped to its first or last column.
    return ColumnTable[static_cast<size_t>(std::clamp(index, 0, ColumnCount - 1))];
}

bool TMapPictures::IsMarkedFret(int fret)
{
    return std::find(MarkedFrets.begin(), MarkedFrets.end(), fret) != MarkedFrets.end();
}

int TMapPictures::FretCount() const
{
    // The table holds columns up to fret count + 3.
    return std::clamp(m_instrument.GetValue(GuitarModel::viFretMax), 0, ColumnCount - 4);
}

int TMapPictures::RowCount() const
{
    return m_instrument.LastString() - m_instrument.FirstString() + 1;
}

int TMapPictures::RowOfString(int string) const
{
    const int row = m_instrument.RowOf(string);
    // Rows follow the fretboard: with the first string down it is the last row.
    return m_instrument.GetFlag(GuitarModel::flFirstStringDown) ? RowCount() - 1 - row : row;
}

uint32_t TMapPictures::cellColour(int string, int fret, bool sharp) const
{
    if (m_user)
        return m_user->CellColour(string, fret, sharp ? 0 : 1, m_family);
    // Without a user, frets up to TUser::MapLastFret are white and later frets take NoColour.
    return fret > TUser::MapLastFret ? NoColour : White;
}

void TMapPictures::drawRow(QImage& picture, int string, int top, bool sharp) const
{
    const int frets = FretCount();
    const int width = picture.width();
    fill(picture, 0, top, width, top + RowHeight, White);
    // Each cell spans from its column line to one pixel past the next column line and one row past
    // the bottom, overlapping its neighbours; the grid lines drawn afterwards cover that overlap.
    for (int i = 0; i <= frets + 1; ++i)
        fill(picture, ColumnX(i), top, ColumnX(i + 1) + 1, top + RowHeight + 1, cellColour(string, i, sharp));
    // Lines run up to column frets + 3, which the clamp in FretCount keeps inside the table.
    for (int i = 0; i <= frets + 3; ++i)
        verticalLine(picture, ColumnX(i), top, top + RowHeight);
    horizontalLine(picture, top + RowHeight - 1, 0, width);
    // Each row draws its own bottom line; only the first string's row also gets a line along its
    // top.
    if (string == m_instrument.FirstString())
        horizontalLine(picture, top, 0, width);
    // A second line two pixels left of column 1 doubles the nut.
    verticalLine(picture, ColumnX(1) - 2, top, top + RowHeight);
}

void TMapPictures::drawMarks(QImage& picture, int width) const
{
    // Marks sit in the bottom strip, five pixels above the picture's lower edge; frets 12 and 24
    // get a pair, two pixels above and below that, and other marked frets get one.
    const int base = picture.height() - 5;
    for (int fret : MarkedFrets) {
        // Each mark is centred in its fret's column, so fret 3 gets 75 + (103 - 75) / 2 = 89;
        // marks at or past the right edge are left out.
        const int centre = ColumnX(fret) + (ColumnX(fret + 1) - ColumnX(fret)) / 2;
        if (centre >= width)
            continue;
        if (fret == 12 || fret == 24) {
            mark(picture, centre, base + 2);
            mark(picture, centre, base - 2);
        } else {
            mark(picture, centre, base);
        }
    }
}

QImage TMapPictures::StatusMap(bool sharp) const
{
    const int rows = RowCount();
    // The width ends at the column after fret count + 1, so the open column and every fret fit;
    // the mark strip is added below the rows.
    QImage picture = blank(ColumnX(FretCount() + 2), rows * RowHeight + MarkStripHeight);
    for (int string = m_instrument.FirstString(); string <= m_instrument.LastString(); ++string)
        drawRow(picture, string, RowOfString(string) * RowHeight, sharp);
    drawMarks(picture, picture.width());
    return picture;
}

QImage TMapPictures::FretColumn(int fret, bool narrow, bool sharp, bool colourless) const
{
    if (fret < 0 || fret + 1 >= ColumnCount)
        return {};
    // The width of the fret's own column, halved when narrow.
    int width = ColumnX(fret + 1) - ColumnX(fret);
    if (narrow)
        width /= 2;
    const int rows = RowCount();
    const int mapHeight = rows * RowHeight;
    QImage picture = blank(width, mapHeight + MarkStripHeight);

    verticalLine(picture, 0, 0, mapHeight);
    if (fret == 0)
        verticalLine(picture, width - 3, 0, mapHeight);
    for (int row = 0; row <= rows; ++row)
        horizontalLine(picture, row * RowHeight, 0, width);
    for (int string = m_instrument.FirstString(); string <= m_instrument.LastString(); ++string) {
        const int top = RowOfString(string) * RowHeight;
        const uint32_t colour = colourless ? NoColour : cellColour(string, fret, sharp);
        // The cell between its grid lines: the next column's line and the next row's top line follow.
        fill(picture, 1, top + 1, width, top + RowHeight, colour);
    }
    // Drawn after the cells are filled, so the fill does not cover this nut line.
    if (fret == 0)
        verticalLine(picture, width - 2, 0, mapHeight);

    if (IsMarkedFret(fret)) {
        const int bottom = picture.height();
        if (fret == 12 || fret == 24) {
            mark(picture, width / 2, bottom - 3);
            mark(picture, width / 2, bottom - 7);
        } else {
            mark(picture, width / 2, bottom - 5);
        }
    }
    return picture;
}

QImage TMapPictures::Separator() const
{
    // The height depends only on whether the instrument is a bass (4 rows, otherwise 6), not on
    // its actual string count.
    const int rows = m_instrument.IsBass() ? 4 : 6;
    QImage picture = blank(1, rows * RowHeight + MarkStripHeight);
    verticalLine(picture, 0, 0, rows * RowHeight + 1);
    return picture;
}

QImage TMapPictures::StringRow(int string, bool sharp) const
{
    QImage picture = blank(ColumnX(FretCount() + 2), RowHeight);
    drawRow(picture, string, 0, sharp);
    return picture;
}

QImage TMapPictures::Ruler() const
{
    QImage picture = blank(ColumnX(FretCount() + 2), MarkStripHeight);
    drawMarks(picture, picture.width());
    return picture;
}

bool TMapPictures::Draw(const std::string& name, QImage& picture) const
{
    const std::string text = UpperCase(name);
    const bool sharp = text.find('#') != std::string::npos;
    picture = QImage();
    // Names are matched upper-cased, and a "#" anywhere in the name selects the sharp colouring.
    if (StartsWith(text, "STATUS.BMP")) {
        picture = StatusMap(sharp);
    } else if (StartsWith(text, "FRET_")) {
        // Example: "fret_!7-#.bmp" skips the "!" after "FRET_" and reads fret 7 (at most three
        // digits are taken). It is narrow because of the "!", colourless because of the "-" after
        // the digits, and sharp because of the "#". A name with no digits there returns false.
        size_t at = 5;
        while (at < text.size() && text[at] == '!')
            ++at;
        const size_t digits = at;
        int fret = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - digits < 3)
            fret = fret * 10 + (text[at++] - '0');
        if (at == digits)
            return false;
        const bool narrow = text.find('!') != std::string::npos;
        const bool colourless = text.find('-', at) != std::string::npos;
        picture = FretColumn(fret, narrow, sharp, colourless);
    } else if (StartsWith(text, "VERT_LINE")) {
        picture = Separator();
    } else if (StartsWith(text, "STRING_")) {
        // Only one digit is read, so the string number is taken from 0 to 9.
        if (text.size() < 8 || !std::isdigit(static_cast<unsigned char>(text[7])))
            return false;
        picture = StringRow(text[7] - '0', sharp);
    } else if (StartsWith(text, "DOTLINE.BMP")) {
        picture = Ruler();
    }
    // An unrecognised name leaves the picture null and so returns false, as does the null
    // FretColumn gives for a fret outside the table.
    return !picture.isNull();
}
