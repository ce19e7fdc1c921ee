/*
 * Maps a stored fret choice to its fret count through a table in enum order; an unknown choice
 * falls back to 19.
 */
#include "instrument/fretchoice.h"

namespace {

constexpr int FretCounts[FretChoiceCount] = {19, 24, 15, 13};

} // namespace

bool IsFretChoice(int choice)
{
    return choice >= 0 && choice < FretChoiceCount;
}

int FretCountOfChoice(int choice)
{
    return FretCounts[IsFretChoice(choice) ? choice : fcFrets19];
}

bool IsOfferedFretCount(int frets)
{
    for (int count : FretCounts) {
        if (count == frets)
            return true;
    }
    return false;
}
