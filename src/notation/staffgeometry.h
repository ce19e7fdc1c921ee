#pragma once

#include <array>
#include <vector>

// Pure geometry and note handling of the staff, kept apart from painting so
// that it can be checked without drawing.

enum TStaffType { stTreble = 0, stBass = 1 };

struct StaffNote {
    int Note = 0; // NoteNumber; 0 = empty slot, not drawn
    int Step = 0; // diatonic step, 0 = middle C
    bool Flat = false;
    bool Sharp = false;
    bool Natural = false;
    bool Displaced = false; // shifted right beside a second (vertical layout)
};

inline constexpr int MaxStaffNotes = 20;

// Letter and accidental of a note: sharp or flat as asked for the black keys.
StaffNote SpellStaffNote(int note, bool flatSpelling);
// A note written with `letter` (C = 0 .. B = 6) and `accidental` (-1, 0, +1):
// its step follows the letter, so C-flat sits a step above B.
StaffNote SpelledStaffNote(int note, int letter, int accidental);

// Display order: by pitch, then by step, flats before the same step unflatted.
void SortStaffNotes(std::vector<StaffNote>& notes);
// A note a second above its neighbour goes beside it, alternating.
void ApplyDisplacement(std::vector<StaffNote>& notes);
// A plain note after an altered note of the same letter gets a natural sign.
void ApplyNaturals(std::vector<StaffNote>& notes);

// y of the five lines (without the vertical offset).
std::array<int, 5> StaffLineYs(int height, int lineH);
// y of the centre of a note at diatonic `step`; 0 for an unknown staff type.
int StepHeight(int staffType, int step, int height, int lineH);
// The even steps that need a ledger line for a note at `step`.
std::vector<int> LedgerSteps(int staffType, int step);

// x of the note head of slot `index`, and of its accidentals.
int NoteColumnX(int index, bool vertical, bool displaced);
int AccidentalColumnX(int index, bool vertical, bool displaced);

// Where each glyph goes; y values are the tops of the glyph pictures.
int TrebleClefTop(const std::array<int, 5>& lines);
int BassClefTop(const std::array<int, 5>& lines);
inline constexpr int ClefX = 4;
inline int NoteHeadTop(int y)
{
    return y - 4;
}
inline int FlatTop(int y)
{
    return y - 17;
}
inline int SharpTop(int y)
{
    return y - 12;
}
inline int NaturalTop(int y)
{
    return y - 14;
}

// Clearing the notes fills these bands (y from, y to inclusive; no offset):
// above the first line, between the lines, below the fifth line.
struct StaffBand {
    int top = 0;
    int bottom = 0;
};
std::array<StaffBand, 6> StaffClearBands(int height, int lineH);
inline constexpr int NoteAreaLeft = 60;

// An octave sign moves the notes it covers by whole octaves on the staff so
// that a note far above or below it still fits: 1 is "8va" (played an octave
// higher than written), 2 "15ma", 3 "22ma"; -1 "8vb", -2 "15mb", -3 "22mb".
// A custom instrument's high strings on a bass staff need even more ("29ma").
inline constexpr int MaxOttava = 5;
// Rows the sign's text takes, and the rows kept free between it and the notes.
inline constexpr int OttavaSignHeight = 11;
inline constexpr int OttavaSignGap = 2;
// Rows kept clear of ink at the staff's top and bottom edge.
inline constexpr int StaffEdgeMargin = 2;
// "8va", "15mb", ...; empty for 0.
const char* OttavaSignText(int octaves);

// The rows a note's ink takes, accidentals included, with its centre at `y`.
struct InkRows {
    int top = 0;
    int bottom = 0;
};
InkRows NoteInkRows(const StaffNote& note, int y);

// Everything the staff's height and vertical offset decide about where the
// notes can go.
struct StaffFrame {
    int staffType = 0;
    int height = 0;
    int lineH = 9;
    int yOffset = 0;
};
// The smallest octave sign under which every note (ledger lines, accidentals
// and the sign itself) lies inside the staff's height, its edge margins
// kept: 0 when the notes fit as written. Notes that fit at no shift keep the largest one tried.
int FittingOttava(const StaffFrame& frame, const std::vector<StaffNote>& notes);
