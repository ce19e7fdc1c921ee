/*
 * Checks the on-screen keyboard geometry that ComputePianoLayout builds. White keys share the
 * width, and black keys sit on top at one fixed size. Each key's face is the part of it that no
 * neighbouring black key covers. KeyAt's hit test, the snapping of range ends to white keys, note
 * names and scale membership are all checked, most of them against a one-octave layout of 60 to 71
 * on a 353 by 99 area.
 */
#include "controls/pianolayout.h"

#include <gtest/gtest.h>

namespace {

TEST(PianoLayoutTest, OneOctaveOn353By99)
{
    const PianoLayout layout = ComputePianoLayout(60, 71, 353, 99);
    EXPECT_EQ(layout.whiteCount, 7);
    EXPECT_EQ(layout.blackWidth, 33);
    EXPECT_EQ(layout.blackHeight, 59);
    ASSERT_EQ(layout.keys.size(), 12u);

    // The lefts are i × 353 / 7 rounded down. 353/7 is about 50.43, so key 3 starts at 1059/7 ≈
    // 151.3, giving 151, and the widths come out as 50 or 51.
    const int whiteLefts[7] = {0, 50, 100, 151, 201, 252, 302};
    const int whiteKeys[7] = {60, 62, 64, 65, 67, 69, 71};
    for (int i = 0; i < 7; ++i) {
        const TRect r = layout.find(whiteKeys[i])->keyRect;
        EXPECT_EQ(r.Left, whiteLefts[i]) << whiteKeys[i];
        EXPECT_TRUE(r.width() == 50 || r.width() == 51) << whiteKeys[i];
        EXPECT_EQ(r.Top, 0);
        EXPECT_EQ(r.Bottom, 99);
    }
    EXPECT_EQ(layout.find(71)->keyRect.Right, 353);
    // Rects are half-open, with width() equal to Right − Left, so C# covers columns 34 to 66 and
    // rows 0 to 58.
    EXPECT_EQ(layout.find(61)->keyRect, (TRect{34, 0, 67, 59}));
    for (int black : {61, 63, 66, 68, 70}) {
        EXPECT_FALSE(layout.find(black)->isWhite);
        EXPECT_EQ(layout.find(black)->keyRect.width(), 33);
        EXPECT_EQ(layout.find(black)->keyRect.height(), 59);
    }
}

TEST(PianoLayoutTest, FacesStopAtTheBlackKeys)
{
    const PianoLayout layout = ComputePianoLayout(60, 71, 353, 99);
    EXPECT_EQ(layout.find(60)->faceRect, (TRect{0, 0, 33, 99}));  // C: right stops before C#
    EXPECT_EQ(layout.find(62)->faceRect, (TRect{68, 0, 83, 99})); // D between C# and D#
    // Each face starts one column past the black key on its left, which leaves a one-pixel gap.
    EXPECT_EQ(layout.find(64)->faceRect.Left, layout.find(63)->keyRect.Right + 1);
    EXPECT_EQ(layout.find(64)->faceRect.Right, 151); // E has no black key above
    EXPECT_EQ(layout.find(61)->faceRect, layout.find(61)->keyRect);
    int smallest = 10000;
    for (const PianoKey& g : layout.keys)
        smallest = std::min(smallest, g.faceRect.width());
    EXPECT_EQ(layout.minFaceWidth, smallest);
}

TEST(PianoLayoutTest, RangeEndsOnWhiteKeys)
{
    EXPECT_EQ(NormalizedKeyLow(61), 60);
    EXPECT_EQ(NormalizedKeyHigh(70), 71);
    EXPECT_EQ(NormalizedKeyLow(60), 60);
    EXPECT_EQ(NormalizedKeyHigh(5), 12);
    EXPECT_EQ(NormalizedKeyLow(200), 108);
}

TEST(PianoLayoutTest, HitTestPrefersBlackKeys)
{
    const PianoLayout layout = ComputePianoLayout(60, 71, 353, 99);
    struct Case {
        int x, y, key;
    } cases[] = {
        {40, 30, 61}, {40, 70, 60},  {33, 30, 60},  {34, 30, 61}, {66, 58, 61}, {67, 30, 62},
        {66, 59, 62}, {352, 98, 71}, {353, 50, -1}, {-1, 50, -1}, {10, 99, -1}, {151, 0, 65},
    };
    // Because the key rects are half-open, x 33 is still C. Column 67 and row 59 already fall
    // outside C# and reach the white key beneath it. Column 353 or row 99 is off the keyboard.
    for (const Case& c : cases)
        EXPECT_EQ(KeyAt(layout, c.x, c.y), c.key) << c.x << "," << c.y;
}

TEST(PianoLayoutTest, NamesAndMajorScale)
{
    EXPECT_EQ(KeyNameText(61, true, false, 0), "C#");
    EXPECT_EQ(KeyNameText(61, false, false, 0), "Db");
    EXPECT_EQ(KeyNameText(71, false, true, 6), "Cb");
    EXPECT_EQ(KeyNameText(59, false, true, 6), "Cb");
    EXPECT_EQ(KeyNameText(71, true, true, 6), "B");
    EXPECT_EQ(KeyNameText(71, false, false, 6), "B");
    EXPECT_EQ(KeyNameText(71, false, true, 5), "B");

    EXPECT_TRUE(KeyInMajorScale(71, 6)); // Cb belongs to Gb major
    EXPECT_FALSE(KeyInMajorScale(60, 6));
    EXPECT_TRUE(KeyInMajorScale(66, 2)); // F# in D major
    EXPECT_FALSE(KeyInMajorScale(65, 2));
}

TEST(PianoLayoutTest, DegenerateSizesStayWithinBounds)
{
    // Three by two pixels for the 25 keys from 48 to 72 leave no room, so only non-negative sizes
    // and one entry per key are expected.
    const PianoLayout tiny = ComputePianoLayout(48, 72, 3, 2);
    EXPECT_EQ(tiny.keys.size(), 25u);
    EXPECT_GE(tiny.blackWidth, 0);
    const PianoLayout none = ComputePianoLayout(60, 71, 0, 0);
    EXPECT_EQ(KeyAt(none, 0, 0), -1);
}

} // namespace
