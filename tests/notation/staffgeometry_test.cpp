/*
 * Tests the layout functions behind the staff: spelling a note number as a letter step with a
 * sharp or flat, ordering notes, shifting seconds aside, adding naturals, line and step heights,
 * ledger steps, column positions and the clear bands between lines. Steps count letters from
 * middle C (60) as step 0, so E4 is step 2 and F5 step 10. ordered builds a note list as notes
 * arrive one at a time, so order, displacement and naturals are worked out again after every note.
 */
#include "notation/staffgeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sorting, displacement and naturals are applied after each single add, not once at the end.
std::vector<StaffNote> ordered(std::initializer_list<std::pair<int, bool>> adds)
{
    std::vector<StaffNote> notes;
    for (auto [note, flat] : adds) {
        notes.push_back(SpellStaffNote(note, flat));
        SortStaffNotes(notes);
        ApplyDisplacement(notes);
        ApplyNaturals(notes);
    }
    return notes;
}

TEST(StaffGeometry, SpellingGivesLetterStepAndAccidental)
{
    struct Case {
        int note;
        bool flat;
        int step;
        bool isFlat;
        bool isSharp;
    } cases[] = {
        {60, false, 0, false, false}, {62, true, 1, false, false},    {59, false, -1, false, false},
        {61, true, 1, true, false},   {61, false, 0, false, true},    {70, true, 6, true, false},
        {70, false, 5, false, true},  {40, false, -12, false, false}, {84, false, 14, false, false},
        {66, true, 4, true, false},   {66, false, 3, false, true},
    };
    // For example 61 spelled sharp is C-sharp on step 0 and spelled flat is D-flat on step 1; 40
    // is E two octaves under E4, 2 − 14 = −12.
    for (const Case& c : cases) {
        const StaffNote n = SpellStaffNote(c.note, c.flat);
        EXPECT_EQ(n.Note, c.note);
        EXPECT_EQ(n.Step, c.step) << c.note << (c.flat ? " flat" : " sharp");
        EXPECT_EQ(n.Flat, c.isFlat) << c.note;
        EXPECT_EQ(n.Sharp, c.isSharp) << c.note;
        EXPECT_FALSE(n.Natural);
    }
}

TEST(StaffGeometry, SpelledNoteTakesTheStepOfItsLetter)
{
    // B3 (71) written as C-flat sits on the C a step above B, with a flat.
    const StaffNote cFlat = SpelledStaffNote(71, 0, -1);
    EXPECT_EQ(cFlat.Note, 71);
    EXPECT_EQ(cFlat.Step, 7);
    EXPECT_TRUE(cFlat.Flat);
    EXPECT_FALSE(cFlat.Sharp);
    EXPECT_EQ(SpellStaffNote(71, true).Step, 6);
    // Plain spellings give what SpellStaffNote gives.
    const StaffNote fSharp = SpelledStaffNote(66, 3, 1);
    EXPECT_EQ(fSharp.Step, SpellStaffNote(66, false).Step);
    EXPECT_TRUE(fSharp.Sharp);
}

TEST(StaffGeometry, NotesAreKeptInPitchOrderAndEnharmonicsByStep)
{
    const auto notes = ordered({{72, false}, {60, false}, {61, true}, {61, false}, {64, false}});
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0].Note, 60);
    EXPECT_EQ(notes[1].Note, 61);
    EXPECT_TRUE(notes[1].Sharp); // C# (step 0) before Db (step 1)
    EXPECT_EQ(notes[2].Note, 61);
    EXPECT_TRUE(notes[2].Flat);
    EXPECT_EQ(notes[3].Note, 64);
    EXPECT_EQ(notes[4].Note, 72);
}

TEST(StaffGeometry, SecondsAlternateTheirDisplacement)
{
    // C D E: D is a second above C, E a second above D.
    const auto notes = ordered({{60, false}, {62, false}, {64, false}, {67, false}});
    EXPECT_FALSE(notes[0].Displaced);
    EXPECT_TRUE(notes[1].Displaced);
    EXPECT_FALSE(notes[2].Displaced);
    EXPECT_FALSE(notes[3].Displaced);
}

TEST(StaffGeometry, PlainNoteAfterAlteredLetterGetsANatural)
{
    const auto notes = ordered({{66, false}, {77, false}}); // F#4 then F5
    EXPECT_FALSE(notes[0].Natural);
    EXPECT_TRUE(notes[1].Natural);

    // Below middle C the remainder is negative, so F3 does not match F#4.
    const auto low = ordered({{66, false}, {53, false}});
    EXPECT_FALSE(low[0].Natural);
    EXPECT_FALSE(low[1].Natural);

    // An altered note never gets a natural.
    const auto altered = ordered({{66, false}, {78, false}});
    EXPECT_FALSE(altered[1].Natural);
}

TEST(StaffGeometry, LinesForLineH9AndHeight185)
{
    const std::array<int, 5> expected{74, 83, 92, 101, 110};
    EXPECT_EQ(StaffLineYs(185, 9), expected);
}

TEST(StaffGeometry, StepHeightsPutLettersOnTheirLines)
{
    const auto lines = StaffLineYs(185, 9);
    // Treble: E4 bottom line, G4 second line, F5 top line, middle C one ledger below.
    EXPECT_EQ(StepHeight(stTreble, 2, 185, 9), lines[4]);
    EXPECT_EQ(StepHeight(stTreble, 4, 185, 9), lines[3]);
    EXPECT_EQ(StepHeight(stTreble, 10, 185, 9), lines[0]);
    EXPECT_EQ(StepHeight(stTreble, 0, 185, 9), lines[4] + 9);
    EXPECT_EQ(StepHeight(stTreble, 3, 185, 9), lines[4] - 9 + 5);
    EXPECT_EQ(StepHeight(stTreble, -1, 185, 9), lines[4] + 9 + 4);
    // Bass: A3 top line, F3 second line, G2 bottom line, middle C one ledger above.
    EXPECT_EQ(StepHeight(stBass, -2, 185, 9), lines[0]);
    EXPECT_EQ(StepHeight(stBass, -4, 185, 9), lines[1]);
    EXPECT_EQ(StepHeight(stBass, -10, 185, 9), lines[4]);
    EXPECT_EQ(StepHeight(stBass, 0, 185, 9), lines[0] - 9);
    EXPECT_EQ(StepHeight(stBass, -1, 185, 9), lines[0] - 9 + 5); // odd below: (L + 1) div 2
    // A staff type that is neither treble nor bass gives height 0.
    EXPECT_EQ(StepHeight(7, 4, 185, 9), 0);
}

TEST(StaffGeometry, LedgerLines)
{
    using V = std::vector<int>;
    // On the treble staff ledgers lie on even steps from 0 down and from 12 up; a note at −1 still
    // needs the one at 0, while 11 just above the top line needs none.
    EXPECT_EQ(LedgerSteps(stTreble, 0), V{0});
    EXPECT_EQ(LedgerSteps(stTreble, -1), V{0});
    EXPECT_EQ(LedgerSteps(stTreble, -4), (V{-4, -2, 0}));
    EXPECT_EQ(LedgerSteps(stTreble, 11), V{});
    EXPECT_EQ(LedgerSteps(stTreble, 12), V{12});
    EXPECT_EQ(LedgerSteps(stTreble, 14), (V{12, 14}));
    EXPECT_EQ(LedgerSteps(stTreble, 5), V{});
    EXPECT_EQ(LedgerSteps(stBass, -12), V{-12});
    EXPECT_EQ(LedgerSteps(stBass, -10), V{});
    EXPECT_EQ(LedgerSteps(stBass, 0), V{0});
    EXPECT_EQ(LedgerSteps(stBass, 3), (V{0, 2}));
    EXPECT_EQ(LedgerSteps(stBass, -3), V{});
}

TEST(StaffGeometry, ColumnsAndClearBands)
{
    // Column 0 sits at x 80; the expectations show displacement and the vertical layout changing
    // both the note and the accidental columns.
    EXPECT_EQ(NoteColumnX(0, false, false), 80);
    EXPECT_EQ(NoteColumnX(2, false, true), 136);
    EXPECT_EQ(AccidentalColumnX(2, false, false), 126);
    EXPECT_EQ(NoteColumnX(3, true, false), 80);
    EXPECT_EQ(NoteColumnX(3, true, true), 90);
    EXPECT_EQ(AccidentalColumnX(3, true, true), 72);

    // Bands are the row runs free of lines: 0 to 73 above the top line, 75 to 82 between the first
    // two lines, and 111 to 184 below the bottom line.
    const auto bands = StaffClearBands(185, 9);
    EXPECT_EQ(bands[0].top, 0);
    EXPECT_EQ(bands[0].bottom, 73);
    EXPECT_EQ(bands[1].top, 75);
    EXPECT_EQ(bands[1].bottom, 82);
    EXPECT_EQ(bands[5].top, 111);
    EXPECT_EQ(bands[5].bottom, 184);
}

} // namespace
