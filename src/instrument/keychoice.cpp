/*
 * Maps the control bar's key list to spellings and tonics: KeyChoiceItems builds the visible
 * items, KeyChoiceAt turns a chosen index back into a KeyChoice, and NaturalKeyIndex searches
 * through KeyChoiceAt, so both layouts stay in step.
 */
#include "instrument/keychoice.h"

namespace {

const char* const KeyItems[] = {
    "SHARP (chromatic)", "FLAT (chromatic)", "Natural (C maj)", "Db major", "D major",
    "Eb major",          "E major",          "F major",         "Gb major", "G major",
    "Ab major",          "A major",          "Bb major",        "B major",
};
constexpr int KeyItemCount = 14;
constexpr int AllIndex = 2;

// Indexes the list without "ALL"; true for the sharp chromatic item, C major and the sharp-side
// major keys.
bool sharpKeyItem(int index)
{
    switch (index) {
    case 0: case 2: case 4: case 6: case 9: case 11: case 13:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::vector<std::string> KeyChoiceItems(bool withAll)
{
    std::vector<std::string> items(std::begin(KeyItems), std::end(KeyItems));
    if (withAll)
        items.insert(items.begin() + AllIndex, "ALL");
    return items;
}

// Example with "ALL": index 5 drops to 4, "D major", giving sharp, majorKey and tonic 4 − 2 = 2.
KeyChoice KeyChoiceAt(int index, bool withAll)
{
    const int count = KeyItemCount + (withAll ? 1 : 0);
    if (index < 0 || index >= count)
        index = 0;
    KeyChoice choice;
    if (withAll) {
        if (index == AllIndex) {
            choice.sharp = false;
            choice.randomSpelling = true;
            return choice;
        }
        if (index > AllIndex)
            --index;  // the rest of the list is the list without "ALL", one lower
    }
    choice.sharp = sharpKeyItem(index);
    choice.majorKey = index > 1;
    choice.tonic = choice.majorKey ? index - 2 : 0;
    return choice;
}

int NaturalKeyIndex(bool withAll)
{
    const int count = KeyItemCount + (withAll ? 1 : 0);
    for (int index = 0; index < count; ++index) {
        const KeyChoice choice = KeyChoiceAt(index, withAll);
        if (choice.majorKey && choice.tonic == 0)
            return index;
    }
    return SharpChromaticIndex;
}

bool InMajorKey(int note, int tonic)
{
    // Both values are reduced into 0..11 so negative notes and tonics work; bit `degree` of the
    // mask decides membership.
    const int k = ((tonic % 12) + 12) % 12;
    const int degree = (((note - k) % 12) + 12) % 12;
    return (0xAB5 >> degree) & 1;
}
