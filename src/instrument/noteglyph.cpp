#include "instrument/noteglyph.h"

#include "instrument/notenames.h"

#include <QImage>
#include <QPainter>

namespace {

QRect toQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.width(), r.height());
}

// The glyph's top-left corner lies this far left of and above the given point.
constexpr int GlyphOffset = 10;

} // namespace

TRect DrawNoteGlyph(QPainter& canvas, int code, int system, int x, int y, const QImage& glyphs,
                    const QImage& outlines)
{
    const GlyphChoice choice = ChooseGlyph(code, system);
    const TRect target{x - GlyphOffset, y - GlyphOffset, x - GlyphOffset + GlyphCellSize,
                       y - GlyphOffset + GlyphCellSize};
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
