/*
 * Checks how notes are named and drawn: letter names with sharp or flat spelling, the text
 * notation systems chosen through the global TextNotationSystem, spelling inside a major key
 * through SpellingInKey, label texts for mark codes, and the cells of a glyph sheet. NoteName,
 * SpelledName and the label functions read TextNotationSystem, and ChooseGlyph's mask follows the
 * style set by SelectGlyphs. Both are global, so the tests that change them set them back to
 * txEnglish, txItalian or gsNoteNames before they end, and later tests inherit that state.
 */
#include "instrument/notenames.h"

#include "instrument/markcodes.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteNames, SpellingOnlyChangesAccidentals)
{
    // Only black keys change with the spelling: 70 reads Bb or A#, while 60 stays C either way.
    // The name depends on the pitch class alone, so 0 is C and 127 (10 × 12 + 7) is G.
    EXPECT_EQ(NoteName(70, false), "Bb");
    EXPECT_EQ(NoteName(70, true), "A#");
    EXPECT_EQ(NoteName(60, false), "C");
    EXPECT_EQ(NoteName(60, true), "C");
    EXPECT_EQ(NoteName(0, true), "C");
    EXPECT_EQ(NoteName(127, false), "G");
}

TEST(NoteNames, TextSystemsFollowTheTable)
{
    // Each case is a notation system, a note, a spelling and the name expected for them.
    struct Case {
        unsigned char system;
        int note;
        bool sharp;
        const char* name;
    } cases[] = {
        {txItalian, 61, true, "Do#"},  {txItalian, 67, false, "Sol"},  {txFrench, 60, false, "Ut"},
        {txFrench, 61, true, "Ut#"},   {txFrench, 61, false, "Reb"},   {txGerman, 70, false, "B"},
        {txGerman, 71, true, "H"},     {txDegrees, 66, false, "bV"},   {txDegrees, 66, true, "IV#"},
        {txIntervals, 66, true, "b5"}, {txIntervals, 71, false, "M7"},
    };
    for (const Case& c : cases) {
        // NoteName takes no system argument, so the global is written before every call and the
        // failure message prints it as an int.
        TextNotationSystem = c.system;
        EXPECT_EQ(NoteName(c.note, c.sharp), c.name) << "system " << int(c.system) << " note " << c.note;
    }
    // WidestNameSample follows the current system: "Sol#" in Italian, "E#" in English.
    TextNotationSystem = txItalian;
    EXPECT_EQ(WidestNameSample(), "Sol#");
    // Leaves the global in English for the tests that follow.
    TextNotationSystem = txEnglish;
    EXPECT_EQ(WidestNameSample(), "E#");
}

TEST(NoteNames, MajorKeysSpellTheirNotesWithTheirOwnLetters)
{
    // Every listed key writes its seven notes with seven different letters;
    // only G-flat major needs a name off the plain sharp/flat rows (C-flat).
    struct Key {
        // Pitch class of the key's tonic, 0 to 11.
        int tonic;
        bool sharp;
        // The key's seven expected names, separated by single spaces.
        const char* names;
    } keys[] = {
        {0, true, "C D E F G A B"},        {1, false, "Db Eb F Gb Ab Bb C"}, {2, true, "D E F# G A B C#"},
        {3, false, "Eb F G Ab Bb C D"},    {4, true, "E F# G# A B C# D#"},   {5, false, "F G A Bb C D E"},
        {6, false, "Gb Ab Bb Cb Db Eb F"}, {7, true, "G A B C D E F#"},      {8, false, "Ab Bb C Db Eb F G"},
        {9, true, "A B C# D E F# G#"},     {10, false, "Bb C D Eb F G A"},   {11, true, "B C# D# E F# G# A#"},
    };
    // Builds each scale upward from 60 plus the tonic, so tonic 2 starts on 62, and spells every
    // note in the key's own sharp or flat mode.
    for (const Key& key : keys) {
        std::string names;
        for (int offset : MajorDegreeOffsets) {
            const int note = 60 + key.tonic + offset;
            // The space goes in only before the second and later names, so the string matches the
            // expected text exactly.
            names +=
                (names.empty() ? "" : " ") + SpelledName(note, SpellingInKey(note, key.sharp, key.tonic));
        }
        EXPECT_EQ(names, key.names) << "tonic " << key.tonic;
    }
    // Notes outside the key, and every note without one, are spelled plainly.
    EXPECT_EQ(SpellingInKey(70, true, 2), PlainSpelling(70, true));
    // With no key, 71 gets letter 6 and no alteration, the same B that the plain flat spelling
    // gives.
    EXPECT_EQ(SpellingInKey(71, false, NoKeyTonic), (NoteSpelling{6, 0}));
}

TEST(NoteNames, CFlatInEveryNotationAndItsOctaveFromTheLetter)
{
    // In G-flat major (tonic 6, flats), 71 takes letter 0 and alteration -1. The ASSERT stops the
    // test here because every later check builds on this value.
    const NoteSpelling cFlat = SpellingInKey(71, false, 6);
    ASSERT_EQ(cFlat, (NoteSpelling{0, -1}));
    const std::pair<unsigned char, const char*> names[] = {
        {txEnglish, "Cb"}, {txItalian, "Dob"}, {txFrench, "Utb"}, {txGerman, "Cb"}};
    // Each system writes C-flat from its own name for C plus "b". German also gives "Cb", although
    // it names B-flat "B".
    for (const auto& [system, name] : names) {
        TextNotationSystem = system;
        EXPECT_EQ(SpelledName(71, cFlat), name) << int(system);
    }
    TextNotationSystem = txEnglish;
    // B3 (71) written as C-flat belongs to the octave of the C above it.
    EXPECT_EQ(SpelledOctave(71, PlainSpelling(71, false), false), 3);
    // The octave follows the written letter, so C-flat is one octave above the B it sounds as. The
    // third argument switches to scientific numbering, which is one higher: 4 becomes 5.
    EXPECT_EQ(SpelledOctave(71, cFlat, false), 4);
    EXPECT_EQ(SpelledOctave(71, cFlat, true), 5);
    // The open A string: A1 as the program numbers, A2 in scientific numbers.
    EXPECT_EQ(SpelledOctave(45, PlainSpelling(45, true), false), 1);
    // Scientific numbering puts 45 in octave 2 and 60 in octave 4.
    EXPECT_EQ(SpelledOctave(45, PlainSpelling(45, true), true), 2);
    EXPECT_EQ(SpelledOctave(60, PlainSpelling(60, true), true), 4);
    // Mark labels in G-flat major name the B "Cb".
    EXPECT_EQ(NoteLabelText(mkNoteNameFlat + 11, 6), "Cb");
    // NoteLabelText takes an optional key tonic. Without it, the same mark reads "B".
    EXPECT_EQ(NoteLabelText(mkNoteNameFlat + 11), "B");
}

TEST(NoteNames, AccidentalsAreTheBlackKeys)
{
    // Walks the octave from 48 to 59 and writes b for each accidental and w for the others. The
    // result is the black and white key layout starting at C.
    std::string pattern;
    for (int note = 48; note < 60; ++note)
        pattern += IsAccidental(note) ? 'b' : 'w';
    EXPECT_EQ(pattern, "wbwbwwbwbwbw");
}

TEST(NoteNames, LabelTextsForMarkCodes)
{
    // Note marks start at 28. The flat-dot names run from 29 and the sharp-dot names from 41, 52
    // starts the bare names, and 75 reads B.
    EXPECT_EQ(NoteLabelText(28), "C");
    EXPECT_EQ(NoteLabelText(29), "Db");   // flat dot
    EXPECT_EQ(NoteLabelText(41), "C#");   // sharp dot
    EXPECT_EQ(NoteLabelText(52), "C");    // bare flat name starts the second cycle
    EXPECT_EQ(NoteLabelText(75), "B");

    EXPECT_EQ(DegreeLabelText(118), "I");
    EXPECT_EQ(DegreeLabelText(124), "VII");
    EXPECT_EQ(DegreeLabelText(125), "");
    EXPECT_EQ(DegreeLabelText(126), "I");
    EXPECT_EQ(DegreeLabelText(113), "B");
    EXPECT_EQ(DegreeLabelText(117), "");
    EXPECT_EQ(DegreeLabelText(213), "");

    // Finger labels run from 213 ("0") to 217 ("4"), 218 is "T", 219 is blank and 220 is "0"
    // again. Codes below or above that range, such as 212 and 240, give a blank.
    EXPECT_EQ(FingerLabelText(213), "0");
    EXPECT_EQ(FingerLabelText(217), "4");
    EXPECT_EQ(FingerLabelText(218), "T");
    EXPECT_EQ(FingerLabelText(219), " ");
    EXPECT_EQ(FingerLabelText(220), "0");
    EXPECT_EQ(FingerLabelText(212), " ");
    EXPECT_EQ(FingerLabelText(240), " ");
}

// Column and row of a glyph cell, recovered from its rectangle.
std::pair<int, int> columnRow(const TRect& cell)
{
    // The cell must be exactly GlyphCellSize square and must sit on a grid whose pitch is one
    // pixel more than the cell, after a one-pixel margin. That is why 1 is subtracted before
    // dividing: a cell at Left 1 is column 0.
    EXPECT_EQ(cell.width(), GlyphCellSize);
    EXPECT_EQ(cell.height(), GlyphCellSize);
    EXPECT_EQ((cell.Left - 1) % (GlyphCellSize + 1), 0);
    return {(cell.Left - 1) / (GlyphCellSize + 1), (cell.Top - 1) / (GlyphCellSize + 1)};
}

TEST(NoteGlyphs, CellsPerSystem)
{
    // Each case gives a pitch class, a spelling, a notation system and the expected column and
    // row.
    struct Case {
        int pc;
        bool sharp;
        int system;
        int column;
        int row;
    } cases[] = {
        {0, false, gnEnglish, 0, 0},   {1, true, gnEnglish, 1, 0},    {1, false, gnEnglish, 2, 0},
        {10, false, gnEnglish, 15, 0}, {11, false, gnEnglish, 16, 0}, {10, false, gnGerman, 16, 0},
        {11, true, gnGerman, 17, 0},   {10, true, gnGerman, 14, 0},   {7, false, gnItalian, 10, 1},
        {0, false, gnFrench, 17, 1},   {1, true, gnFrench, 18, 1},    {1, false, gnFrench, 2, 1},
        {9, false, gnDegrees, 13, 2},
    };
    // In English, C-sharp and D-flat have separate cells (columns 1 and 2). German moves B-flat to
    // English B's column 16 and puts its B at 17. French is on row 1, with its C at column 17.
    for (const Case& c : cases) {
        EXPECT_EQ(columnRow(GlyphCell(c.pc, c.sharp, c.system)), std::make_pair(c.column, c.row))
            << "pc " << c.pc << " sharp " << c.sharp << " system " << c.system;
    }
    const TRect first = GlyphCell(0, false, gnEnglish);
    // The first cell sits one pixel in from the sheet's corner.
    EXPECT_EQ(first, (TRect{1, 1, 25, 25}));
}

TEST(NoteGlyphs, CFlatHasACellOfItsOwnInEachNotation)
{
    // C-flat has its own cell on row 2, away from the B cell that stands for the same pitch. That
    // cell is column 1 in English and German, 2 in Italian and 4 in French.
    const NoteSpelling cFlat{0, -1};
    EXPECT_EQ(columnRow(SpelledGlyphCell(11, cFlat, gnEnglish)), std::make_pair(1, 2));
    EXPECT_EQ(columnRow(SpelledGlyphCell(11, cFlat, gnGerman)), std::make_pair(1, 2));
    EXPECT_EQ(columnRow(SpelledGlyphCell(11, cFlat, gnItalian)), std::make_pair(2, 2));
    EXPECT_EQ(columnRow(SpelledGlyphCell(11, cFlat, gnFrench)), std::make_pair(4, 2));
    // Plain spellings keep their cells.
    EXPECT_EQ(SpelledGlyphCell(6, PlainSpelling(6, true), gnEnglish), GlyphCell(6, true, gnEnglish));
    // A flat B mark in G-flat major draws C-flat; in other keys it stays B.
    const int flatB = NoteNameMark(11, false);
    // ChooseGlyph's third argument is the key tonic. Only tonic 6 turns the flat B mark into
    // C-flat; tonic 5, or no tonic, keeps B at column 16, row 0.
    EXPECT_EQ(columnRow(ChooseGlyph(flatB, gnEnglish, 6).glyph), std::make_pair(1, 2));
    EXPECT_EQ(columnRow(ChooseGlyph(flatB, gnEnglish, 5).glyph), std::make_pair(16, 0));
    EXPECT_EQ(columnRow(ChooseGlyph(flatB, gnEnglish).glyph), std::make_pair(16, 0));
}

TEST(NoteGlyphs, MaskCellFollowsTheStyle)
{
    // SelectGlyphs sets a global style. The dot styles draw with one fixed mask cell, while note
    // names have none.
    SelectGlyphs(gsRoundDots);
    EXPECT_TRUE(HasFixedGlyphMask());
    EXPECT_EQ(GlyphMaskCell(), (TRect{451, 1, 475, 25}));
    SelectGlyphs(gsSquareDots);
    EXPECT_EQ(GlyphMaskCell(), (TRect{451, 50, 475, 74}));  // one pixel above the cell's row
    SelectGlyphs(gsNoteNames);
    EXPECT_FALSE(HasFixedGlyphMask());

    // With note names, the mask is the glyph's own cell and comes from its outline. After
    // switching to round dots, the same code takes the fixed mask.
    const GlyphChoice named = ChooseGlyph(41, gnEnglish);  // C# dot
    EXPECT_EQ(named.mask, named.glyph);
    EXPECT_TRUE(named.maskFromOutline);
    SelectGlyphs(gsRoundDots);
    EXPECT_EQ(ChooseGlyph(41, gnEnglish).mask, (TRect{451, 1, 475, 25}));
    // Restores the note-name style so that later tests see the state the earlier checks assumed.
    SelectGlyphs(gsNoteNames);
}

TEST(NoteGlyphs, MarkCodesChooseTheirGlyph)
{
    // Degree codes wrap: 124 is degree I again, drawn in the degree row.
    EXPECT_EQ(ChooseGlyph(124, gnEnglish).glyph, ChooseGlyph(117, gnEnglish).glyph);
    EXPECT_EQ(columnRow(ChooseGlyph(117, gnItalian).glyph), std::make_pair(0, 2));
    EXPECT_EQ(columnRow(ChooseGlyph(121, gnEnglish).glyph), std::make_pair(10, 2));  // V

    EXPECT_EQ(columnRow(ChooseGlyph(38, gnEnglish).glyph), std::make_pair(15, 0));   // Bb dot
    EXPECT_EQ(columnRow(ChooseGlyph(50, gnEnglish).glyph), std::make_pair(14, 0));   // A# dot
    EXPECT_EQ(columnRow(ChooseGlyph(62, gnGerman).glyph), std::make_pair(16, 0));    // bare Bb: "B"
    // Code 0 is not a note mark and falls back to the C cell.
    EXPECT_EQ(columnRow(ChooseGlyph(0, gnEnglish).glyph), std::make_pair(0, 0));     // unknown: C

    // A stored notation system of 7 is drawn as English.
    EXPECT_EQ(ChooseGlyph(30, 7).glyph, ChooseGlyph(30, gnEnglish).glyph);
    // ValidGlyphNotation maps the out-of-range value 7 to English and keeps 3 as French.
    EXPECT_EQ(ValidGlyphNotation(7), gnEnglish);
    EXPECT_EQ(ValidGlyphNotation(3), gnFrench);
}

}  // namespace
