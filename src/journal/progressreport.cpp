/*
 * Finds a place by binary search over places sorted by string then fret, and turns UTC times into
 * local day numbers.
 */
#include "journal/progressreport.h"

#include <algorithm>

const PlaceFigures* ProgressReport::Place(int string, int fret) const
{
    const auto found = std::lower_bound(places.begin(), places.end(), std::pair{string, fret},
                                        [](const PlaceFigures& place, const std::pair<int, int>& key) {
                                            return std::pair{place.string, place.fret} < key;
                                        });
    return found != places.end() && found->string == string && found->fret == fret ? &*found : nullptr;
}

std::int64_t LocalDay(std::int64_t utcMs, std::int64_t utcOffsetMs)
{
    constexpr std::int64_t DayMs = 86'400'000;
    const std::int64_t local = utcMs + utcOffsetMs;
    // Rounds down before 1970: local −1 ms gives (−1 − 86,400,000 + 1) / DayMs = −1, not 0.
    return local >= 0 ? local / DayMs : (local - DayMs + 1) / DayMs;
}
