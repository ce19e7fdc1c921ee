// The board's look over each wood and the fret counts the user chooses from:
// rules the window and quillon-tool both follow.
#include "instrument/fretchoice.h"
#include "instrument/woodlook.h"

#include <gtest/gtest.h>

TEST(WoodLook, PaleWoodsTakeGreyFretsAndBlackDotsEveryOtherSilverAndWhite)
{
    // The twelve woods the program carries, then woods added from disk.
    for (int wood = 0; wood < 40; ++wood) {
        const bool pale = wood == 0 || (wood >= 6 && wood <= 10);
        const WoodLook look = WoodLookOf(wood);
        EXPECT_EQ(IsLightWood(wood), pale) << wood;
        EXPECT_EQ(look.fretColour, pale ? 0x808080u : 0xC0C0C0u) << wood;
        EXPECT_EQ(look.inlayColour, pale ? 0x000000u : 0xFFFFFFu) << wood;
        EXPECT_EQ(look.stringShadows, wood == 0) << wood;
    }
}

TEST(FretChoice, EachChoiceHasItsCountAndAnUnknownOneNineteen)
{
    const struct {
        int choice;
        int frets;
        bool known;
    } cases[] = {{fcFrets19, 19, true}, {fcFrets24, 24, true}, {fcFrets15, 15, true}, {fcFrets13, 13, true},
                 {4, 19, false},        {-1, 19, false},       {99, 19, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(FretCountOfChoice(c.choice), c.frets) << c.choice;
        EXPECT_EQ(IsFretChoice(c.choice), c.known) << c.choice;
    }
    for (int frets = 0; frets <= 30; ++frets)
        EXPECT_EQ(IsOfferedFretCount(frets), frets == 13 || frets == 15 || frets == 19 || frets == 24)
            << frets;
}
