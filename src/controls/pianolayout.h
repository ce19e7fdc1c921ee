#pragma once

#include "base/rect.h"

#include <string>
#include <vector>

// Geometry of the piano keyboard, computed from the key range and the
// control's size; painting fills these rectangles and hit testing uses them.

inline constexpr int LowestKey = 12;
inline constexpr int HighestKey = 108;

bool IsWhiteKey(int key);
// The range always ends on white keys: a black low key moves one down, a
// black high key one up; both are kept within 12..108.
int NormalizedKeyLow(int key);
int NormalizedKeyHigh(int key);

struct PianoKey {
    int key = 0;
    bool isWhite = true;
    TRect keyRect;  // right and bottom just outside
    TRect faceRect; // a white key's width not covered by its black neighbours
};

struct PianoLayout {
    int keyLow = 48;
    int keyHigh = 72;
    int width = 0;
    int height = 0;
    int whiteCount = 0;
    int blackWidth = 0;  // bw
    int blackHeight = 0; // bh
    int minFaceWidth = 10000;
    std::vector<PianoKey> keys; // keyLow .. keyHigh

    const PianoKey* find(int key) const;
};

PianoLayout ComputePianoLayout(int keyLow, int keyHigh, int width, int height);

// The key under (x, y): black keys first, then white ones; -1 for none.
int KeyAt(const PianoLayout& layout, int x, int y);

// The parts of a white key that show its colour (between the black keys and
// below them), as a full paint fills them; a black key has one part.
std::vector<TRect> KeyColourAreas(const PianoLayout& layout, int key);

// True when `key` is in the major scale whose tonic is `diatonicKey`.
bool KeyInMajorScale(int key, int diatonicKey);

// The label of a key in the current notation: sharp or flat name; with a
// major key shown, its notes take the key's letters (G-flat major's B reads "Cb").
std::string KeyNameText(int key, bool sharp, bool showDiatonic, int diatonicKey);
