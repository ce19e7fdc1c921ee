#pragma once

#include "base/rect.h"

class QImage;
class QPainter;

// Draws the labelled dot of mark `code` centred near (x, y) from the glyph
// sheets: a white dot or halo (the mask merged in), then the black name
// (the glyph ANDed in). Returns the rectangle it touched, grown by one pixel,
// so the caller can erase exactly that. The painter must draw on a raster
// image (RGB32 or ARGB32 premultiplied) for the raster operations. Note
// names take the spelling of the major key on `keyTonic`, when there is one.
TRect DrawNoteGlyph(QPainter& canvas, int code, int system, int x, int y, const QImage& glyphs,
                    const QImage& outlines, int keyTonic = -1);
