#pragma once

#include <cstdint>
#include <vector>

// Where the ticks of a recording begin, and how far they stray from a steady
// beat: the measure of a metronome taken on the sound itself.

// The first frame of each tick: a frame whose level reaches `threshold` at
// least `gapFrames` after the previous tick began (a tick's own sound may
// rise again while it rings).
std::vector<std::int64_t> FindOnsets(const std::vector<float>& mono, float threshold, int gapFrames);

struct OnsetFigures {
    int ticks = 0;   // onsets found
    int missing = 0; // beats of the grid with no onset
    int extra = 0;   // onsets on a beat that already had one
    // Distance from the grid, in ms.
    double p50Ms = 0;
    double p99Ms = 0;
    double worstMs = 0;
    // How the distance grows over the run (slope), ms per 1000 beats.
    double driftMsPer1000 = 0;
};

// `onsets` (frames) against the steady grid of `periodFrames` that fits them
// best (its phase is the median of theirs); `expected` beats were meant
// (0: as many as the onsets span).
OnsetFigures MeasureOnsets(const std::vector<std::int64_t>& onsets, double periodFrames, int sampleRate,
                           int expected = 0);
