#pragma once

#include <QColor>

#include <utility>

// The gradient panel's 64 bands: colours eased with a half cosine from the
// first colour (band 0) to the second (the last band).
inline constexpr int GradientBandCount = 64;

QColor GradientBandColour(const QColor& from, const QColor& to, int band);
// The slice [first, second) of `extent` pixels that band `band` covers.
std::pair<int, int> GradientBandSpan(int band, int extent);
