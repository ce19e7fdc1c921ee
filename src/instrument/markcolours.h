#pragma once

#include <QRgb>

// Colours of the fretboard's mark codes.
QRgb MarkColour(int code);
QRgb GroupColour(int code);
QRgb FigureColour(int k); // k = 0..7
