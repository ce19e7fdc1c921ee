#pragma once

#include <QRgb>

// The colours marks are drawn in, by name.
namespace MarkPalette {
inline constexpr QRgb White = 0xFFFFFFFF;
inline constexpr QRgb Silver = 0xFFC0C0C0;
inline constexpr QRgb Grey = 0xFF808080;
inline constexpr QRgb Black = 0xFF000000;
inline constexpr QRgb Red = 0xFFFF0000;
inline constexpr QRgb Maroon = 0xFF800000;
inline constexpr QRgb Amber = 0xFFFFCC00;
inline constexpr QRgb Yellow = 0xFFFFFF00;
inline constexpr QRgb Lime = 0xFF00FF00;
inline constexpr QRgb Green = 0xFF008000;
inline constexpr QRgb Cyan = 0xFF00FFFF;
inline constexpr QRgb Blue = 0xFF0000FF;
inline constexpr QRgb Magenta = 0xFFFF00FF;
} // namespace MarkPalette

// Colours of the fretboard's mark codes (see instrument/markcodes.h).
QRgb MarkColour(int code);
QRgb GroupColour(int code);
QRgb FigureColour(int k); // k = 0..7
