/*
 * Draws a five-line staff with a clef, whole notes, accidentals, ledger lines and an optional
 * octave sign into a cached RGB32 picture, which paintEvent copies to the screen. Setters that
 * change the look mark the picture stale, and the next paint rebuilds it through paintFull.
 * AddNote and ClearNotes edit a valid picture in place instead, painting one note or clearing the
 * note area. A sign that changes, or that is nonzero when adding, forces a full rebuild. refit
 * picks the sign from the notes and the height before any drawing uses it.
 */
#include "notation/singlestaff.h"

#include "base/errorlog.h"
#include "instrument/notenames.h"

#include <QFont>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

TSingleStaff::TSingleStaff(QWidget* parent) : QWidget(parent), m_glyphs(DrawnStaffGlyphs())
{
    // The picture covers every pixel, so the background erase is skipped.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Each setter returns early on an equal value so no redraw is queued; otherwise the whole picture
// is rebuilt on the next paint.
void TSingleStaff::SetLineH(int value)
{
    if (value == m_lineH)
        return;
    m_lineH = value;
    repaintAll();
}

void TSingleStaff::SetBgColor(const QColor& value)
{
    if (value == m_bgColor)
        return;
    m_bgColor = value;
    repaintAll();
}

void TSingleStaff::SetStaffType(int value)
{
    if (value == m_staffType)
        return;
    m_staffType = value;
    repaintAll();
}

void TSingleStaff::SetVertical(bool value)
{
    if (value == m_vertical)
        return;
    m_vertical = value;
    repaintAll();
}

void TSingleStaff::SetYOffset(int pixels)
{
    if (pixels == m_yOffset)
        return;
    m_yOffset = pixels;
    repaintAll();
}

void TSingleStaff::SetFitNotes(bool on)
{
    if (on == m_fitNotes)
        return;
    m_fitNotes = on;
    repaintAll();
}

void TSingleStaff::SetGlyphs(const StaffGlyphs& glyphs)
{
    // Always redraws, since glyph pictures are not compared.
    m_glyphs = NormalizedStaffGlyphs(glyphs);
    repaintAll();
}

void TSingleStaff::AddNote(int note, bool flatSpelling)
{
    // Out-of-range notes and any note past the twentieth are logged and dropped, and the staff
    // stays as it was.
    if (note < 0 || note > 127) {
        LogError(0, "Staff.AddNote");
        return;
    }
    if (m_notes.size() >= static_cast<size_t>(MaxStaffNotes)) {
        LogError(0, "Staff full");
        return;
    }
    // The spelling is fixed at this point, so a later SetSpellingKey leaves this note as written.
    const NoteSpelling spelling = SpellingInKey(note, !flatSpelling, m_spellingKey);
    m_notes.push_back(SpelledStaffNote(note, spelling.letter, spelling.accidental));
    // This copy is taken before sorting; its first entries are compared with the sorted list to
    // see whether only the new note's slot is new.
    const std::vector<StaffNote> before = m_notes;
    SortStaffNotes(m_notes);
    ApplyDisplacement(m_notes);
    ApplyNaturals(m_notes);
    const bool signChanged = refit(height());
    // With a stale picture, the next paint draws everything, the new note included.
    if (!m_pictureValid)
        return;
    if (signChanged || m_ottava != 0) {
        // Every note moves under a new sign, and a sign's line reaches over every note.
        repaintAll();
        return;
    }
    QPainter p(&m_picture);
    // Example: with 60 and 64 held, adding 67 sorts it last, the first two match the copy, and
    // only slot 2 is painted. Adding 62 instead sorts it into the middle, 64 no longer matches its
    // old slot, and all notes are redrawn.
    const bool onlyLastChanged = std::equal(m_notes.begin(), m_notes.end() - 1, before.begin(),
                                            [](const StaffNote& a, const StaffNote& b) {
                                                return a.Note == b.Note && a.Step == b.Step &&
                                                       a.Natural == b.Natural && a.Displaced == b.Displaced;
                                            });
    if (onlyLastChanged) {
        paintNote(p, static_cast<int>(m_notes.size()) - 1, height());
    } else {
        // The new note moved others to new columns: redraw the whole note area.
        clearNoteArea(p, width(), height());
        // The bands leave the staff-line rows and the columns left of NoteAreaLeft alone, so the
        // lines and clef survive the clear.
        for (int i = 0; i < static_cast<int>(m_notes.size()); ++i)
            paintNote(p, i, height());
    }
    p.end();
    update();
}

void TSingleStaff::AddNoteUnique(int note, bool flatSpelling)
{
    // Compares pitch only, so the same note in another spelling counts as present.
    const bool present =
        std::any_of(m_notes.begin(), m_notes.end(), [note](const StaffNote& n) { return n.Note == note; });
    if (!present)
        AddNote(note, flatSpelling);
}

void TSingleStaff::ClearNotes()
{
    m_notes.clear();
    // When the sign changes because the notes are gone, the full repaint removes its text and
    // dashed line.
    const bool signChanged = refit(height());
    if (!m_pictureValid)
        return;
    if (signChanged) {
        repaintAll();
        return;
    }
    QPainter p(&m_picture);
    clearNoteArea(p, width(), height());
    p.end();
    update();
}

void TSingleStaff::RenderTo(QImage& image)
{
    // Draws into a separate image at least one pixel each way and leaves the cached picture as it
    // is, though refit and the line positions follow this image's height.
    image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    paintFull(image);
}

QImage TSingleStaff::Picture()
{
    ensurePicture();
    return m_picture;
}

void TSingleStaff::paintEvent(QPaintEvent* event)
{
    ensurePicture();
    QPainter p(this);
    // Only the exposed rectangle is copied.
    p.drawImage(event->rect(), m_picture, event->rect());
}

void TSingleStaff::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pictureValid = false;
}

void TSingleStaff::repaintAll()
{
    m_pictureValid = false;
    update();
}

void TSingleStaff::ensurePicture()
{
    // A picture of another size counts as stale even when marked valid.
    if (m_pictureValid && m_picture.size() == size())
        return;
    m_picture = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    paintFull(m_picture);
    m_pictureValid = true;
}

void TSingleStaff::paintFull(QImage& image)
{
    // The sign is chosen first, because every note position below depends on it.
    refit(image.height());
    QPainter p(&image);
    p.fillRect(image.rect(), m_bgColor);
    paintStaff(p, image.width(), image.height());
    for (int i = 0; i < static_cast<int>(m_notes.size()); ++i)
        paintNote(p, i, image.height());
    paintOttavaSign(p, image.height());
}

bool TSingleStaff::refit(int height)
{
    const int before = m_ottava;
    // Without FitNotes the sign stays 0 and notes are drawn where written.
    m_ottava = m_fitNotes ? FittingOttava({m_staffType, height, m_lineH, m_yOffset}, m_notes) : 0;
    return m_ottava != before;
}

void TSingleStaff::paintOttavaSign(QPainter& p, int height)
{
    if (m_ottava == 0 || m_notes.empty())
        return;
    // Above the staff and every note for a sign above, below them for one below.
    const std::array<int, 5> lines = StaffLineYs(height, m_lineH);
    // Starting from the outer lines keeps the sign clear of the staff even when every note lies
    // inside it.
    int top = lines[0] + m_yOffset;
    int bottom = lines[4] + m_yOffset;
    for (const StaffNote& n : m_notes) {
        const InkRows rows =
            NoteInkRows(n, StepHeight(m_staffType, n.Step - 7 * m_ottava, height, m_lineH) + m_yOffset);
        top = std::min(top, rows.top);
        bottom = std::max(bottom, rows.bottom);
    }
    // Example: topmost ink at row 20 puts a sign above at 20 - 2 - 11 = 7, and bottom ink at 90
    // puts a sign below at 93.
    const int signTop = m_ottava > 0 ? top - OttavaSignGap - OttavaSignHeight : bottom + OttavaSignGap + 1;
    const int left = AccidentalColumnX(0, m_vertical, false);
    QFont font(QStringLiteral("serif"));
    font.setPixelSize(OttavaSignHeight);
    font.setItalic(true);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    const QRect signRect(left, signTop, 40, OttavaSignHeight);
    QRect used;
    // The used rectangle receives the text's drawn bounds, and the dashed line starts from its
    // right edge.
    p.drawText(signRect, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(OttavaSignText(m_ottava)),
               &used);
    // Several notes: a dashed line from the sign over the last one, hooked toward the notes.
    const int lastColumn = NoteColumnX(static_cast<int>(m_notes.size()) - 1, m_vertical, false);
    // Example: three notes put the last column at 136, so two-pixel dashes every four pixels run
    // from three past the text to 149.
    if (!m_vertical && m_notes.size() > 1 && lastColumn + 13 > used.right() + 3) {
        const int lineY = signTop + OttavaSignHeight / 2;
        const int right = lastColumn + 13;
        for (int x = used.right() + 3; x <= right; x += 4)
            p.fillRect(x, lineY, 2, 1, Qt::black);
        const int hook = m_ottava > 0 ? 1 : -1;
        // The hook is 4 rows long: down toward the notes under a sign above, up under a sign
        // below. normalized keeps the rectangle's size positive.
        p.fillRect(QRect(QPoint(right, lineY), QPoint(right, lineY + hook * 4)).normalized(), Qt::black);
    }
    p.restore();
}

void TSingleStaff::paintStaff(QPainter& p, int width, int height)
{
    // Stored without the offset, which is added to each line as it is drawn.
    m_lineY = StaffLineYs(height, m_lineH);
    for (int y : m_lineY)
        p.fillRect(0, y + m_yOffset, width, 1, Qt::black);
    if (m_staffType == stTreble)
        copyGlyph(p, ClefX, TrebleClefTop(m_lineY) + m_yOffset, m_glyphs.Treble);
    else if (m_staffType == stBass)
        copyGlyph(p, ClefX, BassClefTop(m_lineY) + m_yOffset, m_glyphs.Bass);
}

void TSingleStaff::paintNote(QPainter& p, int index, int height)
{
    const StaffNote& n = m_notes[static_cast<size_t>(index)];
    // A Note of 0 marks an empty slot and draws nothing.
    if (n.Note == 0)
        return;
    const int x = NoteColumnX(index, m_vertical, n.Displaced);
    const int ax = AccidentalColumnX(index, m_vertical, n.Displaced);
    // Under an octave sign the note sits that many octaves nearer.
    const int step = n.Step - 7 * m_ottava;
    // Example: under 8va, a note at step 16 is drawn at step 9.
    const int y = StepHeight(m_staffType, step, height, m_lineH);
    copyGlyph(p, x, NoteHeadTop(y) + m_yOffset, m_glyphs.WholeNote);
    for (int ledger : LedgerSteps(m_staffType, step)) {
        const int ly = StepHeight(m_staffType, ledger, height, m_lineH) + m_yOffset;
        // Each ledger line is 22 pixels wide and starts 4 left of the head's column.
        p.fillRect(x - 4, ly, 22, 1, Qt::black);
    }
    // All accidentals share one column; notes from SpelledStaffNote and ApplyNaturals carry at
    // most one of them.
    if (n.Flat)
        copyGlyph(p, ax, FlatTop(y) + m_yOffset, m_glyphs.Flat);
    if (n.Sharp)
        copyGlyph(p, ax, SharpTop(y) + m_yOffset, m_glyphs.Sharp);
    if (n.Natural)
        copyGlyph(p, ax, NaturalTop(y) + m_yOffset, m_glyphs.Natural);
}

void TSingleStaff::clearNoteArea(QPainter& p, int width, int height)
{
    for (const StaffBand& band : StaffClearBands(height, m_lineH)) {
        const int top = band.top + m_yOffset;
        const int bottom = band.bottom + m_yOffset;
        // Example: lines at 32, 41, 50, 59 and 68 on a 100-row staff give bands 0..31, 33..40 and
        // so on to 69..99, filled from x 60 to the right edge.
        p.fillRect(QRect(QPoint(NoteAreaLeft, top), QPoint(width - 1, bottom)), m_bgColor);
    }
    // With an offset the bands move down; the rows above them hold no line either.
    if (m_yOffset > 0)
        p.fillRect(QRect(QPoint(NoteAreaLeft, 0), QPoint(width - 1, m_yOffset - 1)), m_bgColor);
}

void TSingleStaff::copyGlyph(QPainter& p, int x, int y, const QImage& glyph)
{
    if (glyph.isNull())
        return;
    // AND: white leaves the staff as it is, black ink shows.
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(x, y, glyph);
    p.restore();
}
