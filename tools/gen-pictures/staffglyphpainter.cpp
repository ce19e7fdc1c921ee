#include "staffglyphpainter.h"

#include "picturewriter.h"

#include <QPainter>
#include <QPainterPath>

#include <cstring>
#include <functional>
#include <initializer_list>

namespace {

// A picture from rows of '#' (ink) and '.' (paper).
QImage fromRows(std::initializer_list<const char*> rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(std::strlen(*rows.begin()));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < width && row[x] != '\0'; ++x)
            if (row[x] == '#')
                image.setPixel(x, y, qRgb(0, 0, 0));
        ++y;
    }
    return image;
}

// Curves are drawn eight times larger and smoothed, then cut to one bit.
constexpr int Scale = 8;

QImage renderCurves(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage big(width * Scale, height * Scale, QImage::Format_RGB32);
    big.fill(Qt::white);
    QPainter painter(&big);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(Scale, Scale);
    draw(painter);
    painter.end();
    const QImage small = big.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return PictureWriter::toMono(small, 150).convertToFormat(QImage::Format_RGB32);
}

QPen inkPen(double width)
{
    return QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

QImage StaffGlyphPainter::wholeNote()
{
    return fromRows({
        "...#######...",
        ".######..###.",
        "####.....####",
        "###......####",
        "####......###",
        "####.....####",
        ".###..######.",
        "...#######...",
    });
}

QImage StaffGlyphPainter::wholeNoteLine()
{
    // The head with a ledger line through its middle.
    QImage image(23, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < 23; ++x)
        image.setPixel(x, 4, qRgb(0, 0, 0));
    QImage head = wholeNote();
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(5, 0, head);
    return image;
}

QImage StaffGlyphPainter::sharp()
{
    QImage image(8, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Two upright strokes, the right one set higher, and two heavy bars
    // rising to the right, one space above and one below the centre row.
    for (int y = 2; y <= 23; ++y)
        image.setPixel(2, y, qRgb(0, 0, 0));
    for (int y = 0; y <= 21; ++y)
        image.setPixel(5, y, qRgb(0, 0, 0));
    for (int x = 0; x < 8; ++x)
        for (int barTop : {8, 17})
            for (int t = 0; t < 2; ++t)
                image.setPixel(x, barTop - (x * 3) / 8 + t, qRgb(0, 0, 0));
    return image;
}

QImage StaffGlyphPainter::flat()
{
    // A stem and a bowl whose middle is row 17, where the staff puts the note.
    return fromRows({
        ".......", ".#.....", ".#.....", ".#.....", ".#.....", ".#.....", ".#.....", ".#.....",
        ".#.....", ".#.....", ".#.....", ".#.....", ".#.....", ".#.....", ".#.##..", ".##..#.",
        ".#...##", ".#...##", ".#..##.", ".#.##..", ".###...", ".##....", ".......", ".......",
    });
}

QImage StaffGlyphPainter::natural()
{
    QImage image(6, 27, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 1; y <= 19; ++y)
        image.setPixel(1, y, qRgb(0, 0, 0));
    for (int y = 7; y <= 25; ++y)
        image.setPixel(4, y, qRgb(0, 0, 0));
    for (int x = 1; x <= 4; ++x)
        for (int barTop : {10, 18})
            for (int t = 0; t < 2; ++t)
                image.setPixel(x, barTop - x / 2 + t, qRgb(0, 0, 0));
    return image;
}

QImage StaffGlyphPainter::treble()
{
    return renderCurves(23, 61, [](QPainter& p) {
        // From the curl round the G line, out round the bowl, up across the
        // stem into the top loop, then the stem down to the tail.
        QPainterPath path;
        path.moveTo(13.0, 40.5);
        path.cubicTo(10.0, 40.0, 10.5, 34.5, 14.5, 34.5);
        path.cubicTo(19.0, 34.5, 20.5, 39.5, 19.5, 42.5);
        path.cubicTo(18.5, 46.5, 14.5, 48.5, 11.0, 48.0);
        path.cubicTo(5.5, 47.5, 2.5, 43.0, 3.0, 38.5);
        path.cubicTo(3.5, 33.0, 8.0, 28.5, 12.0, 25.0);
        path.cubicTo(16.0, 21.5, 18.5, 17.0, 18.0, 10.5);
        path.cubicTo(17.8, 5.5, 16.5, 1.5, 15.0, 1.5);
        path.cubicTo(12.5, 1.5, 10.5, 6.0, 10.5, 10.0);
        path.cubicTo(10.5, 16.0, 11.5, 24.0, 12.5, 31.0);
        path.cubicTo(13.5, 40.0, 14.5, 48.0, 14.5, 53.0);
        path.cubicTo(14.5, 57.0, 12.0, 59.0, 9.5, 59.0);
        path.cubicTo(7.0, 59.0, 5.5, 57.5, 5.5, 56.0);
        p.setPen(inkPen(2.0));
        p.drawPath(path);
        // The bowl is drawn heavier on its left and right sides.
        QPainterPath left;
        left.moveTo(8.0, 47.0);
        left.cubicTo(4.0, 45.0, 2.8, 41.0, 3.4, 37.5);
        left.cubicTo(4.0, 33.5, 7.0, 30.0, 10.0, 27.0);
        p.setPen(inkPen(3.2));
        p.drawPath(left);
        QPainterPath right;
        right.moveTo(17.5, 36.0);
        right.cubicTo(19.5, 38.0, 19.8, 41.0, 18.8, 43.5);
        p.drawPath(right);
        // Tail ball.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(7.2, 55.8), 2.6, 2.6);
    });
}

QImage StaffGlyphPainter::bass()
{
    return renderCurves(25, 30, [](QPainter& p) {
        QPainterPath path;
        path.moveTo(4.5, 7.5);
        path.cubicTo(3.5, 3.0, 7.0, 0.8, 10.5, 0.8);
        path.cubicTo(15.5, 0.8, 18.0, 4.5, 18.0, 9.0);
        path.cubicTo(18.0, 17.0, 11.0, 24.0, 2.0, 28.5);
        p.setPen(inkPen(1.5));
        p.drawPath(path);
        QPainterPath heavy;
        heavy.moveTo(15.5, 3.0);
        heavy.cubicTo(17.5, 5.0, 18.0, 8.0, 17.4, 11.5);
        heavy.cubicTo(16.5, 15.5, 13.5, 19.5, 9.5, 22.5);
        p.setPen(inkPen(3.0));
        p.drawPath(heavy);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The head of the clef on the F line, and the two dots either side.
        p.drawEllipse(QPointF(5.0, 8.0), 3.2, 3.2);
        p.drawEllipse(QPointF(22.3, 4.6), 1.7, 1.7);
        p.drawEllipse(QPointF(22.3, 13.6), 1.7, 1.7);
    });
}

std::vector<StaffGlyphPainter::Glyph> StaffGlyphPainter::glyphs()
{
    return {
        {"WholeNote", wholeNote()}, {"WholeNoteLine", wholeNoteLine()},
        {"Sharp", sharp()},         {"natural", natural()},
        {"Flat", flat()},           {"Treble", treble()},
        {"Bass", bass()},
    };
}
