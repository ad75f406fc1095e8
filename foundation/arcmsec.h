#pragma once
// Latitudes and longitudes as the map control's automation interface and
// the program's profile carry them: 32-bit thousandths of a second of arc,
// 3,600,000 to the degree. Pure functions.

#include "foundation/saturatedtrunc.h"

inline constexpr double kDegreesPerMsec = 2.7777777777777776e-07;  // 1 / 3,600,000

inline double MsecToDegrees(LONG msec)
{
    return msec * kDegreesPerMsec;
}

// trunc(0.5 + degrees x 3,600,000): halves round up only for positive
// values, as hosts have always received them and profiles stored them, so
// a round trip lands on the same millisecond.
inline LONG DegreesToMsec(double degrees)
{
    return SaturatedTrunc(0.5 + degrees * 3600000.0);
}
