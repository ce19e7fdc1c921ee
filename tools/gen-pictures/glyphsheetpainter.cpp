#include "glyphsheetpainter.h"

#include "picturewriter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

const std::array<const char*, GlyphSheetPainter::Columns> LetterRow = {
    "C", "C#", "Db", "D", "D#", "Eb", "E", "F", "F#", "Gb", "G", "G#", "Ab", "A", "A#", "Bb", "B", "H", ""};
const std::array<const char*, GlyphSheetPainter::Columns> SyllableRow = {
    "Do",  "Do#",  "Reb", "Re", "Re#", "Mib", "Mi", "Fa", "Fa#", "Solb",
    "Sol", "Sol#", "Lab", "La", "La#", "Sib", "Si", "Ut", "Ut#"};
// The degree numerals, and in cells no degree uses the C-flat of G-flat
// major: "Cb" (English, German), "Dob" (Italian), "Utb" (French).
const std::array<const char*, GlyphSheetPainter::Columns> DegreeRow = {
    "I", "Cb", "Dob", "II", "Utb", "", "III", "IV", "", "", "V", "", "", "VI", "", "", "VII", "", ""};

bool isDegreeNumeral(const QString& label)
{
    return !label.isEmpty() && label.count(QLatin1Char('I')) + label.count(QLatin1Char('V')) == label.size();
}

// Widest label that still sits inside the round dot.
constexpr int MaxLabelWidth = 20;
constexpr int MaxLabelHeight = 12;

QPoint cellOrigin(int column, int row)
{
    return {column * (GlyphSheetPainter::Cell + 1) + 1, row * (GlyphSheetPainter::Cell + 1) + 1};
}

const char* const SharpSign[] = {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#.", nullptr};
const char* const FlatSign[] = {"#...", "#...", "#...", "###.", "#..#", "#..#", "#.#.", "##..", nullptr};

QFont labelFont(bool roman, int pixelSize, bool condensed)
{
    QFont font(roman ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    if (condensed || roman)
        font.setStretch(QFont::Condensed);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The ink bounds of a black-on-white picture, or a null rectangle.
QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Every pixel within a rounded radius of ink becomes ink.
QImage grow(const QImage& image, int radiusSquared)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    const int reach = radiusSquared >= 4 ? 2 : 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) >= 128)
                continue;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (dx * dx + dy * dy <= radiusSquared && out.rect().contains(x + dx, y + dy))
                        out.setPixel(x + dx, y + dy, qRgb(0, 0, 0));
        }
    return out;
}

} // namespace

QString GlyphSheetPainter::label(int column, int row)
{
    if (column < 0 || column >= Columns)
        return {};
    switch (row) {
    case 0:
        return QString::fromLatin1(LetterRow[column]);
    case 1:
        return QString::fromLatin1(SyllableRow[column]);
    case 2:
        return QString::fromLatin1(DegreeRow[column]);
    default:
        return {};
    }
}

GlyphSheetPainter::GlyphSheetPainter()
    : m_glyphs(Width, Height, QImage::Format_RGB32), m_outlines(Width, Height, QImage::Format_RGB32)
{
    m_glyphs.fill(Qt::white);
    m_outlines.fill(Qt::white);
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const QString text = label(column, row);
            if (text.isEmpty())
                continue;
            const QImage cell = renderLabel(text, row == 2 && isDegreeNumeral(text));
            const QImage halo = grow(cell, 5);
            const QPoint origin = cellOrigin(column, row);
            QPainter(&m_glyphs).drawImage(origin, cell);
            QPainter(&m_outlines).drawImage(origin, halo);
        }
    paintMasks();
}

QImage GlyphSheetPainter::renderLabel(const QString& label, bool roman) const
{
    // The letters come from a font; the accidental is drawn pixel by pixel,
    // since no font draws a clean sharp or flat this small. It sits just
    // after the letters, raised to their top, as a musician writes it.
    QString name = label;
    const char* const* accidental = nullptr;
    if (!roman && label.size() > 1 && (label.endsWith('#') || label.endsWith('b'))) {
        name = label.left(label.size() - 1);
        accidental = label.endsWith('#') ? SharpSign : FlatSign;
    }
    const int accidentalWidth = accidental ? static_cast<int>(std::strlen(accidental[0])) + 1 : 0;
    for (int size = 15; size >= 6; --size) {
        // Drawn four times larger and smoothed down, then cut to one bit:
        // even strokes at every size.
        QImage big(64 * 4, 40 * 4, QImage::Format_RGB32);
        big.fill(Qt::white);
        QPainter painter(&big);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::black);
        painter.setFont(labelFont(roman, size * 4, name.size() > 2));
        painter.drawText(4 * 4, 28 * 4, name);
        painter.end();
        QImage canvas =
            PictureWriter::toMono(big.scaled(64, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 140)
                .convertToFormat(QImage::Format_RGB32);
        QRect ink = inkBounds(canvas);
        if (ink.isNull() || ink.width() + accidentalWidth > MaxLabelWidth || ink.height() > MaxLabelHeight)
            continue;
        if (accidental) {
            const int left = ink.right() + 2;
            const int top = ink.top() - 1;
            for (int row = 0; accidental[row] != nullptr; ++row)
                for (int col = 0; accidental[row][col] != '\0'; ++col)
                    if (accidental[row][col] == '#')
                        canvas.setPixel(left + col, top + row, qRgb(0, 0, 0));
            ink = inkBounds(canvas);
        }
        QImage cell(Cell, Cell, QImage::Format_RGB32);
        cell.fill(Qt::white);
        // Centre the ink on the dot centre.
        const int left = CentreX - (ink.width() - 1) / 2;
        const int top = CentreY - (ink.height() - 1) / 2;
        QPainter(&cell).drawImage(QPoint(left, top), canvas, ink);
        return cell;
    }
    return {};
}

void GlyphSheetPainter::paintMasks()
{
    // Round dot: column 18, row 0, read from the cell's own corner.
    const QPoint round = cellOrigin(18, 0);
    // Square dot: column 18, row 2, read from one pixel above the cell's top,
    // so its centre in the sheet is one pixel higher.
    const QPoint square = cellOrigin(18, 2) - QPoint(0, 1);
    for (int dy = 0; dy < Cell; ++dy)
        for (int dx = 0; dx < Cell; ++dx) {
            const int ddx = dx - CentreX;
            const int ddy = dy - CentreY;
            if (ddx * ddx + ddy * ddy <= 106) { // radius a little over 10
                m_glyphs.setPixel(round + QPoint(dx, dy), qRgb(0, 0, 0));
                m_outlines.setPixel(round + QPoint(dx, dy), qRgb(0, 0, 0));
            }
            if (std::abs(ddx) <= 9 && std::abs(ddy) <= 9) {
                m_glyphs.setPixel(square + QPoint(dx, dy), qRgb(0, 0, 0));
                m_outlines.setPixel(square + QPoint(dx, dy), qRgb(0, 0, 0));
            }
        }
}
