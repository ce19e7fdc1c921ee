#pragma once

// The character a key types in the active keyboard layout, found from the
// key's PC scan code (set 1: 44 is the key right of the left Shift). Letters
// come upper case, as their virtual keys. Where no layout can be read the
// built-in US layout answers.
class KeyboardLayout {
public:
    // 0 when the key types no single-byte character.
    static char CharForScanCode(int scanCode);
    static char UsCharForScanCode(int scanCode);

    // With the built-in layout forced, the machine's own is never read
    // (tests; machines where reading it misbehaves).
    static void UseBuiltInLayout(bool on);
    static bool UsingBuiltInLayout();
    // Reads the machine's layout again at the next look-up (it is read once
    // and kept). Look-ups belong to the user-interface thread.
    static void ReadActiveLayout();
};
