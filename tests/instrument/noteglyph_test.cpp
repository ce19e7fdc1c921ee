#include "fretboardfixture.h"

#include "instrument/noteglyph.h"

#include <gtest/gtest.h>

using namespace fretboard_test;

namespace {

TEST(DrawNoteGlyph, MergesAWhiteDotAndAndsTheBlackName)
{
    // The sheets as drawn here and as monochrome bitmaps, the way they are stored.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_Mono})
        for (int style : {gsNoteNames, gsRoundDots}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " style " << style);
            const QImage sheet = glyphSheet(false).convertToFormat(format);
            const QImage outline = glyphSheet(true).convertToFormat(format);
            SelectGlyphs(style);
            QImage canvas(60, 60, QImage::Format_RGB32);
            canvas.fill(QColor(0x40, 0x60, 0x20));
            QPainter p(&canvas);
            const TRect used = DrawNoteGlyph(p, 40, gnEnglish, 30, 30, sheet, outline);
            p.end();
            EXPECT_EQ(used, (TRect{19, 19, 45, 45}));
            // The cell's top-left is (20, 20): disc from +2, block from +8.
            EXPECT_EQ(canvas.pixel(20 + 12, 20 + 12), qRgb(0, 0, 0));         // the name
            EXPECT_EQ(canvas.pixel(20 + 5, 20 + 12), qRgb(0xFF, 0xFF, 0xFF)); // the white dot
            EXPECT_EQ(canvas.pixel(20, 20), qRgb(0x40, 0x60, 0x20));          // outside the mask
            EXPECT_EQ(canvas.pixel(18, 30), qRgb(0x40, 0x60, 0x20));          // outside the cell
        }
    SelectGlyphs(gsNoteNames);
}

TEST(DrawNoteGlyph, UsesTheSheetCellOfTheCode)
{
    // A sheet whose only black glyph is "A#" (column 14, row 0).
    QImage sheet(19 * 25 + 1, 76, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    const TRect cell = GlyphCell(10, true, gnEnglish);
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x)
            sheet.setPixel(x, y, qRgb(0, 0, 0));
    QImage white(sheet.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    auto draws = [&](int code) {
        QImage canvas(40, 40, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        DrawNoteGlyph(p, code, gnEnglish, 20, 20, sheet, white);
        p.end();
        return canvas.pixel(20, 20) == qRgb(0, 0, 0);
    };
    EXPECT_TRUE(draws(40 + 10));  // A# labelled dot
    EXPECT_TRUE(draws(64 + 10));  // A# bare label code
    EXPECT_FALSE(draws(28 + 10)); // Bb is another cell
}

} // namespace
