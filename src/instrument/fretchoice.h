#pragma once

// The fret counts the user chooses from (the profile keeps the choice, not
// the count), in the order of the settings page's list.
enum FretChoice { fcFrets19 = 0, fcFrets24 = 1, fcFrets15 = 2, fcFrets13 = 3 };
inline constexpr int FretChoiceCount = 4;

bool IsFretChoice(int choice);
// The board's last fret for a choice; an unknown choice gives the first's 19.
int FretCountOfChoice(int choice);
// Whether `frets` is one of the counts offered (13, 15, 19, 24).
bool IsOfferedFretCount(int frets);
