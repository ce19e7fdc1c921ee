#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>

#include <vector>

// One filled shape of the program's icon: a rounded rectangle or a circle,
// filled with a vertical gradient (equal colours for a plain fill).
struct IconShape {
    enum class Kind { RoundedRect, Circle };
    Kind kind = Kind::RoundedRect;
    QRectF box;       // a circle's bounding square
    qreal radius = 0; // corner radius of a rounded rectangle
    QColor top;
    QColor bottom;
};

// The program's icon: a piece of fingerboard seen from above (nut, two frets,
// four strings) with one note dot, on a rounded rosewood tile. The raster
// sizes and the SVG draw the same shapes; the raster snaps bars to whole
// pixels, so frets and strings stay crisp at 16 pixels.
class IconPainter {
public:
    // The hicolor sizes the icon is drawn at.
    static std::vector<int> rasterSizes();

    // The shapes at an icon size of `size` units, back to front.
    static std::vector<IconShape> shapes(int size, bool snapToPixels);

    // The icon on a transparent square of size x size pixels.
    static QImage paint(int size);

    // The icon as a standalone SVG document, 256 x 256 units.
    static QByteArray svg();
};
