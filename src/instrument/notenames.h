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

// The text system that names notes in the user's glyph notation (0..3).
TextSystem TextSystemOfNotation(int glyphNotation);

// How a note is written: its letter (0 = C .. 6 = B) and its accidental
// (-1 flat, 0 none, +1 sharp).
struct NoteSpelling {
    int letter = 0;
    int accidental = 0;
    bool operator==(const NoteSpelling&) const = default;
};

// No major key: names are spelled plainly, with sharps or flats.
inline constexpr int NoKeyTonic = -1;

// Sharps or flats on the black keys, naturals on the white ones.
NoteSpelling PlainSpelling(int note, bool sharp);
// The seven notes of the major key on `keyTonic` (spelled with sharps or
// flats as the key is) take the key's seven letters, so G-flat major's
// fourth degree is C-flat; other notes, and every note without a key
// (`keyTonic` NoKeyTonic), are spelled plainly.
NoteSpelling SpellingInKey(int note, bool sharp, int keyTonic);
// The name of `note` written as `spelling`, in the current text system.
std::string SpelledName(int note, const NoteSpelling& spelling);
// The octave number of `note` written as `spelling`: the octave follows the
// letter, so C-flat counts in the octave of the C above its B. Middle C
// (60) is in octave 3, or in octave 4 with scientific numbering.
int SpelledOctave(int note, const NoteSpelling& spelling, bool scientific);
// Text used to size note labels: the widest name of the current system.
std::string WidestNameSample();

// Label texts for fretboard mark codes.
std::string NoteLabelText(int code, int keyTonic = NoKeyTonic); // codes 28..75
std::string DegreeLabelText(int code);  // codes 113..212
std::string FingerLabelText(int code);  // codes 213..239

// A stored glyph-notation setting outside 0..3 counts as English.
int ValidGlyphNotation(int stored);

// The cell of a glyph in the sheets (BIGNOTESET and its outline sheet).
TRect GlyphCell(int pitchClass, bool sharp, int system);
// The cell of a spelled name; spellings without a glyph of their own (C-flat
// has one) take the plain sharp or flat glyph.
TRect SpelledGlyphCell(int pitchClass, const NoteSpelling& spelling, int system);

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
// Note labels in a major key (`keyTonic`) take the key's spelling.
GlyphChoice ChooseGlyph(int code, int system, int keyTonic = NoKeyTonic);
