#include "smallpictures.h"

#include "noise.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor ButtonFace(212, 208, 200);

// A raised 3-D frame in the classic style: light top-left, dark bottom-right.
void drawRaisedFrame(QPainter& p, const QRect& r)
{
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    p.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    p.setPen(QColor(64, 64, 64));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() - QPoint(1, 1));
    p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() - QPoint(1, 1));
}

} // namespace

QImage SmallPictures::blank()
{
    QImage image(14, 9, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage SmallPictures::selectedArrow()
{
    QImage image(14, 9, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb red = qRgb(0xB2, 0x22, 0x22);
    // A shaft of three rows and a solid head, pixel for pixel so it stays
    // crisp at this size.
    for (int x = 1; x <= 7; ++x)
        for (int y = 3; y <= 5; ++y)
            image.setPixel(x, y, red);
    for (int x = 7; x <= 12; ++x) {
        const int half = 12 - x; // 5 at the back of the head, 0 at its tip
        for (int y = 4 - std::min(half, 4); y <= 4 + std::min(half, 4); ++y)
            image.setPixel(x, y, red);
    }
    return image;
}

QImage SmallPictures::twoLines()
{
    QImage image(480, 5, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 480, 2, QColor(0x1F, 0x3A, 0x5F));
    p.fillRect(0, 3, 480, 1, QColor(0x8F, 0xA9, 0xC8));
    return image;
}

QImage SmallPictures::backButton()
{
    QImage image(24, 22, QImage::Format_RGB32);
    image.fill(ButtonFace);
    QPainter p(&image);
    drawRaisedFrame(p, image.rect());
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(5.0, 11.0);
    arrow.lineTo(11.5, 4.5);
    arrow.lineTo(11.5, 8.5);
    arrow.lineTo(18.5, 8.5);
    arrow.lineTo(18.5, 13.5);
    arrow.lineTo(11.5, 13.5);
    arrow.lineTo(11.5, 17.5);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawPath(arrow.translated(0.8, 0.8));
    p.setBrush(QColor(40, 44, 52));
    p.drawPath(arrow);
    return image;
}

QImage SmallPictures::metronomeSlider()
{
    // The control bar's colour, a frame, the caption, the groove and the knob.
    QImage image(120, 36, QImage::Format_RGB32);
    image.fill(QColor(216, 224, 236));
    QPainter p(&image);
    drawRaisedFrame(p, image.rect());
    QFont caption(QStringLiteral("DejaVu Sans"));
    caption.setPixelSize(12);
    caption.setBold(true);
    p.setFont(caption);
    p.setPen(QColor(30, 40, 60));
    p.drawText(QRect(6, 0, 28, 36), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("MM"));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(36, 17, 113, 17);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(36, 18, 113, 18);
    const QRect knob(62, 7, 28, 22);
    QLinearGradient knobShade(knob.topLeft(), knob.bottomLeft());
    knobShade.setColorAt(0.0, QColor(250, 250, 248));
    knobShade.setColorAt(1.0, QColor(200, 198, 192));
    p.fillRect(knob, knobShade);
    drawRaisedFrame(p, knob);
    QFont value(QStringLiteral("DejaVu Sans"));
    value.setPixelSize(11);
    value.setBold(true);
    p.setFont(value);
    p.setPen(QColor(0, 0, 0));
    p.drawText(knob, Qt::AlignCenter, QStringLiteral("60"));
    return image;
}

QImage SmallPictures::spinArrow(Direction direction)
{
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    QImage image(vertical ? 9 : 5, vertical ? 5 : 9, QImage::Format_RGB32);
    image.fill(ButtonFace);
    // A solid triangle: its base row is 7 wide (a border pixel each side),
    // each row nearer the tip two narrower.
    for (int depth = 0; depth < 4; ++depth) {
        const int half = 3 - depth;
        for (int across = 4 - half; across <= 4 + half; ++across) {
            switch (direction) {
            case Direction::Up:
                image.setPixel(across, 3 - depth, qRgb(0, 0, 0));
                break;
            case Direction::Down:
                image.setPixel(across, depth, qRgb(0, 0, 0));
                break;
            case Direction::Left:
                image.setPixel(3 - depth, across, qRgb(0, 0, 0));
                break;
            case Direction::Right:
                image.setPixel(depth, across, qRgb(0, 0, 0));
                break;
            }
        }
    }
    return image;
}

QImage SmallPictures::nut()
{
    constexpr int Width = 12;
    constexpr int Height = 320;
    QImage image(Width, Height, QImage::Format_RGB32);
    const Noise grain(1201);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Rounded top: light in the middle columns, falling off to the sides.
            const double across = (x + 0.5) / Width * 2.0 - 1.0;
            double light = 1.0 - 0.22 * across * across * across * across - 0.05 * std::max(0.0, across);
            // Bone has a faint lengthwise fibre and a few darker flecks.
            light += 0.025 * grain.fbm(x / 1.5, y / 40.0, 3);
            if (grain.lattice(x, y) > 0.992)
                light -= 0.06;
            const int r = std::clamp(int(std::lround(238 * light)), 0, 255);
            const int g = std::clamp(int(std::lround(230 * light)), 0, 255);
            const int b = std::clamp(int(std::lround(208 * light)), 0, 255);
            image.setPixel(x, y, qRgb(r, g, b));
        }
    // Crisp edges where the nut meets the board and the first fret space.
    for (int y = 0; y < Height; ++y) {
        image.setPixel(0, y, QColor(image.pixel(0, y)).darker(125).rgb());
        image.setPixel(Width - 1, y, QColor(image.pixel(Width - 1, y)).darker(140).rgb());
    }
    return image;
}
