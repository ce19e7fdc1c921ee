#pragma once

#include <cstdint>

// How the board is drawn over a fretboard wood. The pale woods (0 maple and
// 6 to 10: the flamed and birdseye maples, honey, yew) take grey frets and
// black inlay dots, which show on them; every other wood, those the program
// carries and those added from disk after them, takes silver frets and white dots.
struct WoodLook {
    bool stringShadows = false; // only the plain maple shows the strings' shadows
    uint32_t fretColour = 0;    // 0x00BBGGRR
    uint32_t inlayColour = 0;   // 0x00BBGGRR
};

bool IsLightWood(int wood);
WoodLook WoodLookOf(int wood);
