/*
 * Checks the integer option table and the rules that turn a stored value into the value the
 * program reads. Each table row must sit at the index equal to its option number. ClampIntOption
 * replaces an out-of-range stored value with the option's default, and some ranges take their
 * limits from a Bounds argument. IntOptionForUse adds checks that apply only where a value is
 * used. The naming helpers build the "~i", "~b" and "~s" keys from option numbers.
 */
#include "base/useroptions.h"

#include <gtest/gtest.h>

namespace {

using namespace UserOptions;

TEST(UserOptions, TableRowsSitAtTheirNumbersWithDefaultsInRange)
{
    for (size_t n = 0; n < IntOptionTable.size(); ++n) {
        const IntOptionSpec& option = IntOptionTable[n];
        EXPECT_EQ(option.number, static_cast<int>(n));
        // Only rows whose clamp is Fixed or AtUse must have a default inside min..max; rows with
        // other clamps are not range checked here.
        if (option.clamp == Clamp::Fixed || option.clamp == Clamp::AtUse) {
            EXPECT_LE(option.min, option.defaultValue) << n;
            EXPECT_GE(option.max, option.defaultValue) << n;
        }
    }
}

TEST(UserOptions, OutOfRangeValuesReadAsTheirDefaults)
{
    struct Case {
        int number;
        int stored;
        int read;
    };
    // An out-of-range value reads as the default rather than the nearest limit: metronome 200
    // reads 70, not the upper end. Values with no range (wood 9999, custom staff -5), drill type
    // (checked only at use) and number 40, beyond the table, come back as stored.
    const Case cases[] = {
        {iMetronome, 200, 70},
        {iMetronome, 30, 30},
        {iMetronome, 150, 150},
        {iBassSound, 31, 33},
        {iGuitarSound, 30, 30},
        {iAnswerTime, 999, 3000},
        {iVolume, 26, 100},
        {iBassStrings, 7, 4},
        {iAreaToFret, 25, 1},
        {iAreaFromFret, -1, 0},
        {iNotation, 4, 0},
        {iPageColour, 0, 0xFFFFFF},
        {iPageColour, 0x1000000, 0xFFFFFF},
        {iWood, 9999, 9999},
        {iCustomStaff, -5, -5},
        {iDrillType, 7, 7},
        {iAreaToString, 6, 6},
        {iAreaToString, 7, 6},
        {iMidiDevice, 12, 12},
        {iMidiDevice, -1, 0},
        {40, 12345, 12345},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampIntOption(c.number, c.stored), c.read) << IntOptionName(c.number) << " = " << c.stored;
}

TEST(UserOptions, RangesThatDependOnTheInstrumentAndDevices)
{
    // With these bounds the string-area default becomes 4, so 5 falls back to 4 while 3 stays. A
    // midi device of 2 is kept, but 3 falls to 0.
    const Bounds fourStringBass{1, 4, 2};
    EXPECT_EQ(ClampIntOption(iAreaToString, 5, fourStringBass), 4);
    EXPECT_EQ(ClampIntOption(iAreaToString, 3, fourStringBass), 3);
    EXPECT_EQ(IntOptionDefault(iAreaToString, fourStringBass), 4);
    const Bounds sixStringBass{0, 5, 2};
    EXPECT_EQ(ClampIntOption(iAreaToString, 0, sixStringBass), 0);
    EXPECT_EQ(ClampIntOption(iMidiDevice, 2, fourStringBass), 2);
    EXPECT_EQ(ClampIntOption(iMidiDevice, 3, fourStringBass), 0);
}

TEST(UserOptions, DrillTypeIsCheckedOnlyWhereItIsUsed)
{
    EXPECT_EQ(ClampIntOption(iDrillType, 5), 5);
    // ClampIntOption keeps drill type 5, but IntOptionForUse turns it into 0 while keeping 3. It
    // also applies the ordinary clamp, so metronome 200 still reads 70.
    EXPECT_EQ(IntOptionForUse(iDrillType, 5), 0);
    EXPECT_EQ(IntOptionForUse(iDrillType, 3), 3);
    EXPECT_EQ(IntOptionForUse(iMetronome, 200), 70);
}

TEST(UserOptions, NamesAndInvertedFlags)
{
    EXPECT_EQ(IntOptionName(7), "~i7");
    EXPECT_EQ(BoolOptionName(20), "~b20");
    EXPECT_EQ(StringOptionName(6), "~s6");
    for (int n : {5, 7, 10, 12, 21, 22, 28})
        EXPECT_TRUE(IsInvertedFlag(n)) << n;
    for (int n : {1, 6, 8, 20, 23, 29})
        EXPECT_FALSE(IsInvertedFlag(n)) << n;
    EXPECT_STREQ(DoubleCourseDelayName, "MDetime");
    EXPECT_EQ(DoubleCourseDelayDefault, 10);
    EXPECT_EQ(DoubleCourseDetuneDefault, 5);
}

} // namespace
