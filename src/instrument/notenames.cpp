/*
 * Turns notes into text names and glyph-sheet cells. PlainSpelling or SpellingInKey first decides
 * a letter and an accidental. SpelledName or SpelledGlyphCell then renders that spelling, falling
 * back to the plain sharp or flat name when nothing better matches. ChooseGlyph pairs a glyph cell
 * with a mask cell that follows the style last set by SelectGlyphs and kept in file-level state.
 */
#include "instrument/notenames.h"

#include "instrument/keychoice.h"
#include "instrument/markcodes.h"

#include <array>

unsigned char TextNotationSystem = txEnglish;

namespace {

using NameRow = std::array<const char*, 12>;

// Six text systems, each with its flat row first and its sharp row second.
constexpr std::array<NameRow, 12> NoteNameTable = {{
    {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"},
    {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"},
    {"Do", "Reb", "Re", "Mib", "Mi", "Fa", "Solb", "Sol", "Lab", "La", "Sib", "Si"},
    {"Do", "Do#", "Re", "Re#", "Mi", "Fa", "Fa#", "Sol", "Sol#", "La", "La#", "Si"},
    {"Ut", "Reb", "Re", "Mib", "Mi", "Fa", "Solb", "Sol", "Lab", "La", "Sib", "Si"},
    {"Ut", "Ut#", "Re", "Re#", "Mi", "Fa", "Fa#", "Sol", "Sol#", "La", "La#", "Si"},
    {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "B", "H"},
    {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "H"},
    {"I", "bII", "II", "bIII", "III", "IV", "bV", "V", "bVI", "VI", "bVII", "VII"},
    {"I", "I#", "II", "II#", "III", "IV", "IV#", "V", "V#", "VI", "VI#", "VII"},
    {"R", "m2", "M2", "m3", "M3", "P4", "b5", "P5", "m6", "M6", "m7", "M7"},
    {"R", "m2", "M2", "m3", "M3", "P4", "b5", "P5", "m6", "M6", "m7", "M7"},
}};

// Letter names C..B in the four note-naming text systems.
constexpr const char* EnglishLetters[7] = {"C", "D", "E", "F", "G", "A", "B"};
constexpr const char* ItalianLetters[7] = {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si"};
constexpr const char* FrenchLetters[7] = {"Ut", "Re", "Mi", "Fa", "Sol", "La", "Si"};
constexpr const char* GermanLetters[7] = {"C", "D", "E", "F", "G", "A", "H"};

// Pitch class of each natural letter C..B.
constexpr int LetterPitch[7] = {0, 2, 4, 5, 7, 9, 11};
// Letter of each pitch class spelled with sharps / with flats.
constexpr int SharpLetterOf[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
// Example: pitch class 1 is letter 0 (C, raised) with sharps and letter 1 (D, lowered) with flats.
constexpr int FlatLetterOf[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};

// The C-flat glyphs sit in free cells of the degree row: English and German
// "Cb", Italian "Dob", French "Utb".
constexpr int CFlatRow = 2;
constexpr int CFlatColumn = 1;
constexpr int CFlatSyllableColumn = 2;
constexpr int CFlatFrenchColumn = 4;

constexpr const char* DegreeNumerals[7] = {"I", "II", "III", "IV", "V", "VI", "VII"};

// Sheet column of each pitch class: flat spelling, then sharp spelling.
constexpr int FlatColumn[12] = {0, 2, 3, 5, 6, 7, 9, 10, 12, 13, 15, 16};
// Columns run 0..16; a black key sits in different columns in the two spellings, e.g. pitch class
// 1 is column 2 flat and 1 sharp.
constexpr int SharpColumn[12] = {0, 1, 3, 4, 6, 7, 8, 10, 11, 13, 14, 16};

// Written only by SelectGlyphs and read by ChooseGlyph and the getters; the start values match
// SelectGlyphs(gsNoteNames).
int selectedStyle = gsNoteNames;
bool fixedMask = false;
TRect maskCell;

TRect cellAt(int column, int row)
{
    // Cells are GlyphCellSize square with a one-pixel gap before each; column 2, row 1 gives {51,
    // 26, 75, 50}.
    const int left = column * (GlyphCellSize + 1) + 1;
    const int top = row * (GlyphCellSize + 1) + 1;
    return {left, top, left + GlyphCellSize, top + GlyphCellSize};
}

}  // namespace

int PitchClassOf(int note)
{
    // The double modulo keeps negative notes in 0..11: −1 gives 11.
    return ((note % 12) + 12) % 12;
}

bool IsAccidental(int note)
{
    switch (PitchClassOf(note)) {
    case 1: case 3: case 6: case 8: case 10:
        return true;
    default:
        return false;
    }
}

std::string NoteName(int note, bool sharp)
{
    // The system is unsigned, so only the upper bound is checked; each system owns two rows, flat
    // then sharp, so Italian sharp pitch class 1 reads row 3, "Do#".
    const int system = TextNotationSystem <= txIntervals ? int(TextNotationSystem) : int(txEnglish);
    return NoteNameTable[static_cast<size_t>(system * 2 + (sharp ? 1 : 0))][static_cast<size_t>(PitchClassOf(note))];
}

TextSystem TextSystemOfNotation(int glyphNotation)
{
    switch (glyphNotation) {
    case gnItalian:
        return txItalian;
    case gnGerman:
        return txGerman;
    case gnFrench:
        return txFrench;
    default:
        return txEnglish;
    }
}

NoteSpelling PlainSpelling(int note, bool sharp)
{
    const int pc = PitchClassOf(note);
    // Example: pitch class 1 with flats is letter 1 (D) and accidental 1 − 2 = −1.
    const int letter = sharp ? SharpLetterOf[pc] : FlatLetterOf[pc];
    return {letter, pc - LetterPitch[letter]};
}

NoteSpelling SpellingInKey(int note, bool sharp, int keyTonic)
{
    if (keyTonic < 0 || !InMajorKey(note, keyTonic))
        return PlainSpelling(note, sharp);
    // Example: G-flat major (tonic 6, flats), note 11 lies 5 above the tonic, degree 3; the
    // tonic's letter is G (4), so letter (4 + 3) % 7 = 0, C, and accidental PitchClassOf(11 − 0 +
    // 6) − 6 = −1, C-flat.
    const int pc = PitchClassOf(note);
    const int fromTonic = PitchClassOf(pc - keyTonic);
    int degree = 0;
    // The search relies on InMajorKey having accepted the note, so fromTonic is one of
    // MajorDegreeOffsets.
    while (MajorDegreeOffsets[degree] != fromTonic)
        ++degree;
    const int letter = (PlainSpelling(keyTonic, sharp).letter + degree) % 7;
    // The accidental that brings the letter to the pitch, between -6 and +5.
    const int accidental = PitchClassOf(pc - LetterPitch[letter] + 6) - 6;
    // Spellings needing a double accidental or more are not written; the plain name is used
    // instead.
    if (accidental < -1 || accidental > 1)
        return PlainSpelling(note, sharp);
    return {letter, accidental};
}

std::string SpelledName(int note, const NoteSpelling& spelling)
{
    // A spelling equal to a plain one takes the table name; only others, such as C-flat, are built
    // from a letter and a sign.
    for (const bool sharp : {false, true})
        if (PlainSpelling(note, sharp) == spelling)
            return NoteName(note, sharp);
    const char* const* letters = EnglishLetters;
    switch (TextNotationSystem) {
    case txItalian:
        letters = ItalianLetters;
        break;
    case txFrench:
        letters = FrenchLetters;
        break;
    case txGerman:
        letters = GermanLetters;
        break;
    case txEnglish:
        break;
    default:
        return NoteName(note, spelling.accidental > 0); // degrees and intervals name the pitch
    }
    // The letter is wrapped into 0..6 and "b" or "#" appended; {0, −1} in English gives "Cb".
    const int letter = ((spelling.letter % 7) + 7) % 7;
    const char* accidental = spelling.accidental < 0 ? "b" : (spelling.accidental > 0 ? "#" : "");
    return std::string(letters[letter]) + accidental;
}

int SpelledOctave(int note, const NoteSpelling& spelling, bool scientific)
{
    // The pitch of the letter without its accidental decides the octave.
    const int letterNote = note - spelling.accidental;
    // Floor division puts notes below 0 in negative octaves; C-flat as note 59 with accidental −1
    // gives letterNote 60, 60 / 12 − 2 = 3, or 4 scientific.
    const int octave = (letterNote >= 0 ? letterNote / 12 : (letterNote - 11) / 12) - 2;
    return scientific ? octave + 1 : octave;
}

std::string WidestNameSample()
{
    return (TextNotationSystem == txItalian || TextNotationSystem == txFrench) ? "Sol#" : "E#";
}

std::string NoteLabelText(int code, int keyTonic)
{
    // Dots and bare names repeat the same flat and sharp blocks.
    const int k = (((code - mkNoteDotFlat) % 24) + 24) % 24;
    const bool sharp = k > 11;
    return SpelledName(k, SpellingInKey(k, sharp, keyTonic));
}

std::string DegreeLabelText(int code)
{
    if (IsBassLabelMark(code))
        return "B";
    if (!MarkWithin(code, mkFirstNumbered, mkLastDegree))
        return "";
    // Groups of eight from code 118: 0..6 name I..VII and 7 the empty label; code 120 gives "III".
    const int degree = (code - mkFirstNumbered) % 8;
    return degree < 7 ? DegreeNumerals[degree] : "";
}

std::string FingerLabelText(int code)
{
    // One past the last finger code still names a finger (drawn as a plain dot).
    if (!MarkWithin(code, mkFirstFinger, mkLastFinger + 1))
        return " ";
    // Repeats every seven codes: 0..4 are digits, 5 is "T", 6 is blank; code 220 gives "0".
    const int k = (code - mkFirstFinger) % 7;
    if (k <= 4)
        return std::string(1, static_cast<char>('0' + k));
    return k == 5 ? "T" : " ";
}

int ValidGlyphNotation(int stored)
{
    return (stored >= gnEnglish && stored <= gnFrench) ? stored : gnEnglish;
}

TRect GlyphCell(int pitchClass, bool sharp, int system)
{
    const int pc = PitchClassOf(pitchClass);
    int column = sharp ? SharpColumn[pc] : FlatColumn[pc];
    // Only the last two columns shift: 15 and 16 become 16 and 17.
    if (system == gnGerman && column > 14)
        column += 1;  // B-flat shows "B", B shows "H"
    if (system == gnFrench && column < 2)
        column += 17;  // C and C# are "Ut" and "Ut#" at the end of the syllable row
    // Row 0 holds English and German, row 1 the syllables, row 2 the degree numerals.
    int row = 0;
    if (system == gnItalian || system == gnFrench)
        row = 1;
    else if (system == gnDegrees)
        row = 2;
    return cellAt(column, row);
}

TRect SpelledGlyphCell(int pitchClass, const NoteSpelling& spelling, int system)
{
    const int pc = PitchClassOf(pitchClass);
    // Only B spelled as C-flat has its own cell; the degree system falls through to the plain
    // glyph.
    if (pc == 11 && spelling == NoteSpelling{0, -1}) {
        switch (system) {
        case gnEnglish:
        case gnGerman:
            return cellAt(CFlatColumn, CFlatRow);
        case gnItalian:
            return cellAt(CFlatSyllableColumn, CFlatRow);
        case gnFrench:
            return cellAt(CFlatFrenchColumn, CFlatRow);
        default:
            break;
        }
    }
    return GlyphCell(pc, spelling.accidental > 0, system);
}

void SelectGlyphs(int style)
{
    selectedStyle = style;
    // Dot styles draw every dot with one mask cell of the glyph sheet; note names use each glyph's
    // own cell in the outline sheet.
    fixedMask = style == gsRoundDots || style == gsSquareDots;
    if (style == gsRoundDots) {
        maskCell = cellAt(18, 0);
    } else if (style == gsSquareDots) {
        // The square mask's top edge sits one pixel higher than a cell's.
        const int left = 18 * (GlyphCellSize + 1) + 1;
        const int top = 2 * (GlyphCellSize + 1);
        maskCell = {left, top, left + GlyphCellSize, top + GlyphCellSize};
    } else {
        maskCell = {};
    }
}

int SelectedGlyphStyle()
{
    return selectedStyle;
}

bool HasFixedGlyphMask()
{
    return fixedMask;
}

TRect GlyphMaskCell()
{
    return maskCell;
}

GlyphChoice ChooseGlyph(int code, int system, int keyTonic)
{
    GlyphChoice choice;
    choice.system = ValidGlyphNotation(system);
    // Note labels take pitch class and spelling from the code and are respelled in the key when
    // one is given.
    if (IsNoteLabelMark(code)) {
        choice.pitchClass = PitchClassOfMark(code);
        choice.sharp = IsSharpNoteMark(code);
        choice.glyph = SpelledGlyphCell(
            choice.pitchClass, SpellingInKey(choice.pitchClass, choice.sharp, keyTonic), choice.system);
    } else {
        // Degree glyph codes switch to the degree row: code 119 is degree 2, offset 4, flat column
        // 6 of row 2. Other codes keep pitch class 0 and draw C's cell.
        if (IsDegreeGlyphMark(code)) {
            choice.pitchClass = MajorDegreeOffsets[DegreeOfGlyphMark(code)];
            choice.system = gnDegrees;
        }
        choice.glyph = GlyphCell(choice.pitchClass, choice.sharp, choice.system);
    }
    // The mask follows whatever style SelectGlyphs set before this call.
    choice.maskFromOutline = !fixedMask;
    choice.mask = fixedMask ? maskCell : choice.glyph;
    return choice;
}
