/*
 * Checks the numbering of mark codes. The codes fall into blocks drawn as nothing, plain dots,
 * figures, a star, labelled dots or bare note names. Also checked: the note-label codes and their
 * spelling, the degree and finger label texts, and the colour tables in MarkPalette. drawnAs sorts
 * a code with the predicates in a fixed order. The tests check it against each block's first and
 * last code and compare IsPlainDotMark with it over all 256 codes.
 */
#include "instrument/markcodes.h"
#include "instrument/markcolours.h"
#include "instrument/notenames.h"

#include <gtest/gtest.h>

namespace {

using namespace MarkPalette;

enum class Drawn { Nothing, PlainDot, Figure, Star, LabelledDot, BareName };

// The predicates are tried in order, so a code accepted by more than one is sorted by the first.
// The name test runs before the labelled test.
Drawn drawnAs(int code)
{
    if (code == mkNone || code == mkBlank)
        return Drawn::Nothing;
    if (IsFigureMark(code))
        return Drawn::Figure;
    if (code == mkStar)
        return Drawn::Star;
    if (IsNoteNameMark(code))
        return Drawn::BareName;
    if (IsLabelledMark(code))
        return Drawn::LabelledDot;
    return Drawn::PlainDot;
}

// The first and last code of every block of the mark table.
TEST(MarkCodes, BlocksStartAndEndWhereTheMarkTableSays)
{
    // The block edges: 1..18 plain, 19 nothing, 20..26 figures, 27 star, 28..51 labelled, 52..75
    // bare names, 76..238 labelled, 239..255 plain.
    const struct {
        int code;
        Drawn drawn;
    } cases[] = {
        {0, Drawn::Nothing},       {1, Drawn::PlainDot},   {18, Drawn::PlainDot},  {19, Drawn::Nothing},
        {20, Drawn::Figure},       {26, Drawn::Figure},    {27, Drawn::Star},      {28, Drawn::LabelledDot},
        {51, Drawn::LabelledDot},  {52, Drawn::BareName},  {75, Drawn::BareName},  {76, Drawn::LabelledDot},
        {238, Drawn::LabelledDot}, {239, Drawn::PlainDot}, {255, Drawn::PlainDot},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawnAs(c.code), c.drawn) << "code " << c.code;
    for (int code = 0; code <= 255; ++code)
        EXPECT_EQ(IsPlainDotMark(code), drawnAs(code) == Drawn::PlainDot) << "code " << code;
    EXPECT_EQ(mkQuestion, 13);
    EXPECT_EQ(mkWrongAnswer, 4);
    EXPECT_TRUE(IsCrossedMark(mkWrongAnswer));
    EXPECT_FALSE(IsCrossedMark(mkQuestion));
}

// Note dots are 28 + pitch class when flat and 40 + pitch class when sharp; bare names are 52 and
// 64 plus the pitch class. Each code gives back its pitch class, its spelling and the matching
// name.
TEST(MarkCodes, NoteLabelsCarryPitchClassAndSpelling)
{
    for (int pc = 0; pc < 12; ++pc) {
        for (bool sharp : {false, true}) {
            SCOPED_TRACE(testing::Message() << "pitch class " << pc << (sharp ? " sharp" : " flat"));
            const int dot = NoteDotMark(pc, sharp);
            const int name = NoteNameMark(pc, sharp);
            EXPECT_EQ(dot, (sharp ? 40 : 28) + pc);
            EXPECT_EQ(name, (sharp ? 64 : 52) + pc);
            EXPECT_TRUE(IsNoteDotMark(dot));
            EXPECT_FALSE(IsNoteNameMark(dot));
            EXPECT_TRUE(IsNoteNameMark(name));
            EXPECT_FALSE(IsNoteDotMark(name));
            for (int code : {dot, name}) {
                EXPECT_EQ(PitchClassOfMark(code), pc);
                EXPECT_EQ(IsSharpNoteMark(code), sharp);
                // The label text agrees with the code's meaning.
                EXPECT_EQ(NoteLabelText(code), NoteName(pc, sharp));
            }
        }
    }
    // Any note number works as a pitch class.
    EXPECT_EQ(NoteNameMark(70, false), NoteNameMark(10, false));
    // -1 wraps to pitch class 11, the same as 11.
    EXPECT_EQ(NoteDotMark(-1, true), NoteDotMark(11, true));
    // A code that is not a note label gives pitch class 0.
    EXPECT_EQ(PitchClassOfMark(mkQuestion), 0);
    EXPECT_FALSE(IsNoteLabelMark(mkFirstEmptyLabel));
}

TEST(MarkCodes, OtherLabelsFollowTheirBlocks)
{
    EXPECT_EQ(DegreeLabelText(mkFirstBassLabel), "B");
    EXPECT_EQ(DegreeLabelText(mkFirstNumbered), "I");
    EXPECT_EQ(DegreeLabelText(mkFirstNumbered + 6), "VII");
    EXPECT_EQ(DegreeLabelText(mkFirstNumbered + 7), "");
    EXPECT_EQ(DegreeLabelText(mkLastDegree), "VII");
    EXPECT_EQ(DegreeLabelText(mkLastDegree + 1), "");
    EXPECT_EQ(FingerLabelText(mkFirstFinger), "0");
    EXPECT_EQ(FingerLabelText(mkFirstFinger + 5), "T");
    EXPECT_EQ(FingerLabelText(mkLastFinger), "4");
    EXPECT_EQ(FingerLabelText(mkFirstFinger - 1), " ");
    EXPECT_TRUE(IsDegreeGlyphMark(124));
    // Code 124 counts as a degree glyph again, mapping back to degree I.
    EXPECT_EQ(DegreeOfGlyphMark(124), 0); // degree I again
    EXPECT_FALSE(IsDegreeGlyphMark(125));
}

// The colour tables at the edges of their runs.
TEST(MarkColours, PlainDotsDegreesAndFingers)
{
    // Each pair sits at the edge of a colour run, so a run shifted by one code changes an expected
    // colour.
    const struct {
        int code;
        QRgb colour;
    } marks[] = {{0, White},     {1, Silver},  {4, White},    {5, Red},      {6, White},    {8, Silver},
                 {9, Grey},      {10, Black},  {11, Red},     {12, Amber},   {13, Yellow},  {14, Lime},
                 {15, Green},    {16, Cyan},   {17, Blue},    {18, Magenta}, {19, White},   {117, White},
                 {118, Red},     {119, Amber}, {120, Yellow}, {121, Lime},   {122, Cyan},   {123, Blue},
                 {124, Magenta}, {125, White}, {140, White},  {141, Yellow}, {148, Yellow}, {149, White},
                 {157, Red},     {165, Lime},  {173, Green},  {181, Maroon}, {189, Silver}, {197, Cyan},
                 {212, Blue},    {219, White}, {220, Yellow}, {225, Yellow}, {226, White},  {227, Red},
                 {232, Red},     {233, White}, {234, Lime},   {239, Lime},   {240, White},  {255, White}};
    for (const auto& m : marks)
        EXPECT_EQ(MarkColour(m.code), m.colour) << "code " << m.code;

    // GroupColour uses runs of its own, which differ from MarkColour's, for example at 114, 156
    // and 204.
    const struct {
        int code;
        QRgb colour;
    } groups[] = {{113, White},  {114, Yellow}, {115, Red},  {116, Lime},  {117, White},  {140, White},
                  {141, Yellow}, {156, White},  {164, Red},  {172, Lime},  {180, Green},  {188, Maroon},
                  {196, Silver}, {204, Cyan},   {205, Blue}, {213, White}, {220, Yellow}, {226, White},
                  {232, Red},    {239, Lime},   {240, White}};
    for (const auto& g : groups)
        EXPECT_EQ(GroupColour(g.code), g.colour) << "code " << g.code;
    // FigureColour takes a figure's number rather than its mark code.
    EXPECT_EQ(FigureColour(2), Amber);
    EXPECT_EQ(FigureColour(7), Black);
    EXPECT_EQ(FigureColour(8), White);
}

} // namespace
