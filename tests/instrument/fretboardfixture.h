#pragma once

#include "instrument/notenames.h"
#include "instrument/fretboard.h"

#include <QColor>
#include <QImage>
#include <QPainter>

// Pictures and boards the fretboard tests share. The glyph sheets are drawn
// here: every glyph a small black block, every outline and the dot masks a black disc (merged
// in inverted, it paints a white dot).
namespace fretboard_test {

inline const QColor NutColour(0xF2, 0xE4, 0xC4);
inline constexpr QRgb Wire = 0xFF808080;   // the wire's darker edge, on its line
inline constexpr QRgb Silver = 0xFFC0C0C0; // the wire's body
inline constexpr QRgb InlayYellow = 0xFFFFFF00;

inline QImage nutPicture()
{
    QImage nut(12, 320, QImage::Format_RGB32);
    nut.fill(NutColour);
    return nut;
}

inline QImage glyphSheet(bool outline)
{
    const int side = 19 * (GlyphCellSize + 1) + 1;
    QImage sheet(side, 3 * (GlyphCellSize + 1) + 1, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 19; ++column) {
            const int left = column * (GlyphCellSize + 1) + 1;
            const int top = row * (GlyphCellSize + 1) + 1;
            if (outline || column == 18) // column 18 holds the plain dot masks
                p.drawEllipse(QRect(left + 2, top + 2, 20, 20));
            else
                p.drawRect(QRect(left + 8, top + 8, 8, 8));
        }
    return sheet;
}

// A guitar of the form's size with a black background and the test nut.
struct Board {
    TVGuitar guitar;

    explicit Board(int width = 889, int height = 157)
    {
        guitar.resize(width, height);
        guitar.SetNutPicture(nutPicture());
    }
    QImage render() { return guitar.Render(); }
    const PositionRecord& place(int string, int fret) const
    {
        return guitar.Position(guitar.PositionIndex(string, fret));
    }
};

// The y of a row between strings 3 and 4, where no string crosses a fret.
inline int betweenStrings(const TVGuitar& g)
{
    return (g.Geometry().StringY[3] + g.Geometry().StringY[4]) / 2;
}

} // namespace fretboard_test
