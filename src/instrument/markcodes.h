#pragma once

// Mark codes: the one byte a fretboard place holds to say what is drawn on
// it. Every code 0..255 draws something defined; the program itself uses
// the question marker, the wrong-answer cross and the note labels, the other
// codes are there for pages and exercises that colour the board.

// Plain dots, each in its own colour (see MarkColour).
inline constexpr int mkNone = 0;
inline constexpr int mkSilverDot = 1;
inline constexpr int mkWrongAnswer = 4; // white dot crossed in black
inline constexpr int mkRedCross = 5;    // red dot crossed in black
inline constexpr int mkSmallDot = 6;    // three fifths of the dot size
inline constexpr int mkQuestion = 13;   // yellow: the place a question asks about
inline constexpr int mkLastPlainDot = 18;
inline constexpr int mkBlank = 19; // draws nothing

// Figures 0..6 (circle, bar, triangle, square, diamond, triangle down, upright bar).
inline constexpr int mkFirstFigure = 20;
inline constexpr int mkLastFigure = 26;
inline constexpr int mkStar = 27;

// Note labels: a name on a dot, or the bare name without one; each in a
// flat-spelled and a sharp-spelled block of twelve pitch classes.
inline constexpr int mkNoteDotFlat = 28;
inline constexpr int mkNoteDotSharp = 40;
inline constexpr int mkNoteNameFlat = 52;
inline constexpr int mkNoteNameSharp = 64;
inline constexpr int mkLastNoteLabel = 75;

// Dots with other labels: empty ones, "B", degree numerals, fingers.
inline constexpr int mkFirstEmptyLabel = 76;
inline constexpr int mkFirstBassLabel = 113;
inline constexpr int mkLastBassLabel = 116;
inline constexpr int mkFirstDegree = 117;   // 117..124: degree glyphs I..VII, I
inline constexpr int mkFirstNumbered = 118; // eight-code groups of I..VII and an empty label
inline constexpr int mkFirstRedDegree = 125;
inline constexpr int mkFirstYellowDegree = 133;
inline constexpr int mkFirstGroupDegree = 141; // group colours, black outline
inline constexpr int mkLastDegree = 212;
inline constexpr int mkFirstFinger = 213;         // fingers 0..4, thumb, none; repeating
inline constexpr int mkFirstOutlinedFinger = 234; // the green finger group, outlined in black
inline constexpr int mkLastFinger = 238;
inline constexpr int mkLastLabelled = mkLastFinger;

constexpr bool MarkWithin(int code, int first, int last)
{
    return code >= first && code <= last;
}

constexpr bool IsFigureMark(int code)
{
    return MarkWithin(code, mkFirstFigure, mkLastFigure);
}

constexpr int FigureOfMark(int code)
{
    return code - mkFirstFigure;
}

constexpr bool IsCrossedMark(int code)
{
    return code == mkWrongAnswer || code == mkRedCross;
}

// Codes 28..238: drawn as a label in a dot, or as a bare name (52..75).
constexpr bool IsLabelledMark(int code)
{
    return MarkWithin(code, mkNoteDotFlat, mkLastLabelled);
}

// Codes 1..18 and 239..255.
constexpr bool IsPlainDotMark(int code)
{
    return MarkWithin(code, mkSilverDot, mkLastPlainDot) || MarkWithin(code, mkLastLabelled + 1, 255);
}

// A note name on a dot or bare: 28..75.
constexpr bool IsNoteLabelMark(int code)
{
    return MarkWithin(code, mkNoteDotFlat, mkLastNoteLabel);
}

constexpr bool IsNoteDotMark(int code)
{
    return MarkWithin(code, mkNoteDotFlat, mkNoteNameFlat - 1);
}

// The bare names of "Show notes": no dot under them.
constexpr bool IsNoteNameMark(int code)
{
    return MarkWithin(code, mkNoteNameFlat, mkLastNoteLabel);
}

// For a note label: true when it spells with sharps.
constexpr bool IsSharpNoteMark(int code)
{
    return MarkWithin(code, mkNoteDotSharp, mkNoteNameFlat - 1) ||
           MarkWithin(code, mkNoteNameSharp, mkLastNoteLabel);
}

// The pitch class a note label names; 0 for any other code.
constexpr int PitchClassOfMark(int code)
{
    return IsNoteLabelMark(code) ? (code - mkNoteDotFlat) % 12 : 0;
}

constexpr int NoteDotMark(int pitchClass, bool sharp)
{
    return (sharp ? mkNoteDotSharp : mkNoteDotFlat) + ((pitchClass % 12) + 12) % 12;
}

constexpr int NoteNameMark(int pitchClass, bool sharp)
{
    return (sharp ? mkNoteNameSharp : mkNoteNameFlat) + ((pitchClass % 12) + 12) % 12;
}

constexpr bool IsDegreeMark(int code)
{
    return MarkWithin(code, mkFirstDegree, mkLastDegree);
}

// The degree glyph row holds I..VII for codes 117..124 (124 is I again).
constexpr bool IsDegreeGlyphMark(int code)
{
    return MarkWithin(code, mkFirstDegree, mkFirstRedDegree - 1);
}

constexpr int DegreeOfGlyphMark(int code)
{
    return (code - mkFirstDegree) % 7;
}

constexpr bool IsBassLabelMark(int code)
{
    return MarkWithin(code, mkFirstBassLabel, mkLastBassLabel);
}

constexpr bool IsFingerMark(int code)
{
    return MarkWithin(code, mkFirstFinger, mkLastFinger);
}
