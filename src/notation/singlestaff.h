#pragma once

#include "notation/staffgeometry.h"
#include "notation/staffglyphs.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <vector>

// One five-line staff with a treble or bass clef and up to 20 whole notes,
// spelled with sharps or flats, with ledger lines and natural signs.
// The drawing lives in a picture that notes are added to and cleared from
// without redrawing the staff; painting copies it to the screen.
class TSingleStaff : public QWidget {
    Q_OBJECT
public:
    explicit TSingleStaff(QWidget* parent = nullptr);

    int LineH() const { return m_lineH; }
    void SetLineH(int value);
    QColor BgColor() const { return m_bgColor; }
    void SetBgColor(const QColor& value);
    int StaffType() const { return m_staffType; }
    void SetStaffType(int value);
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool value);
    // Kept for callers; lines are always one pixel wide.
    int LineThickness() const { return m_lineThickness; }
    void SetLineThickness(int value) { m_lineThickness = value; }

    int YOffset() const { return m_yOffset; }
    void SetYOffset(int pixels);

    // When set, notes that would leave the staff's height are drawn whole
    // octaves nearer under an octave sign ("8va", "8vb", ...).
    bool FitNotes() const { return m_fitNotes; }
    void SetFitNotes(bool on);
    // The octave sign in use: 0 none, 1 "8va", 2 "15ma", -1 "8vb", ...
    int Ottava() const { return m_ottava; }

    // Pictures handed in by the program; a null picture leaves that glyph out.
    void SetGlyphs(const StaffGlyphs& glyphs);
    const StaffGlyphs& Glyphs() const { return m_glyphs; }

    // Notes of the major key on `keyTonic` are written with its letters
    // (G-flat major writes C-flat, not B); -1 for no key. Notes already
    // written keep their spelling.
    void SetSpellingKey(int keyTonic) { m_spellingKey = keyTonic; }
    int SpellingKey() const { return m_spellingKey; }
    void AddNote(int note, bool flatSpelling);
    void AddNoteUnique(int note, bool flatSpelling);
    void ClearNotes();
    const std::vector<StaffNote>& Notes() const { return m_notes; }
    // y of the five lines as of the last full paint (offset not included).
    const std::array<int, 5>& LineY() const { return m_lineY; }

    // Sizes `image` to the control and draws background, staff and notes.
    void RenderTo(QImage& image);
    // The control's current drawing, as the screen shows it.
    QImage Picture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_spellingKey = -1;
    void repaintAll();
    void ensurePicture();
    void paintFull(QImage& image);
    void paintStaff(QPainter& p, int width, int height);
    void paintNote(QPainter& p, int index, int height);
    void clearNoteArea(QPainter& p, int width, int height);
    void paintOttavaSign(QPainter& p, int height);
    // Chooses the octave sign for the notes at `height`; true when it changed.
    bool refit(int height);
    void copyGlyph(QPainter& p, int x, int y, const QImage& glyph);

    int m_lineH = 9;
    QColor m_bgColor = Qt::white;
    int m_staffType = stTreble;
    bool m_vertical = false;
    int m_lineThickness = 1;
    int m_yOffset = 0;
    bool m_fitNotes = false;
    int m_ottava = 0;
    StaffGlyphs m_glyphs;
    std::vector<StaffNote> m_notes;
    std::array<int, 5> m_lineY{};
    QImage m_picture;
    bool m_pictureValid = false;
};
