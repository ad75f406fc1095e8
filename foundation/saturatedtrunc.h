#pragma once
// Doubles to the 32-bit integers that stored files and the automation
// boundary carry. Pure function.

#include "platform/core/wintypes.h"

#include <cmath>
#include <cstdint>

// Truncation toward zero held inside the 32-bit range, 0 for a value that is
// not a number: a value read from a damaged file must not make the
// conversion undefined.
inline LONG SaturatedTrunc(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<LONG>(value);
}

// Rounds half away from zero (0.5 to 1, -0.5 to -1, 0 to 0), held inside
// 32 bits: how the map controls come to whole pixels.
inline LONG RoundHalfAway(double value)
{
    return SaturatedTrunc(value > 0.0 ? value + 0.5 : value - 0.5);
}
