#include "instrument/noteglyph.h"

#include "instrument/notenames.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

QRect toQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.width(), r.height());
}

// The glyph's top-left corner lies this far left of and above the given point.
constexpr int GlyphOffset = 10;

// A glyph at the canvas's edge is moved onto it, halo and all, with one pixel
// to spare for the used rectangle the caller erases.
TRect keptOnCanvas(const TRect& target, const QPainter& canvas)
{
    const QPaintDevice* device = canvas.device();
    if (!device || device->width() < GlyphCellSize + 2 || device->height() < GlyphCellSize + 2)
        return target;
    const int dx = std::clamp(target.Left, 1, device->width() - 1 - GlyphCellSize) - target.Left;
    const int dy = std::clamp(target.Top, 1, device->height() - 1 - GlyphCellSize) - target.Top;
    return {target.Left + dx, target.Top + dy, target.Right + dx, target.Bottom + dy};
}

} // namespace

TRect DrawNoteGlyph(QPainter& canvas, int code, int system, int x, int y, const QImage& glyphs,
                    const QImage& outlines, int keyTonic)
{
    const GlyphChoice choice = ChooseGlyph(code, system, keyTonic);
    const TRect target = keptOnCanvas(
        {x - GlyphOffset, y - GlyphOffset, x - GlyphOffset + GlyphCellSize, y - GlyphOffset + GlyphCellSize},
        canvas);
    const QImage& maskSheet = choice.maskFromOutline ? outlines : glyphs;
    if (!glyphs.isNull() && !maskSheet.isNull()) {
        const QPainter::CompositionMode mode = canvas.compositionMode();
        canvas.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination); // MERGEPAINT: the white dot
        canvas.drawImage(toQRect(target), maskSheet, toQRect(choice.mask));
        canvas.setCompositionMode(QPainter::RasterOp_SourceAndDestination); // SRCAND: the black name
        canvas.drawImage(toQRect(target), glyphs, toQRect(choice.glyph));
        canvas.setCompositionMode(mode);
    }
    return target.grown(1);
}
