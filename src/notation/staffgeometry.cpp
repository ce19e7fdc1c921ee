/*
 * Keeps the staff's arithmetic apart from painting. It spells note numbers into diatonic steps
 * with accidentals, orders notes, marks seconds and natural signs, and maps steps to rows, ledger
 * lines, columns and clear bands. A new note goes through spelling, SortStaffNotes,
 * ApplyDisplacement and ApplyNaturals in that order, because the last two compare neighbours in
 * sorted order. FittingOttava then measures the ink of all notes at growing octave shifts to find
 * the sign that keeps it inside the staff's edges.
 */
#include "notation/staffgeometry.h"

#include "notation/staffglyphs.h"

#include <algorithm>

#include <cstdlib>

namespace {

// Letter index (C = 0 .. B = 6) of each pitch class, spelled with sharps / flats.
constexpr int SharpLetter[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr int FlatLetter[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
// Marks the pitch classes that SpellStaffNote gives a sharp or a flat.
constexpr bool Black[12] = {false, true, false, true, false, false, true, false, true, false, true, false};

// The sort key is pitch, then step, then a flat first, so two spellings of one pitch keep a fixed
// order.
bool comesBefore(const StaffNote& a, const StaffNote& b)
{
    if (a.Note != b.Note)
        return a.Note < b.Note;
    if (a.Step != b.Step)
        return a.Step < b.Step;
    return a.Flat && !b.Flat;
}

} // namespace

StaffNote SpellStaffNote(int note, bool flatSpelling)
{
    StaffNote slot;
    // A negative note gives an empty slot with Note 0.
    if (note < 0)
        return slot;
    const int pc = note % 12;
    const int letter = flatSpelling ? FlatLetter[pc] : SharpLetter[pc];
    slot.Note = note;
    // Seven steps per octave, shifted so that note 60 with letter 0 is step 0: 5 * 7 + 0 - 35.
    slot.Step = (note / 12) * 7 + letter - 35;
    slot.Flat = Black[pc] && flatSpelling;
    slot.Sharp = Black[pc] && !flatSpelling;
    return slot;
}

StaffNote SpelledStaffNote(int note, int letter, int accidental)
{
    StaffNote slot;
    if (note < 0)
        return slot;
    // The octave is that of the letter's own pitch, the note without its accidental.
    const int letterNote = note - accidental;
    slot.Note = note;
    // Example: 59 written as C-flat has letter 0 and accidental -1, so letterNote 60 gives step 0,
    // one above the step -1 of 59 written as B.
    slot.Step = (letterNote / 12) * 7 + letter - 35;
    slot.Flat = accidental < 0;
    slot.Sharp = accidental > 0;
    return slot;
}

void SortStaffNotes(std::vector<StaffNote>& notes)
{
    // Adjacent passes until nothing moves, as the slots are few.
    bool moved = true;
    // Each pass swaps neighbours that are out of order, and a pass without a swap ends the loop.
    while (moved) {
        moved = false;
        for (size_t i = 1; i < notes.size(); ++i) {
            if (comesBefore(notes[i], notes[i - 1])) {
                std::swap(notes[i], notes[i - 1]);
                moved = true;
            }
        }
    }
}

void ApplyDisplacement(std::vector<StaffNote>& notes)
{
    for (StaffNote& n : notes)
        n.Displaced = false;
    // Example: steps 0, 1, 2 give false, true, false, so a run of seconds alternates sides, and
    // any gap starts again at false.
    for (size_t i = 1; i < notes.size(); ++i) {
        if (notes[i].Step == notes[i - 1].Step + 1)
            notes[i].Displaced = !notes[i - 1].Displaced;
    }
}

void ApplyNaturals(std::vector<StaffNote>& notes)
{
    for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].Flat || notes[i].Sharp)
            continue;
        // Only earlier notes, lower or equal in pitch after sorting, are checked, and one altered
        // note of the same letter is enough.
        for (size_t n = 0; n < i; ++n) {
            // Remainder keeps the sign of the step, so octaves below middle C
            // only match each other.
            if (notes[n].Step % 7 == notes[i].Step % 7 && (notes[n].Flat || notes[n].Sharp)) {
                notes[i].Natural = true;
                break;
            }
        }
    }
}

std::array<int, 5> StaffLineYs(int height, int lineH)
{
    std::array<int, 5> y{};
    // The lines are centred on the middle line. Example: height 100 and lineH 9 give 32, 41, 50,
    // 59 and 68.
    y[0] = height / 2 - 2 * lineH;
    for (size_t k = 1; k < 5; ++k)
        y[k] = y[k - 1] + lineH;
    return y;
}

int StepHeight(int staffType, int step, int height, int lineH)
{
    const int half = step / 2; // truncates toward zero, as the rule wants
    const bool odd = step % 2 != 0;
    if (staffType == stTreble) {
        if (step >= 0)
            return height / 2 + 3 * lineH - half * lineH - (odd ? lineH / 2 : 0);
        // Below step 0 the half truncates toward zero, so step -1 is 77 + 4 = 81 and step -2 is
        // 86.
        return height / 2 + 3 * lineH + std::abs(half) * lineH + (odd ? lineH / 2 : 0);
    }
    if (staffType == stBass) {
        if (step >= 0)
            return height / 2 - 3 * lineH - half * lineH - (odd ? lineH / 2 : 0);
        // Odd steps below zero round the half line up here, so with lineH 9 step -1 lies 5 rows
        // under step 0, against 4 on the treble.
        return height / 2 - 3 * lineH + std::abs(half) * lineH + (odd ? (lineH + 1) / 2 : 0);
    }
    return 0;
}

std::vector<int> LedgerSteps(int staffType, int step)
{
    int from = 1;
    int to = 0;
    if (staffType == stTreble) {
        // Treble: step 12 is the first ledger above the top line at step 10, and steps 0 and below
        // take ledgers from step 0 down.
        if (step > 11) {
            from = 12;
            to = step;
        } else if (step <= 0) {
            from = step;
            to = 0;
        }
    } else if (staffType == stBass) {
        if (step >= 0) {
            from = 0;
            to = step;
        } else if (step < -10) {
            from = step;
            to = -11;
        }
    }
    std::vector<int> steps;
    // Only even steps lie on lines. Example: treble step -3 gives -2 and 0, and step 15 gives 12
    // and 14.
    for (int s = from; s <= to; ++s) {
        if (s % 2 == 0)
            steps.push_back(s);
    }
    return steps;
}

int NoteColumnX(int index, bool vertical, bool displaced)
{
    // The vertical layout stacks every slot in one column, and a displaced note moves 10 to the
    // right.
    if (vertical)
        return displaced ? 90 : 80;
    // Example: slot 2 sits at 80 + 56 = 136, with its accidentals at 126.
    return 80 + 28 * index;
}

int AccidentalColumnX(int index, bool vertical, bool displaced)
{
    return NoteColumnX(index, vertical, displaced) - (vertical ? 18 : 10);
}

int TrebleClefTop(const std::array<int, 5>& lines)
{
    return lines[3] - 38; // the curl sits on the G line
}

int BassClefTop(const std::array<int, 5>& lines)
{
    return lines[1] - 9; // the dots frame the F line
}

std::array<StaffBand, 6> StaffClearBands(int height, int lineH)
{
    const std::array<int, 5> lines = StaffLineYs(height, lineH);
    std::array<StaffBand, 6> bands{};
    // The bands exclude the line rows themselves, so filling them leaves the lines in place.
    bands[0] = {0, lines[0] - 1};
    for (size_t k = 1; k < 5; ++k)
        bands[k] = {lines[k - 1] + 1, lines[k] - 1};
    bands[5] = {lines[4] + 1, height - 1};
    return bands;
}

const char* OttavaSignText(int octaves)
{
    // The number counts the notes of the interval: 8 for one octave, 15 for two.
    static const char* const above[MaxOttava + 1] = {"", "8va", "15ma", "22ma", "29ma", "36ma"};
    static const char* const below[MaxOttava + 1] = {"", "8vb", "15mb", "22mb", "29mb", "36mb"};
    // Shifts outside the tables get no sign text.
    if (octaves < -MaxOttava || octaves > MaxOttava)
        return "";
    return octaves >= 0 ? above[octaves] : below[-octaves];
}

InkRows NoteInkRows(const StaffNote& note, int y)
{
    // Starts from the note head and widens for whichever accidentals the note carries.
    InkRows rows{NoteHeadTop(y), NoteHeadTop(y) + WholeNoteSize.height() - 1};
    const auto cover = [&rows](int top, int glyphHeight) {
        rows.top = std::min(rows.top, top);
        rows.bottom = std::max(rows.bottom, top + glyphHeight - 1);
    };
    if (note.Flat)
        cover(FlatTop(y), FlatSize.height());
    if (note.Sharp)
        cover(SharpTop(y), SharpSize.height());
    if (note.Natural)
        cover(NaturalTop(y), NaturalSize.height());
    return rows;
}

namespace {

// Where the notes reach when drawn `octaves` lower on the staff, and whether
// they and the sign for it fit.
bool fitsWithOttava(const StaffFrame& frame, const std::vector<StaffNote>& notes, int octaves, bool& tooHigh,
                    bool& tooLow)
{
    const std::array<int, 5> lines = StaffLineYs(frame.height, frame.lineH);
    // The outer lines count as ink, so the measured span always holds the staff.
    InkRows ink{lines[0] + frame.yOffset, lines[4] + frame.yOffset};
    for (const StaffNote& n : notes) {
        if (n.Note == 0)
            continue;
        const int y =
            StepHeight(frame.staffType, n.Step - 7 * octaves, frame.height, frame.lineH) + frame.yOffset;
        const InkRows rows = NoteInkRows(n, y);
        ink.top = std::min(ink.top, rows.top);
        ink.bottom = std::max(ink.bottom, rows.bottom);
    }
    const int signRows = OttavaSignHeight + OttavaSignGap;
    // The sign's rows are added on the side where it goes: above for positive shifts, below for
    // negative ones.
    const int top = ink.top - (octaves > 0 ? signRows : 0);
    const int bottom = ink.bottom + (octaves < 0 ? signRows : 0);
    tooHigh = top < StaffEdgeMargin;
    // Example: a height of 100 allows ink from row 2 down to row 97.
    tooLow = bottom > frame.height - 1 - StaffEdgeMargin;
    return !tooHigh && !tooLow;
}

} // namespace

int FittingOttava(const StaffFrame& frame, const std::vector<StaffNote>& notes)
{
    bool tooHigh = false;
    bool tooLow = false;
    // When notes are too high and too low at once, no single shift helps, so none is used.
    if (fitsWithOttava(frame, notes, 0, tooHigh, tooLow) || (tooHigh && tooLow))
        return 0;
    // Notes that are too high need positive shifts, which draw them lower.
    const int direction = tooHigh ? 1 : -1;
    for (int octaves = 1; octaves <= MaxOttava; ++octaves) {
        if (fitsWithOttava(frame, notes, direction * octaves, tooHigh, tooLow))
            return direction * octaves;
    }
    // When no shift up to MaxOttava fits, the largest one in that direction is used.
    return direction * MaxOttava;
}
