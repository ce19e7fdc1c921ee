#include "pagepictures.h"

#include "glyphsheetpainter.h"
#include "staffglyphpainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Distance of each fret from the nut, as the real board spaces them.
const std::array<int, 13> FretScale = {0, 36, 70, 102, 133, 162, 189, 215, 240, 263, 284, 305, 324};

struct BoardStyle {
    int frets = 7; // fret lines drawn after the nut
    double nutWidth = 5.0;
    double endMargin = 0; // board drawn past the last fret
    bool inlays = true;
};

// x of fret line f on a board whose nut starts at `left`.
double fretX(const QRectF& board, const BoardStyle& style, int f)
{
    const double span = board.width() - style.nutWidth - style.endMargin;
    return board.left() + style.nutWidth + span * FretScale[f] / FretScale[style.frets];
}

double stringY(const QRectF& board, int string) // string 1..6, first at the top
{
    return board.top() + board.height() * (2 * string - 1) / 12.0;
}

// A short piece of a guitar neck: wood, inlays, nut, frets and six strings.
void drawBoard(QPainter& p, const QRectF& board, const BoardStyle& style, const QImage& wood)
{
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // The wood is cut to the board's proportions, not squeezed.
    const double cutHeight = std::min<double>(wood.height(), wood.width() * board.height() / board.width());
    const double cutWidth = std::min<double>(wood.width(), cutHeight * board.width() / board.height());
    p.drawImage(board, wood, QRectF(0, 0, cutWidth, cutHeight));

    if (style.inlays) {
        p.setPen(QPen(QColor(150, 150, 150), 0.8));
        p.setBrush(QColor(240, 236, 224));
        const double radius = std::max(2.0, board.height() / 14.0);
        for (int f : {3, 5, 7, 9, 12}) {
            if (f > style.frets)
                continue;
            const double x = (fretX(board, style, f - 1) + fretX(board, style, f)) / 2.0;
            if (f == 12) {
                p.drawEllipse(QPointF(x, board.top() + board.height() * 0.3), radius, radius);
                p.drawEllipse(QPointF(x, board.top() + board.height() * 0.7), radius, radius);
            } else {
                p.drawEllipse(QPointF(x, board.center().y()), radius, radius);
            }
        }
    }
    // Nut: bone, slightly rounded.
    QLinearGradient bone(board.left(), 0, board.left() + style.nutWidth, 0);
    bone.setColorAt(0.0, QColor(214, 206, 184));
    bone.setColorAt(0.4, QColor(246, 240, 222));
    bone.setColorAt(1.0, QColor(200, 192, 170));
    p.fillRect(QRectF(board.left(), board.top(), style.nutWidth, board.height()), bone);
    // Frets: nickel wire with a bright crown.
    for (int f = 1; f <= style.frets; ++f) {
        const double x = fretX(board, style, f);
        QLinearGradient wire(x - 1.5, 0, x + 1.5, 0);
        wire.setColorAt(0.0, QColor(120, 120, 120));
        wire.setColorAt(0.45, QColor(245, 245, 245));
        wire.setColorAt(1.0, QColor(110, 110, 110));
        p.fillRect(QRectF(x - 1.5, board.top(), 3.0, board.height()), wire);
    }
    // Strings: plain steel on top, wound below; each with a faint shadow.
    const std::array<double, 6> thickness = {0.9, 1.1, 1.4, 1.7, 2.1, 2.5};
    for (int s = 1; s <= 6; ++s) {
        const double y = stringY(board, s);
        const double t = thickness[s - 1] * std::max(1.0, board.height() / 60.0);
        p.setPen(QPen(QColor(0, 0, 0, 70), t));
        p.drawLine(QPointF(board.left(), y + t * 0.9), QPointF(board.right(), y + t * 0.9));
        const QColor metal = s >= 4 ? QColor(206, 190, 160) : QColor(232, 232, 232);
        p.setPen(QPen(metal, t));
        p.drawLine(QPointF(board.left(), y), QPointF(board.right(), y));
    }
    p.restore();
}

// A labelled note dot as the fretboard shows it: white disc, black name.
void drawNoteDot(QPainter& p, const QPointF& centre, double radius, const QString& name)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(centre, radius, radius);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(radius * 1.15));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0));
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
               name);
    p.restore();
}

QFont titleFont(int pixelSize)
{
    QFont font(QStringLiteral("P052"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Copies a monochrome glyph so that only its ink darkens the picture.
void stampGlyph(QPainter& p, int x, int y, const QImage& glyph)
{
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(x, y, glyph.convertToFormat(QImage::Format_RGB32));
    p.restore();
}

} // namespace

QImage PagePictures::logo() const
{
    QImage image(320, 96, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient paper(0, 0, 0, 96);
    paper.setColorAt(0.0, QColor(250, 244, 230));
    paper.setColorAt(1.0, QColor(238, 224, 196));
    p.fillRect(image.rect(), paper);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QFont font = titleFont(52);
    p.setFont(font);
    const QRect textBox(0, 2, 320, 62);
    p.setPen(QColor(120, 90, 50, 90));
    p.drawText(textBox.translated(2, 2), Qt::AlignCenter, QStringLiteral("Quillon"));
    p.setPen(QColor(66, 34, 18));
    p.drawText(textBox, Qt::AlignCenter, QStringLiteral("Quillon"));

    BoardStyle style;
    style.frets = 5;
    style.nutWidth = 4;
    style.endMargin = 18;
    const QRectF board(22, 66, 276, 22);
    drawBoard(p, board, style, m_wood);
    p.setPen(QPen(QColor(90, 60, 30, 120), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(board.adjusted(-0.5, -0.5, 0.5, 0.5));
    return image;
}

QImage PagePictures::splash() const
{
    constexpr int Width = 425;
    constexpr int Height = 139;
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The neck from the nut to the twelfth fret across the top of the
    // picture, with a few notes marked on it as the drills mark them.
    BoardStyle style;
    style.frets = 12;
    style.nutWidth = 8;
    style.endMargin = 6;
    const QRectF board(2, 0, Width - 2, 86);
    p.fillRect(QRect(0, 0, 2, 86), QColor(30, 20, 16));
    drawBoard(p, board, style, m_wood);
    struct Marked {
        int string, fret;
        const char* name;
    };
    for (const Marked& m :
         {Marked{6, 3, "G"}, Marked{5, 3, "C"}, Marked{4, 2, "E"}, Marked{2, 1, "C"}, Marked{1, 3, "G"},
          Marked{3, 4, "B"}, Marked{5, 7, "E"}, Marked{4, 10, "C"}, Marked{1, 8, "C"}, Marked{2, 10, "A"}}) {
        const double x = (fretX(board, style, m.fret - 1) + fretX(board, style, m.fret)) / 2.0;
        drawNoteDot(p, QPointF(x, stringY(board, m.string)), 6.6, QString::fromLatin1(m.name));
    }
    // Title panel below the neck.
    QLinearGradient panel(0, 86, 0, Height);
    panel.setColorAt(0.0, QColor(38, 26, 22));
    panel.setColorAt(1.0, QColor(18, 14, 14));
    p.fillRect(QRect(0, 86, Width, Height - 86), panel);
    p.fillRect(QRect(0, 86, Width, 2), QColor(196, 160, 96));

    p.setFont(titleFont(36));
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(QRect(16, 90, 260, 44).translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Quillon"));
    p.setPen(QColor(246, 232, 200));
    p.drawText(QRect(16, 90, 260, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillon"));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(200, 184, 150));
    p.drawText(QRect(180, 96, 230, 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("learn the notes of your fingerboard"));
    p.setPen(QColor(150, 136, 110));
    p.drawText(QRect(180, 112, 230, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("version 2.50"));
    return image;
}

QImage PagePictures::area() const
{
    QImage image(320, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    BoardStyle style;
    style.frets = 7;
    style.nutWidth = 6;
    style.endMargin = 14;
    const QRectF board(8, 10, 304, 92);
    drawBoard(p, board, style, m_wood);

    // The drill area: frets 0 to 3 of all six strings, tinted and framed red.
    const QRectF area(QPointF(board.left(), board.top()),
                      QPointF(fretX(board, style, 3) + 1.5, board.bottom()));
    p.fillRect(area, QColor(255, 60, 40, 56));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(230, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area.toRect().adjusted(1, 1, -1, -1));

    // Fret numbers under the board.
    QFont numbers(QStringLiteral("DejaVu Sans"));
    numbers.setPixelSize(10);
    p.setFont(numbers);
    p.setPen(QColor(90, 90, 90));
    for (int f = 1; f <= style.frets; ++f) {
        const double mid = (fretX(board, style, f - 1) + fretX(board, style, f)) / 2.0;
        p.drawText(QRectF(mid - 10, board.bottom() + 2, 20, 14), Qt::AlignCenter, QString::number(f));
    }
    return image;
}

QImage PagePictures::staff()
{
    // The open strings of a guitar in written pitch (an octave above
    // sounding): E3 A3 D4 G4 B4 E5, as diatonic steps from middle C.
    constexpr int Width = 320;
    constexpr int Height = 100;
    constexpr int LineGap = 9;
    constexpr int TopLine = 14;
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 0));
    for (int k = 0; k < 5; ++k)
        p.drawLine(0, TopLine + k * LineGap, Width - 1, TopLine + k * LineGap);
    const int gLine = TopLine + 3 * LineGap;
    stampGlyph(p, 4, gLine - 38, StaffGlyphPainter::treble());

    // Middle C sits one gap below the bottom line; each step is half a gap.
    const int middleC = TopLine + 5 * LineGap;
    auto stepY = [&](int step) {
        const int half = (step % 2 != 0) ? LineGap / 2 : 0;
        return step >= 0 ? middleC - (step / 2) * LineGap - half : middleC + (-step / 2) * LineGap + half;
    };
    struct Open {
        int step;
        const char* name;
    };
    const std::array<Open, 6> strings = {{{-5, "E"}, {-2, "A"}, {1, "D"}, {4, "G"}, {6, "B"}, {9, "E"}}};
    QFont nameFont(QStringLiteral("DejaVu Sans"));
    nameFont.setPixelSize(11);
    nameFont.setBold(true);
    const QImage head = StaffGlyphPainter::wholeNote();
    for (size_t i = 0; i < strings.size(); ++i) {
        const int x = 84 + int(i) * 38;
        const int step = strings[i].step;
        const int y = stepY(step);
        // Ledger lines at every even step from middle C down to the note.
        for (int s = 0; s >= step; s -= 2)
            p.drawLine(x - 4, stepY(s), x + 17, stepY(s));
        stampGlyph(p, x, y - 4, head);
        p.setFont(nameFont);
        p.setPen(QColor(60, 60, 90));
        p.drawText(QRect(x - 4, 87, 21, 13), Qt::AlignCenter, QString::fromLatin1(strings[i].name));
        p.setPen(QColor(0, 0, 0));
    }
    return image;
}

QImage PagePictures::tuningButton(bool bass, int string)
{
    static const char* const GuitarNames[] = {"E", "B", "G", "D", "A", "E"};
    static const char* const BassNames[] = {"G", "D", "A", "E"};
    const QString name = QString::fromLatin1(bass ? BassNames[string - 1] : GuitarNames[string - 1]);
    // Heavier strings are drawn thicker; from the fourth guitar string on
    // (and every bass string) they are wound.
    const double thickness =
        bass ? 2.2 + 0.6 * string : (string <= 3 ? 0.8 + 0.3 * string : 0.8 + 0.45 * string);
    const bool wound = bass || string >= 4;

    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(23.5, 23.5);
    const QColor light = bass ? QColor(196, 220, 244) : QColor(250, 224, 160);
    const QColor dark = bass ? QColor(52, 96, 150) : QColor(176, 110, 30);
    QRadialGradient face(centre - QPointF(6, 7), 28);
    face.setColorAt(0.0, light.lighter(112));
    face.setColorAt(0.55, light);
    face.setColorAt(1.0, dark);
    p.setPen(QPen(dark.darker(150), 1.2));
    p.setBrush(face);
    p.drawEllipse(centre, 22, 22);

    // The string across the button, clipped to its face.
    QPainterPath disc;
    disc.addEllipse(centre, 21, 21);
    p.save();
    p.setClipPath(disc);
    const double y = 31.5;
    p.setPen(QPen(QColor(0, 0, 0, 80), thickness));
    p.drawLine(QPointF(0, y + thickness * 0.8), QPointF(48, y + thickness * 0.8));
    p.setPen(QPen(wound ? QColor(150, 128, 90) : QColor(120, 120, 124), thickness));
    p.drawLine(QPointF(0, y), QPointF(48, y));
    if (wound) {
        // The winding: fine slanted highlights along the string.
        p.setPen(QPen(QColor(240, 226, 190), 0.6));
        for (double x = 1.0; x < 48.0; x += 2.0)
            p.drawLine(QPointF(x, y - thickness / 2 + 0.3), QPointF(x + 1.0, y + thickness / 2 - 0.3));
    }
    p.restore();

    QFont letter(QStringLiteral("P052"));
    letter.setPixelSize(26);
    letter.setBold(true);
    p.setFont(letter);
    QPainterPath text;
    text.addText(0, 0, letter, name);
    const QRectF box = text.boundingRect();
    text.translate(centre.x() - box.center().x(), 21.0 - box.center().y());
    p.setPen(QPen(QColor(255, 255, 255, 200), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 24, 20));
    p.drawPath(text);

    // The string number in a small disc at the lower right.
    const QPointF badge(37.5, 38.0);
    p.setPen(QPen(QColor(255, 255, 255), 1.0));
    p.setBrush(dark.darker(130));
    p.drawEllipse(badge, 6.5, 6.5);
    QFont number(QStringLiteral("DejaVu Sans"));
    number.setPixelSize(9);
    number.setBold(true);
    p.setFont(number);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(badge.x() - 6.5, badge.y() - 6.5, 13, 13), Qt::AlignCenter, QString::number(string));
    return image;
}
