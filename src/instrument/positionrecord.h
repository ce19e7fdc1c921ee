#pragma once

#include "base/rect.h"

#include <cstdint>

// One place on the fretboard. Note, string, fret and the flags word come
// from the instrument; the rectangles are filled by the board's layout.
struct PositionRecord {
    int32_t note = 0;    // sounding NoteNumber; <= 0: not a place
    uint8_t mark = 0;    // mark code, 0 = none
    int32_t flags = 0;   // 8 open string | string << 12 | fret << 16 | index << 24
    TRect cell;
    TRect hit;
    TRect dot;
    TRect drawn;         // area last painted for the mark, restored on erase
    int32_t dotX = 0;
    int32_t dotY = 0;
    int32_t string = 0;
    int32_t fret = 0;
};

inline constexpr int PositionCount = 251;
inline constexpr int FretsPerRow = 25;
inline constexpr int MaxFret = 24;

// The flags word of a place (bits 24..31 hold the record index).
inline int32_t PlaceFlags(int string, int fret, int index)
{
    uint32_t word = (fret == 0 ? 8u : 0u) | (static_cast<uint32_t>(string) << 12) |
                    (static_cast<uint32_t>(fret) << 16) | (static_cast<uint32_t>(index) << 24);
    return static_cast<int32_t>(word);
}
