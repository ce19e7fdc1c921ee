#pragma once

#include <QImage>
#include <QString>

// The two note-glyph sheets: 19 x 3 cells of 24 pixels with 1-pixel gaps.
// The glyph sheet holds black note names on white, a round dot mask in
// column 18 of row 0 and a square dot mask in column 18 of row 2; the outline
// sheet holds, cell for cell, each glyph grown by a halo. The board paints a
// mask with dest OR NOT source, so the black of a mask becomes white on the
// board, and then ANDs the glyph on top.
class GlyphSheetPainter {
public:
    static constexpr int Columns = 19;
    static constexpr int Rows = 3;
    static constexpr int Cell = 24;
    static constexpr int Width = Columns * (Cell + 1) + 1; // 476
    static constexpr int Height = Rows * (Cell + 1) + 1;   // 76
    // Where the board centres a dot inside the destination cell.
    static constexpr int CentreX = 11;
    static constexpr int CentreY = 12;

    GlyphSheetPainter();

    const QImage& glyphs() const { return m_glyphs; }
    const QImage& outlines() const { return m_outlines; }

    // The label of a cell; empty for cells that are never looked up and for
    // the two masks.
    static QString label(int column, int row);

private:
    QImage renderLabel(const QString& label, bool roman) const;
    void paintMasks();

    QImage m_glyphs;   // Format_RGB32, black on white
    QImage m_outlines; // Format_RGB32, black halos on white
};
