#pragma once

#include "base/muldiv.h"
#include "base/rect.h"

#include <array>
#include <vector>

class GuitarModel;

// Where the lines and places of a fretboard of a given size lie. Computed by
// LayoutFretboard from the instrument and the control size; painting, marks
// and hit testing all use these same numbers.
struct FretGeometry {
    int Width = 0;
    int Height = 0;
    std::array<int, 16> StringY{}; // centre line of each string, by string number
    std::array<int, 26> FretX{};   // fret line 0..25
    bool Valid = false;
};

// Distance of fret line f from the nut, in arbitrary units.
inline constexpr std::array<int, 26> FretScale = {0,   36,  70,  102, 133, 162, 189, 215, 240,
                                                  263, 284, 305, 324, 342, 359, 376, 391, 406,
                                                  419, 431, 444, 456, 467, 477, 486, 494};

inline constexpr std::array<int, 10> InlayFrets = {3, 5, 7, 9, 12, 15, 17, 19, 21, 24};

// Heights of the inlay dots of one fret on a board `height` high whose
// strings lie `stringGap` apart: one dot, or two for the 12th and 24th fret,
// always between two strings, never on one (an odd count has a string at
// the middle of the board).
std::vector<int> InlayDotYs(int height, int stringGap, int stringCount, bool twoDots);

// Pixels a bass string is moved by, string number 0..5.
int BassStringOffset(int string, bool firstStringDown);

// Thickness and source row in the string picture of how a string is drawn.
struct StringLook {
    int thickness = 1;
    int row = 0;
};
StringLook GuitarStringLook(int string, bool nylon);
StringLook BassStringLook(int string);
StringLook CustomStringLook(int stringType);
// The look of a string of the model's current instrument.
StringLook StringLookOf(const GuitarModel& model, int string);

// Moves the edges of `rect` one pixel at a time until it is a size x size square about its centre.
TRect MakeSquare(TRect rect, int size);

// Fills string lines, fret lines and the rectangles, dot centres, notes and
// flags of every place for a control of width x height.
FretGeometry LayoutFretboard(GuitarModel& model, int width, int height);

// The fret a board may show up to: never at or below FretMin, so the scale has a span.
int EffectiveFretMax(const GuitarModel& model);
