/*
 * Checks the key choice list. It covers the item texts and how KeyChoiceAt maps an index to a
 * spelling (sharp or flat), a major key flag and a tonic. Adding the ALL item moves every major
 * key down by one place. InMajorKey is checked over one octave and at notes outside it.
 */
#include "instrument/keychoice.h"

#include <gtest/gtest.h>

namespace {

// Without ALL there are 14 items: two chromatic entries, then twelve major keys whose tonic is
// index - 2, counted up from C at index 2.
TEST(KeyChoice, ListWithoutAll)
{
    const auto items = KeyChoiceItems(false);
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items[0], "SHARP (chromatic)");
    EXPECT_EQ(items[2], "Natural (C maj)");
    EXPECT_EQ(items[13], "B major");

    std::string spelling;
    for (int i = 0; i < 14; ++i) {
        const KeyChoice key = KeyChoiceAt(i, false);
        spelling += key.sharp ? '#' : 'b';
        EXPECT_EQ(key.majorKey, i > 1) << i;
        if (key.majorKey) {
            EXPECT_EQ(key.tonic, i - 2) << i;
        }
        EXPECT_FALSE(key.randomSpelling);
    }
    EXPECT_EQ(spelling, "#b#b#b#bb#b#b#");
}

// ALL sits at index 2. It is flat, not a major key, and has random spelling, and the major keys
// now start at 3 with tonic index - 3.
TEST(KeyChoice, ListWithAllShiftsTheKeys)
{
    const auto items = KeyChoiceItems(true);
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[2], "ALL");
    EXPECT_EQ(items[3], "Natural (C maj)");

    const KeyChoice all = KeyChoiceAt(2, true);
    EXPECT_FALSE(all.sharp);
    EXPECT_FALSE(all.majorKey);
    EXPECT_TRUE(all.randomSpelling);

    std::string spelling;
    for (int i = 0; i < 15; ++i) {
        const KeyChoice key = KeyChoiceAt(i, true);
        spelling += key.sharp ? '#' : 'b';
        EXPECT_EQ(key.majorKey, i > 2) << i;
        if (key.majorKey) {
            EXPECT_EQ(key.tonic, i - 3) << i;
        }
    }
    EXPECT_EQ(spelling, "#bb#b#b#bb#b#b#");
    // An index past the list falls back to the first item, the sharp chromatic one.
    EXPECT_EQ(KeyChoiceAt(99, true).sharp, true);  // out of range: the first item
}

TEST(KeyChoice, MembershipInAMajorKey)
{
    std::string cMajor, fSharpMajor;
    for (int note = 60; note < 72; ++note) {
        cMajor += InMajorKey(note, 0) ? 'x' : '.';
        fSharpMajor += InMajorKey(note, 6) ? 'x' : '.';
    }
    EXPECT_EQ(cMajor, "x.x.xx.x.x.x");
    EXPECT_EQ(fSharpMajor, ".x.x.xx.x.xx");  // F# G# A# B C# D# E#(F)
    // Notes outside 60..71 are reduced to a pitch class, and negative notes wrap into 0..11.
    EXPECT_TRUE(InMajorKey(5, 0));
    EXPECT_FALSE(InMajorKey(-11, 0));  // -11 is a C# below zero
}

}  // namespace
