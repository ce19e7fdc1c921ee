#include "instrument/markcolours.h"

#include "instrument/markcodes.h"

using namespace MarkPalette;

namespace {

constexpr int DegreeGroupSize = 8; // I..VII and an empty label
constexpr int FingerGroupSize = 7; // 0..4, thumb and a blank

// Degree dots from code 141 on, group by group.
constexpr QRgb DegreeGroupColours[] = {Yellow, White, Red, Lime, Green, Maroon, Silver, Cyan, Blue};

// Finger dots group by group, and the three coloured "B" dots in the same order;
// a group's blank label stays white.
constexpr QRgb FingerGroupColours[] = {White, Yellow, Red, Lime};

QRgb degreeGroupColour(int code)
{
    return DegreeGroupColours[(code - mkFirstGroupDegree) / DegreeGroupSize];
}

QRgb fingerGroupColour(int code)
{
    const int offset = code - mkFirstFinger;
    if (offset % FingerGroupSize == FingerGroupSize - 1)
        return White;
    return FingerGroupColours[offset / FingerGroupSize];
}

// The first numbered degree group shows I..VII in colours of their own.
constexpr QRgb NumberedDegreeColours[] = {Red, Amber, Yellow, Lime, Cyan, Blue, Magenta};

// Plain dots 1..18.
constexpr QRgb PlainDotColours[] = {Silver, White, White, White,  Red,  White, White, Silver, Grey,
                                    Black,  Red,   Amber, Yellow, Lime, Green, Cyan,  Blue,   Magenta};

} // namespace

QRgb GroupColour(int code)
{
    if (IsBassLabelMark(code) && code > mkFirstBassLabel)
        return FingerGroupColours[code - mkFirstBassLabel];
    if (MarkWithin(code, mkFirstGroupDegree, mkLastDegree))
        return degreeGroupColour(code);
    // Finger groups run on into the plain dots up to code 240.
    if (MarkWithin(code, mkFirstFinger + FingerGroupSize, mkFirstFinger + 4 * FingerGroupSize - 1))
        return fingerGroupColour(code);
    return White;
}

QRgb MarkColour(int code)
{
    if (MarkWithin(code, mkSilverDot, mkLastPlainDot))
        return PlainDotColours[code - mkSilverDot];
    if (MarkWithin(code, mkFirstNumbered, mkFirstNumbered + 6))
        return NumberedDegreeColours[code - mkFirstNumbered];
    if (MarkWithin(code, mkFirstGroupDegree, mkLastDegree))
        return degreeGroupColour(code);
    if (MarkWithin(code, mkFirstFinger + FingerGroupSize, mkFirstFinger + 4 * FingerGroupSize - 1))
        return fingerGroupColour(code);
    return White;
}

QRgb FigureColour(int k)
{
    static constexpr QRgb Colours[8] = {White, Yellow, Amber, Red, Lime, Cyan, Blue, Black};
    return (k >= 0 && k < 8) ? Colours[k] : White;
}
