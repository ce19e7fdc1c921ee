/*
 * Computes the keyboard's geometry. White keys share the width, each black key is centred on the
 * right edge of the white key before it, and a white key's face is narrowed where black neighbours
 * overlap it. keys holds one entry per key from keyLow, so find can index it directly. Hit testing
 * and the colour areas read these rectangles.
 */
#include "controls/pianolayout.h"

#include "instrument/keychoice.h"
#include "instrument/notenames.h"

#include <algorithm>

bool IsWhiteKey(int key)
{
    return !IsAccidental(key);
}

int NormalizedKeyLow(int key)
{
    key = std::clamp(key, LowestKey, HighestKey);
    return IsWhiteKey(key) ? key : key - 1;
}

int NormalizedKeyHigh(int key)
{
    key = std::clamp(key, LowestKey, HighestKey);
    return IsWhiteKey(key) ? key : key + 1;
}

const PianoKey* PianoLayout::find(int key) const
{
    // Keys outside the range, or a layout with no keys, give nullptr; otherwise the entry is found
    // at index key - keyLow.
    if (key < keyLow || key > keyHigh || keys.empty())
        return nullptr;
    return &keys[static_cast<size_t>(key - keyLow)];
}

PianoLayout ComputePianoLayout(int keyLow, int keyHigh, int width, int height)
{
    PianoLayout layout;
    layout.keyLow = keyLow;
    // A high key below the low key collapses the range to the low key alone.
    layout.keyHigh = std::max(keyLow, keyHigh);
    layout.width = width;
    layout.height = height;
    for (int k = layout.keyLow; k <= layout.keyHigh; ++k)
        layout.whiteCount += IsWhiteKey(k) ? 1 : 0;
    // With no white key the keys list stays empty, so find returns nullptr for every key.
    if (layout.whiteCount == 0)
        return layout;
    const int nW = layout.whiteCount;
    // A black key is two thirds of a white key's width: 700 pixels over 15 white keys gives 46,
    // then 2 * 46 / 3 = 30.
    layout.blackWidth = (2 * (width / nW)) / 3;
    layout.blackHeight = 3 * height / 5;

    int white = 0;
    for (int k = layout.keyLow; k <= layout.keyHigh; ++k) {
        PianoKey g;
        g.key = k;
        g.isWhite = IsWhiteKey(k);
        if (g.isWhite) {
            // Integer bounds make neighbours share an edge and put the last key's right edge
            // exactly at the width: 100 pixels over 3 keys gives 0-33, 33-66 and 66-100.
            g.keyRect = {white * width / nW, 0, (white + 1) * width / nW, height};
            ++white;
        } else {
            // A range always starts on a white key, so k - 1 exists.
            const int left = layout.keys.back().keyRect.Right - layout.blackWidth / 2;
            g.keyRect = {left, 0, left + layout.blackWidth, layout.blackHeight};
        }
        layout.keys.push_back(g);
    }
    for (PianoKey& g : layout.keys) {
        g.faceRect = g.keyRect;
        if (g.isWhite) {
            const PianoKey* below = layout.find(g.key - 1);
            const PianoKey* above = layout.find(g.key + 1);
            if (below && !below->isWhite)
                g.faceRect.Left = below->keyRect.Right + 1;
            if (above && !above->isWhite)
                g.faceRect.Right = above->keyRect.Left - 1;
        }
        // Black keys count here too, with their face equal to the whole key.
        layout.minFaceWidth = std::min(layout.minFaceWidth, g.faceRect.width());
    }
    return layout;
}

int KeyAt(const PianoLayout& layout, int x, int y)
{
    // Black keys lie over white keys' rectangles, so they are tested first.
    for (const PianoKey& g : layout.keys) {
        if (!g.isWhite && g.keyRect.contains(x, y))
            return g.key;
    }
    for (const PianoKey& g : layout.keys) {
        if (g.isWhite && g.keyRect.contains(x, y))
            return g.key;
    }
    return -1;
}

std::vector<TRect> KeyColourAreas(const PianoLayout& layout, int key)
{
    const PianoKey* g = layout.find(key);
    if (!g)
        return {};
    const TRect& r = g->keyRect;
    if (!g->isWhite)
        return {{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}}; // inside the black outline
    // The edge lines stand at r.Left and at r.Right (the next key's left),
    // the frame at the control's last column; one pixel is kept at top and bottom.
    const int right = key == layout.keyHigh ? r.Right - 1 : r.Right;
    const PianoKey* below = layout.find(key - 1);
    const PianoKey* above = layout.find(key + 1);
    // The upper part runs between the neighbouring black keys, or between the edge lines if there
    // are none; the lower part spans the whole key below blackHeight.
    const int upperLeft = below && !below->isWhite ? below->keyRect.Right : r.Left + 1;
    const int upperRight = above && !above->isWhite ? above->keyRect.Left : right;
    const int bh = layout.blackHeight;
    return {{upperLeft, 1, upperRight, bh}, {r.Left + 1, bh, right, r.Bottom - 1}};
}

bool KeyInMajorScale(int key, int diatonicKey)
{
    return InMajorKey(key, diatonicKey);
}

std::string KeyNameText(int key, bool sharp, bool showDiatonic, int diatonicKey)
{
    return SpelledName(key, SpellingInKey(key, sharp, showDiatonic ? diatonicKey : NoKeyTonic));
}
