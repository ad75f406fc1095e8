#pragma once
// MulDiv: number × numerator ÷ denominator in 64 bits, rounded to the
// nearest integer (halves away from zero), as font heights were scaled to a
// device's resolution; -1 when the denominator is 0 or the result does not
// fit in 32 bits.

#include "wintypes.h"

#include <cstdint>
#include <limits>

inline int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t{number} * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::uint64_t dividend = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
    const std::uint64_t divisor =
        denominator < 0 ? std::uint64_t(-std::int64_t{denominator}) : std::uint64_t(denominator);
    const std::uint64_t quotient = (dividend + divisor / 2) / divisor;
    if (quotient > std::uint64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0))
        return -1;
    return negative ? static_cast<int>(-static_cast<std::int64_t>(quotient)) : static_cast<int>(quotient);
}
