#pragma once

#include "base/rect.h"

#include <string>

// Note names as text, the note-glyph cells of the labelled dots, and the
// label texts asked for by fretboard mark codes.

enum TextSystem { txEnglish = 0, txItalian = 1, txFrench = 2, txGerman = 3, txDegrees = 4, txIntervals = 5 };

// Glyph notation systems: the user's setting (0..3) plus the degree row.
enum GlyphSystem { gnEnglish = 0, gnItalian = 1, gnGerman = 2, gnFrench = 3, gnDegrees = 4 };

enum GlyphStyle { gsRoundDots = 0, gsSquareDots = 1, gsNoteNames = 2 };

// The text system every name lookup uses; English, and nothing changes it.
extern unsigned char TextNotationSystem;

// Semitones above the tonic of the major-scale degrees I..VII.
inline constexpr int MajorDegreeOffsets[7] = {0, 2, 4, 5, 7, 9, 11};

inline constexpr int GlyphCellSize = 24;

int PitchClassOf(int note);
bool IsAccidental(int note);

// The name of a note (no octave) in the current text system; `note` >= 0.
std::string NoteName(int note, bool sharp);
// Text used to size note labels: the widest name of the current system.
std::string WidestNameSample();

// Label texts for fretboard mark codes.
std::string NoteLabelText(int code);    // codes 28..75
std::string DegreeLabelText(int code);  // codes 113..212
std::string FingerLabelText(int code);  // codes 213..239

// A stored glyph-notation setting outside 0..3 counts as English.
int ValidGlyphNotation(int stored);

// The cell of a glyph in the sheets (BIGNOTESET and its outline sheet).
TRect GlyphCell(int pitchClass, bool sharp, int system);

// Chooses the dot style; keeps the mask cell the style uses (none for
// note names, which use each glyph's own outline).
void SelectGlyphs(int style);
int SelectedGlyphStyle();
bool HasFixedGlyphMask();
TRect GlyphMaskCell();

// What a labelled dot of mark `code` shows: the glyph cell to draw and the
// cell whose mask paints its white dot or halo.
struct GlyphChoice {
    int pitchClass = 0;
    bool sharp = false;
    int system = gnEnglish;
    TRect glyph;  // in the glyph sheet
    TRect mask;   // in the outline sheet (note names) or the glyph sheet (dots)
    bool maskFromOutline = true;
};
GlyphChoice ChooseGlyph(int code, int system);
