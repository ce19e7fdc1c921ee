/*
 * Builds a fretboard icon as a list of shapes: rounded rectangles and circles, each filled with a
 * top-to-bottom blend of two colours, in units of the icon size. shapes() returns two tile shapes,
 * the dark edge and the wooden board, followed by the board's own shapes. paint and svg both
 * depend on this order: each gets the tile count by subtracting the boardShapes count from the
 * shapes count. paint snaps positions to whole pixels, draws the tile shapes, then draws the board
 * shapes on a layer masked to the board's outline. svg writes the same shapes, unsnapped, at 256
 * units, with the board shapes in a group clipped to the board.
 */
#include "iconpainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The SVG uses unsnapped coordinates at this size.
constexpr int SvgSize = 256;

// Proportions of the icon square. The tile leaves a margin as hicolor icons
// do; everything on the board is placed in fractions of the board (the tile
// inside its dark edge).
constexpr qreal TileMargin = 1.0 / 16;
// A fraction of the icon size. The board subtracts the edge width from it, so its inner curve
// follows the tile's outer one.
constexpr qreal TileCorner = 0.17;
constexpr qreal EdgeWidth = 1.0 / 24;
// Fractions of the board width: where the nut ends and where the two frets are centred.
constexpr qreal NutEnd = 0.14;
constexpr qreal FretCentres[] = {0.56, 0.87};
constexpr qreal FretWidth = 0.065;
constexpr int StringCount = 4;
constexpr qreal StringWidth = 1.0 / 40;
// Index into the string centres, which are counted from the top of the board.
constexpr int DotString = 1; // the second string from the top
// Fractions of the icon size, not of the board. At size 32 the dot has radius 4, and the ring adds
// 1.28 more.
constexpr qreal DotRadius = 0.125;
constexpr qreal DotRing = 0.04;

const QColor EdgeColour(0x2b, 0x17, 0x0b);
const QColor WoodTop(0x86, 0x52, 0x2e);
const QColor WoodBottom(0x55, 0x2f, 0x18);
const QColor NutTop(0xf6, 0xee, 0xd8);
const QColor NutBottom(0xd6, 0xc6, 0x9e);
const QColor FretTop(0xee, 0xf0, 0xf3);
const QColor FretBottom(0x9a, 0xa0, 0xa8);
const QColor StringColour(0xf2, 0xec, 0xdc);
const QColor RingColour(0xff, 0xff, 0xff);
const QColor DotTop(0xff, 0x78, 0x48);
const QColor DotBottom(0xd4, 0x2e, 0x16);

// A span [from, to) in units; snapped, its ends are whole units and it keeps
// at least one unit, so a thin bar never vanishes at a small size.
struct Span {
    qreal from;
    qreal to;
};

// For example, {2.4, 2.45} rounds to {2, 2}, and the one-unit minimum turns it into {2, 3}.
Span snapped(Span span, bool snap)
{
    if (!snap)
        return span;
    const qreal from = std::round(span.from);
    return {from, std::max(from + 1, std::round(span.to))};
}

// A bar of `width` units centred on `centre`; snapped, it is a whole number
// of units wide (at least one) and starts on a whole unit.
Span bar(qreal centre, qreal width, bool snap)
{
    if (!snap)
        return {centre - width / 2, centre + width / 2};
    const qreal whole = std::max<qreal>(1, std::round(width));
    const qreal from = std::floor(centre - whole / 2 + 0.5);
    return {from, from + whole};
}

IconShape rect(Span x, Span y, QColor top, QColor bottom, qreal radius = 0)
{
    return {IconShape::Kind::RoundedRect, QRectF(QPointF(x.from, y.from), QPointF(x.to, y.to)), radius, top,
            bottom};
}

IconShape circle(QPointF centre, qreal radius, QColor top, QColor bottom)
{
    return {IconShape::Kind::Circle, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
            0, top, bottom};
}

// The margin is a whole number of units. At size 16 it is round(1) = 1, giving a 14-unit tile from
// 1 to 15.
QRectF tileBox(int size)
{
    const qreal margin = std::round(TileMargin * size);
    return QRectF(margin, margin, size - 2 * margin, size - 2 * margin);
}

// Never less than one unit. At size 16 it is round(0.67) = 1, and at 256 it is round(10.67) = 11.
qreal edgeWidth(int size)
{
    return std::max<qreal>(1, std::round(EdgeWidth * size));
}

// The board: the tile inside its dark edge. Frets, strings and the dot are
// clipped to it.
QRectF boardBox(int size)
{
    const qreal edge = edgeWidth(size);
    return tileBox(size).adjusted(edge, edge, -edge, -edge);
}

QPainterPath boardPath(int size)
{
    const QRectF board = boardBox(size);
    const qreal corner = TileCorner * size - edgeWidth(size);
    QPainterPath path;
    path.addRoundedRect(board, corner, corner);
    return path;
}

// The shapes drawn on the board, clipped to it.
std::vector<IconShape> boardShapes(int size, bool snap)
{
    const QRectF board = boardBox(size);
    // Board fractions become absolute units, measured from the board's own left and top.
    const auto alongX = [&board](qreal fraction) { return board.left() + fraction * board.width(); };
    const auto alongY = [&board](qreal fraction) { return board.top() + fraction * board.height(); };
    const Span fullHeight{board.top(), board.bottom()};
    std::vector<IconShape> shapes;

    // The nut runs from the board's left edge to NutEnd across its width, over the full height.
    const Span nut = snapped({board.left(), alongX(NutEnd)}, snap);
    shapes.push_back(rect(nut, fullHeight, NutTop, NutBottom));
    std::vector<Span> frets;
    // The frets are kept so the dot can be placed against the first one.
    for (const qreal fret : FretCentres) {
        frets.push_back(bar(alongX(fret), FretWidth * size, snap));
        shapes.push_back(rect(frets.back(), fullHeight, FretTop, FretBottom));
    }

    std::vector<qreal> stringCentres;
    for (int string = 0; string < StringCount; ++string) {
        // Strings sit at (i + 0.5) / 4 of the board height: 0.125, 0.375, 0.625 and 0.875.
        const Span across = bar(alongY((string + 0.5) / StringCount), StringWidth * size, snap);
        // The centre is taken from the snapped span, so the dot lands on the string as it is
        // drawn.
        stringCentres.push_back((across.from + across.to) / 2);
        shapes.push_back(rect({board.left(), board.right()}, across, StringColour, StringColour));
    }

    // The note dot sits in the first fret space, on its string.
    const QPointF dotCentre((nut.to + frets.front().from) / 2, stringCentres[DotString]);
    const qreal dotRadius = DotRadius * size;
    // Below size 32 the dot is drawn without the white ring.
    if (size >= 32)
        shapes.push_back(circle(dotCentre, dotRadius + DotRing * size, RingColour, RingColour));
    shapes.push_back(circle(dotCentre, dotRadius, DotTop, DotBottom));
    return shapes;
}

QBrush brushFor(const IconShape& shape)
{
    // When both colours match, the fill is a plain colour and no gradient is made.
    if (shape.top == shape.bottom)
        return shape.top;
    // The gradient runs from the box's top edge to its bottom edge, in the painter's coordinates.
    QLinearGradient gradient(shape.box.topLeft(), shape.box.bottomLeft());
    gradient.setColorAt(0, shape.top);
    gradient.setColorAt(1, shape.bottom);
    return gradient;
}

void fill(QPainter& painter, const IconShape& shape)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brushFor(shape));
    if (shape.kind == IconShape::Kind::Circle)
        painter.drawEllipse(shape.box);
    else if (shape.radius > 0)
        painter.drawRoundedRect(shape.box, shape.radius, shape.radius);
    else
        painter.drawRect(shape.box);
}

// Two decimals, then trailing zeros and a bare point are stripped. For example, 12.50 becomes
// "12.5" and 100.00 becomes "100".
QString number(qreal value)
{
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString colourText(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

// The SVG element of one shape; `gradientId` names its gradient when it has one.
QString svgElement(const IconShape& shape, const QString& gradientId)
{
    // A shape with a gradient refers to it by id. Otherwise it uses its top colour as a hex value.
    const QString paint =
        gradientId.isEmpty() ? colourText(shape.top) : QStringLiteral("url(#%1)").arg(gradientId);
    const QRectF& b = shape.box;
    if (shape.kind == IconShape::Kind::Circle)
        return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>")
            .arg(number(b.center().x()), number(b.center().y()), number(b.width() / 2), paint);
    QString element = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                          .arg(number(b.x()), number(b.y()), number(b.width()), number(b.height()));
    if (shape.radius > 0)
        element += QStringLiteral(" rx=\"%1\"").arg(number(shape.radius));
    return element + QStringLiteral(" fill=\"%1\"/>").arg(paint);
}

// With SVG's default bounding-box units, y1 = 0 to y2 = 1 runs over the shape's own box.
QString svgGradient(const IconShape& shape, const QString& id)
{
    // Gradients run over each shape's own box, as QLinearGradient does above.
    return QStringLiteral("<linearGradient id=\"%1\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                          "<stop offset=\"0\" stop-color=\"%2\"/><stop offset=\"1\" stop-color=\"%3\"/>"
                          "</linearGradient>")
        .arg(id, colourText(shape.top), colourText(shape.bottom));
}

} // namespace

std::vector<int> IconPainter::rasterSizes()
{
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

// Vector order is paint order: the dark edge tile, then the wood board inset by the edge width
// with its corner shrunk to match, then the board shapes on top.
std::vector<IconShape> IconPainter::shapes(int size, bool snapToPixels)
{
    const QRectF tile = tileBox(size);
    const QRectF board = boardBox(size);
    const qreal corner = TileCorner * size;
    std::vector<IconShape> shapes;
    shapes.push_back(
        rect({tile.left(), tile.right()}, {tile.top(), tile.bottom()}, EdgeColour, EdgeColour, corner));
    shapes.push_back(rect({board.left(), board.right()}, {board.top(), board.bottom()}, WoodTop, WoodBottom,
                          corner - edgeWidth(size)));
    for (IconShape& shape : boardShapes(size, snapToPixels))
        shapes.push_back(shape);
    return shapes;
}

QImage IconPainter::paint(int size)
{
    const std::vector<IconShape> all = shapes(size, true);
    const std::vector<IconShape> onBoard = boardShapes(size, true);
    // The shapes before this index are the tile shapes, drawn straight onto the image. The rest
    // belong on the board layer.
    const std::size_t tileShapes = all.size() - onBoard.size();

    // Drawn premultiplied and converted to plain ARGB32 on return.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < tileShapes; ++i)
        fill(painter, all[i]);

    // The board's content is drawn on a layer of its own and cut to the
    // board's rounded outline with a smooth mask; a clip path would leave
    // jagged corners.
    QImage layer(size, size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter board(&layer);
        board.setRenderHint(QPainter::Antialiasing);
        for (const IconShape& shape : onBoard)
            fill(board, shape);
        // DestinationIn keeps layer pixels only where the board path is filled, with the path's
        // antialiased alpha. This gives the layer smooth rounded corners.
        board.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        board.fillPath(boardPath(size), Qt::black);
    }
    painter.drawImage(0, 0, layer);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray IconPainter::svg()
{
    // Snapping is off, so the SVG keeps fractional coordinates.
    const std::vector<IconShape> all = shapes(SvgSize, false);
    const std::size_t tileShapes = all.size() - boardShapes(SvgSize, false).size();
    const QRectF board = boardBox(SvgSize);
    const qreal boardCorner = TileCorner * SvgSize - edgeWidth(SvgSize);

    QString gradients;
    QStringList elements;
    for (std::size_t i = 0; i < all.size(); ++i) {
        QString id;
        // Only two-colour shapes get a gradient. Its id "g" plus the shape's index is unique
        // within the file.
        if (all[i].top != all[i].bottom) {
            id = QStringLiteral("g%1").arg(i);
            gradients += QStringLiteral("    ") + svgGradient(all[i], id) + u'\n';
        }
        // The clipped group opens before the first board shape and is closed after the loop.
        if (i == tileShapes)
            elements << QStringLiteral("  <g clip-path=\"url(#board)\">");
        elements << (i >= tileShapes ? QStringLiteral("    ") : QStringLiteral("  ")) +
                        svgElement(all[i], id);
    }
    elements << QStringLiteral("  </g>");

    QString text;
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    text += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                           "viewBox=\"0 0 %1 %1\">\n")
                .arg(SvgSize);
    text += QStringLiteral("  <title>Quillon</title>\n  <defs>\n") + gradients;
    // The clip rectangle repeats the board box and its corner, so the SVG cuts the board shapes
    // the same way paint's mask does.
    text += QStringLiteral(
                "    <clipPath id=\"board\"><rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"/>"
                "</clipPath>\n")
                .arg(number(board.x()), number(board.y()), number(board.width()), number(board.height()),
                     number(boardCorner));
    text += QStringLiteral("  </defs>\n") + elements.join(u'\n') + QStringLiteral("\n</svg>\n");
    return text.toUtf8();
}
