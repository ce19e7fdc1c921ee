#pragma once

#include <string>
#include <vector>

// The key-and-accidental list of the control bar: each item fixes the
// spelling, whether drills keep to one major key, and that key's tonic.
// Note-to-position drills add "ALL" (random spelling) at index 2.
struct KeyChoice {
    bool sharp = true;
    bool majorKey = false;
    int tonic = 0;            // pitch class of the key's tonic, when majorKey
    bool randomSpelling = false;  // the "ALL" item
};

// The first two items, the same with or without "ALL".
inline constexpr int SharpChromaticIndex = 0; // "SHARP (chromatic)"
inline constexpr int FlatChromaticIndex = 1;  // "FLAT (chromatic)"

// Items of the list, with or without "ALL".
std::vector<std::string> KeyChoiceItems(bool withAll);

// The meaning of list index `index`; an index outside the list counts as 0.
KeyChoice KeyChoiceAt(int index, bool withAll);

// The index of "Natural (C maj)", the C major item, with or without "ALL".
int NaturalKeyIndex(bool withAll);

// True when `note` belongs to the major scale whose tonic is `tonic`.
bool InMajorKey(int note, int tonic);
