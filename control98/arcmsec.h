#pragma once
// Latitudes and longitudes cross the control's automation interface as
// 32-bit thousandths of a second of arc. Pure functions.

#include "foundation/saturatedtrunc.h"

namespace control98 {

inline constexpr double kDegreesPerMsec = 2.7777777777777776e-07;  // 1 / 3,600,000

inline double MsecToDegrees(LONG msec)
{
    return msec * kDegreesPerMsec;
}

// trunc(0.5 + degrees x 3,600,000): halves round up only for positive
// values, as hosts have always received them.
inline LONG DegreesToMsec(double degrees)
{
    return SaturatedTrunc(0.5 + degrees * 3600000.0);
}

} // namespace control98
