/*
 * Builds the seven staff glyph images, either by painting them or by loading them from a folder.
 * Each drawn glyph starts as a white RGB32 canvas of its fixed size, is painted in black (mostly
 * anti-aliased), and is then thresholded to pure black and white. Loading looks up each glyph by
 * name in several spellings and extensions, and leaves a glyph null when no readable file is
 * found. NormalizedStaffGlyphs then brings either set to Format_RGB32 while keeping null glyphs
 * null.
 */
#include "notation/staffglyphs.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage blankGlyph(QSize size)
{
    // RGB32 stores each pixel as one 32-bit QRgb word, which toMonochrome reads scan line by scan
    // line; the white fill is the paper that painting only darkens.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Glyphs are pure black and white, like the monochrome pictures they stand in for.
QImage toMonochrome(const QImage& image)
{
    // The conversion makes every pixel a 32-bit QRgb, so the scan-line cast below holds whatever
    // format came in. Grey anti-aliased edges are thresholded: a pixel whose gray value is below
    // 150 turns black, so 128 becomes ink and 200 becomes paper.
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qGray(line[x]) < 150 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return out;
}

QImage drawWholeNote(int width)
{
    QImage image = blankGlyph({width, 8});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the 13-pixel-wide head: width 13 gives left 0, while width 23 gives left 5, leaving
    // 5 pixels of line on each side.
    const int left = (width - 13) / 2;
    // A tilted oval ring: thick at the sides, thin at top and bottom.
    QPainterPath outer;
    outer.addEllipse(QRectF(left + 0.5, 0.5, 12, 7));
    QPainterPath inner;
    // The hole is built round the origin so that the transform first rotates it by -35 degrees and
    // then moves it to the head's centre (left + 6.5, 4); subtracting it from the outer oval
    // leaves the ring.
    inner.addEllipse(QRectF(-2.4, -2.6, 4.8, 5.2));
    QTransform tilt;
    tilt.translate(left + 6.5, 4);
    tilt.rotate(-35);
    p.fillPath(outer.subtracted(tilt.map(inner)), Qt::black);
    // Only the wider variant gets a line, drawn through row 4 (the head's middle) across the full
    // width.
    if (width > 13) {
        p.setPen(Qt::black);
        p.drawLine(0, 4, width - 1, 4);
    }
    p.end();
    return toMonochrome(image);
}

QImage drawSharp()
{
    QImage image = blankGlyph(SharpSize);
    QPainter p(&image);
    // Two one-pixel stems, with the right one starting a pixel higher.
    p.fillRect(2, 2, 1, 21, Qt::black);
    p.fillRect(5, 1, 1, 21, Qt::black);
    // Two thick bars rising to the right.
    for (int bar : {8, 14}) {
        QPolygon poly;
        poly << QPoint(0, bar + 2) << QPoint(8, bar - 1) << QPoint(8, bar + 1) << QPoint(0, bar + 4);
        // With no pen, each bar is exactly its polygon, 2 pixels tall at each end, and no outline
        // widens it.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(poly);
    }
    p.end();
    return toMonochrome(image);
}

QImage drawFlat()
{
    QImage image = blankGlyph(FlatSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A 2-pixel stem runs the full height; the bowl leaves it at row 15 and returns to it at the
    // bottom.
    p.fillRect(0, 0, 2, 23, Qt::black);
    // The bowl sits low: the glyph's row 17 is the note's height.
    QPainterPath bowl;
    bowl.moveTo(1, 15);
    bowl.cubicTo(4, 11, 8, 13, 6.5, 17);
    bowl.cubicTo(5.5, 19.5, 3, 21.5, 1, 23);
    p.setPen(QPen(Qt::black, 1.8));
    p.drawPath(bowl);
    p.end();
    return toMonochrome(image);
}

QImage drawNatural()
{
    QImage image = blankGlyph(NaturalSize);
    QPainter p(&image);
    p.fillRect(0, 1, 1, 18, Qt::black);
    p.fillRect(5, 8, 1, 18, Qt::black);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int bar : {10, 16}) {
        QPolygon poly;
        poly << QPoint(0, bar + 1) << QPoint(6, bar - 1) << QPoint(6, bar + 1) << QPoint(0, bar + 3);
        p.drawPolygon(poly);
    }
    p.end();
    return toMonochrome(image);
}

QImage drawTreble()
{
    QImage image = blankGlyph(TrebleSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One stroke: from the curl round the G line (row 38) up through the top
    // loop and down the stem into the hook below the staff.
    QPainterPath s;
    s.moveTo(12.5, 35);
    s.cubicTo(8, 34, 8, 41, 12, 42);
    s.cubicTo(17, 43, 20, 38, 19, 34);
    s.cubicTo(18, 28, 11, 27, 7, 31);
    s.cubicTo(2, 36, 3, 45, 11, 47);
    s.cubicTo(18, 48.5, 21, 44, 20.5, 40);
    s.lineTo(14.5, 10);
    s.cubicTo(13, 2, 17, 0.5, 17.5, 3);
    s.cubicTo(18.5, 9, 13, 14, 9, 20);
    s.cubicTo(6, 24, 5, 28, 7, 31);
    p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(s);
    // A thinner second stroke runs from inside the lower loop down past the staff and ends in the
    // filled dot centred at (9.5, 55).
    QPainterPath tail;
    tail.moveTo(17.5, 35);
    tail.lineTo(15.5, 54);
    tail.cubicTo(15, 59, 9, 59.5, 8.5, 56);
    p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(7.5, 53, 4, 4));
    p.end();
    return toMonochrome(image);
}

QImage drawBass()
{
    QImage image = blankGlyph(BassSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The head dot sits on the F line (row 9), the curve sweeps down-left.
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 6, 6.5, 6.5));
    QPainterPath s;
    s.moveTo(2.5, 7);
    s.cubicTo(4, 1, 16, 0, 17.5, 8);
    s.cubicTo(19, 17, 10, 24, 1.5, 28);
    p.setPen(QPen(Qt::black, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(s);
    // The two dots either side of the F line.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(21, 3.5, 3, 3));
    p.drawEllipse(QRectF(21, 11.5, 3, 3));
    p.end();
    return toMonochrome(image);
}

QImage loadPicture(const QDir& dir, const QString& name)
{
    // Tries the upper-case name first, then the name as given, then lower case, each with .bmp,
    // .BMP and .png. The first file that exists and decodes wins; a file that exists but cannot be
    // decoded is passed over and the search goes on. If nothing is found, the result is a null
    // image.
    for (const QString& candidate : {name.toUpper(), name, name.toLower()}) {
        for (const char* ext : {".bmp", ".BMP", ".png"}) {
            const QString path = dir.filePath(candidate + QLatin1String(ext));
            if (QFile::exists(path)) {
                QImage image(path);
                if (!image.isNull())
                    return image;
            }
        }
    }
    return {};
}

} // namespace

StaffGlyphs DrawnStaffGlyphs()
{
    StaffGlyphs g;
    // The same painter makes both note glyphs; only the 23-pixel one is wider than 13 and so gets
    // its line.
    g.WholeNote = drawWholeNote(WholeNoteSize.width());
    g.WholeNoteLine = drawWholeNote(WholeNoteLineSize.width());
    g.Sharp = drawSharp();
    g.Natural = drawNatural();
    g.Flat = drawFlat();
    g.Treble = drawTreble();
    g.Bass = drawBass();
    return g;
}

StaffGlyphs LoadStaffGlyphs(const QString& folder)
{
    const QDir dir(folder);
    StaffGlyphs g;
    // Each glyph is looked up on its own, so a missing one stays null and does not stop the rest.
    g.WholeNote = loadPicture(dir, QStringLiteral("WholeNote"));
    g.WholeNoteLine = loadPicture(dir, QStringLiteral("WholeNoteLine"));
    g.Sharp = loadPicture(dir, QStringLiteral("Sharp"));
    g.Natural = loadPicture(dir, QStringLiteral("natural"));
    g.Flat = loadPicture(dir, QStringLiteral("Flat"));
    g.Treble = loadPicture(dir, QStringLiteral("Treble"));
    g.Bass = loadPicture(dir, QStringLiteral("Bass"));
    return g;
}

StaffGlyphs NormalizedStaffGlyphs(const StaffGlyphs& glyphs)
{
    // Null images stay null rather than becoming converted empty images, so a caller can still
    // tell which glyphs were missing.
    auto rgb = [](const QImage& image) {
        return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    };
    return {rgb(glyphs.WholeNote), rgb(glyphs.WholeNoteLine), rgb(glyphs.Sharp), rgb(glyphs.Natural),
            rgb(glyphs.Flat),      rgb(glyphs.Treble),        rgb(glyphs.Bass)};
}
