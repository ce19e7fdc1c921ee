/*
 * Checks that ParseInt returns a value only for an optional minus sign followed by decimal digits
 * that fit in an int. Blanks, a plus sign, hex, fractions, a lone minus and overflow all give
 * nothing.
 */
#include "base/textutil.h"

#include <gtest/gtest.h>

#include <climits>

TEST(TextUtil, ParseIntTakesOnlyAWholeDecimalNumberThatFits)
{
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"64", 64},
        {"-3", -3},
        {"0", 0},
        {"2147483647", INT_MAX},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"+5", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.expected) << '"' << c.text << '"';
}
