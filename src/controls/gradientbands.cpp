/*
 * Gives the colour of each gradient band, eased along a sine from the first colour to the second,
 * and the pixel span each band covers.
 */
#include "controls/gradientbands.h"

#include "controls/sliderlayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QColor GradientBandColour(const QColor& from, const QColor& to, int band)
{
    const int n = GradientBandCount;
    band = std::clamp(band, 0, n - 1);
    // Band 0 gives angle -π/2, so t is 0 and the band has the first colour; band 63 gives π/2, so
    // t is 1 and it has the second.
    const double angle = band * std::numbers::pi / (n - 1) - std::numbers::pi / 2;
    const double t = std::clamp((std::sin(angle) + 1) / 2, 0.0, 1.0);
    auto mix = [t](int a, int b) { return a + static_cast<int>(std::trunc((b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

std::pair<int, int> GradientBandSpan(int band, int extent)
{
    // Each band ends where the next one begins, because both use the same MulDiv call, so the
    // spans leave no gaps.
    return {MulDiv(band, extent, GradientBandCount), MulDiv(band + 1, extent, GradientBandCount)};
}
