/*
 * Builds the fret wire and string pictures a fretboard is drawn from, and darkens colours or
 * single pixels by a percentage. The string picture is a fixed stack of rows: plain grey rows,
 * wound bands shaded from light to dark grey with a repeating ridge pattern, and rows 0 and 3 in
 * the fret colour. SetStringPictureFretColour can later repaint those two rows without rebuilding
 * the rest.
 */
#include "instrument/fretpictures.h"

#include "instrument/fretgeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int FretWireWidth = 6;
constexpr int FretWireHeight = 248;

struct WoundBand {
    int start;
    int rows;
};
constexpr WoundBand WoundBands[] = {{11, 2}, {13, 3}, {16, 4}, {20, 3}, {23, 4},
                                    {27, 5}, {32, 6}, {38, 7}, {46, 8}};
// The darkening of the pixels of a wound string by (row + column) mod 4: the winding's ridges.
constexpr int WindingShade[4] = {0, 7, 11, 5};

// Writes whole 32-bit pixels through the scan line, so the image must be in a 32-bit format such
// as the Format_RGB32 every picture here is made in.
void fillRow(QImage& image, int row, QRgb colour)
{
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    std::fill(line, line + image.width(), colour);
}

int blendChannel(int first, int second, double weight)
{
    return static_cast<int>(std::lround(weight * first + (1.0 - weight) * second));
}

void fillWoundBand(QImage& image, WoundBand band)
{
    for (int i = band.start; i < band.start + band.rows; ++i) {
        // Weight falls from 1 at a band's first row to 1/rows at its last, so each band runs from
        // light to darker grey; for {11, 2}, row 11 gets 0xDD (221) and row 12 gets lround(0.5 *
        // 221 + 0.5 * 136) = 179.
        const double weight = 1.0 - static_cast<double>(i - band.start) / band.rows;
        const int grey = blendChannel(0xDD, 0x88, weight);
        const QRgb base = qRgb(grey, grey, grey);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(i));
        for (int j = 0; j < image.width(); ++j)
            line[j] = Darkened(base, WindingShade[(i + j) % 4]);
    }
}

} // namespace

QRgb Darkened(QRgb colour, int percent)
{
    // For percent 25 a channel of 200 becomes MulDiv(200, 75, 100) = 150; percent 0 keeps the
    // colour.
    const int keep = 100 - percent;
    return qRgb(MulDiv(qRed(colour), keep, 100), MulDiv(qGreen(colour), keep, 100),
                MulDiv(qBlue(colour), keep, 100));
}

void DarkenPixel(QImage& image, int x, int y, int percent)
{
    // Points off the image are ignored, so callers may darken near the edges without clipping
    // first.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    line[x] = Darkened(line[x], percent);
}

QImage BuildFretWirePicture()
{
    QImage wire(FretWireWidth, FretWireHeight, QImage::Format_RGB32);
    wire.fill(QColor(0xC0, 0xC0, 0xC0));
    for (int y = 0; y < FretWireHeight; ++y) {
        wire.setPixel(0, y, qRgb(0xFF, 0xFF, 0xFF));
        wire.setPixel(FretWireWidth - 1, y, qRgb(0x80, 0x80, 0x80));
    }
    return wire;
}

QImage BuildStringPicture(QColor fretColour)
{
    QImage strings(StringPictureWidth, StringPictureHeight, QImage::Format_RGB32);
    strings.fill(Qt::white);
    fillRow(strings, 1, qRgb(0xE7, 0xE7, 0xE7));
    fillRow(strings, 2, qRgb(0xE7, 0xE7, 0xE7));
    fillRow(strings, 4, qRgb(0xF0, 0xF0, 0xF0));
    fillRow(strings, 5, qRgb(0xF0, 0xF0, 0xF0));
    fillRow(strings, 7, qRgb(0xC0, 0xC0, 0xC0));
    fillRow(strings, 8, qRgb(0x80, 0x80, 0x80));
    fillRow(strings, 9, qRgb(0xF7, 0xF7, 0xF7));
    fillRow(strings, 10, qRgb(0xF7, 0xF7, 0xF7));
    for (const WoundBand& band : WoundBands)
        fillWoundBand(strings, band);
    SetStringPictureFretColour(strings, fretColour);
    return strings;
}

void SetStringPictureFretColour(QImage& strings, QColor fretColour)
{
    // Rows 0 and 3 are written, so a picture under four rows high is left unchanged.
    if (strings.height() < 4)
        return;
    fillRow(strings, 0, fretColour.rgb());
    fillRow(strings, 3, fretColour.rgb());
}

QImage BlankNutPicture()
{
    QImage nut(16, 300, QImage::Format_RGB32);
    nut.fill(Qt::white);
    return nut;
}
