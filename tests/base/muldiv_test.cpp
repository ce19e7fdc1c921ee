#include "base/muldiv.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(859, 324, 431), 646);
    EXPECT_EQ(MulDiv(34, 73, 100), 25); // 24.82
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(7, 1, -2), -4);
    EXPECT_EQ(MulDiv(100000, 100000, 100000), 100000); // the product is taken wide
    EXPECT_EQ(MulDiv(5, 5, 0), -1);                    // no division by zero
}

}  // namespace
