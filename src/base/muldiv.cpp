/*
 * Works on magnitudes in 64 bits, so a * b cannot overflow. For MulDiv(-5, 3, 2), 15 plus 1
 * divided by 2 is 8, negated to -8, so halves round away from zero.
 */
#include "base/muldiv.h"

#include <cstdint>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t numerator = product < 0 ? -product : product;
    const std::int64_t denominator = c < 0 ? -static_cast<std::int64_t>(c) : c;
    const std::int64_t quotient = (numerator + denominator / 2) / denominator;
    return static_cast<int>(negative ? -quotient : quotient);
}
