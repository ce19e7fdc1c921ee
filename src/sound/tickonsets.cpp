/*
 * FindOnsets turns a mono recording into the frames where ticks start. MeasureOnsets fits those
 * starts to a regular beat grid and reports how far they stray, which beats lack a tick, and which
 * have two.
 */
#include "sound/tickonsets.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, rounded: for 5 values and p = 0.99, 0.99 × 4 + 0.5 = 4.46 gives index 4, the
    // largest.
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

} // namespace

std::vector<std::int64_t> FindOnsets(const std::vector<float>& mono, float threshold, int gapFrames)
{
    std::vector<std::int64_t> onsets;
    for (size_t i = 0; i < mono.size(); ++i) {
        if (std::fabs(mono[i]) < threshold)
            continue;
        // The gap is measured from the previous onset, not from the last loud frame, so a tick
        // ringing longer than gapFrames yields another onset.
        if (onsets.empty() || std::int64_t(i) - onsets.back() >= gapFrames)
            onsets.push_back(std::int64_t(i));
    }
    return onsets;
}

OnsetFigures MeasureOnsets(const std::vector<std::int64_t>& onsets, double periodFrames, int sampleRate,
                           int expected)
{
    OnsetFigures figures;
    figures.ticks = int(onsets.size());
    if (onsets.empty() || periodFrames <= 0) {
        figures.missing = expected;
        return figures;
    }
    // Each onset's beat, counted from the first onset, and its phase.
    std::vector<long long> beats;
    std::vector<double> phases;
    for (std::int64_t onset : onsets) {
        // With a period of 480 frames, an onset 965 frames after the first lands on beat 2 (965 /
        // 480 ≈ 2.01) with phase +5.
        const long long beat = std::llround(double(onset - onsets.front()) / periodFrames);
        beats.push_back(beat);
        phases.push_back(double(onset - onsets.front()) - double(beat) * periodFrames);
    }
    // The median phase sets the grid's offset, so one stray onset does not shift it.
    const double phase = percentile(phases, 0.5);
    std::vector<double> distances;
    std::set<long long> heard;
    double sumK = 0, sumD = 0, sumKK = 0, sumKD = 0;
    for (size_t i = 0; i < onsets.size(); ++i) {
        const double deviationMs = (phases[i] - phase) * 1000.0 / sampleRate;
        if (!heard.insert(beats[i]).second)
            ++figures.extra;
        distances.push_back(std::fabs(deviationMs));
        const double k = double(beats[i]);
        sumK += k;
        sumD += deviationMs;
        sumKK += k * k;
        sumKD += k * deviationMs;
    }
    const double n = double(onsets.size());
    const double spread = n * sumKK - sumK * sumK;
    // Least-squares slope of deviation against beat, scaled to ms per 1000 beats; zero when every
    // onset falls on one beat.
    figures.driftMsPer1000 = spread > 0 ? (n * sumKD - sumK * sumD) / spread * 1000.0 : 0;
    figures.p50Ms = percentile(distances, 0.50);
    figures.p99Ms = percentile(distances, 0.99);
    figures.worstMs = *std::max_element(distances.begin(), distances.end());
    // Beats run from 0 to the highest heard. Missing counts those, or expected if larger, that no
    // onset landed on.
    const long long span = *heard.rbegin() + 1;
    figures.missing = int(std::max<long long>(expected, span) - static_cast<long long>(heard.size()));
    return figures;
}
