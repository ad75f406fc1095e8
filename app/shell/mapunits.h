#pragma once
// Positions as the map control and the profile carry them: whole
// milliseconds of arc, 3,600,000 to the degree. Pure functions.

#include "foundation/saturatedtrunc.h"

inline constexpr double kMsecPerDegree = 3600000.0;

// Half a millisecond is added before truncating toward zero, also for
// negative values: positions already stored and the control's moves were
// made that way, and a round trip has to land on the same millisecond.
inline LONG DegreesToMsec(double degrees) { return SaturatedTrunc(degrees * kMsecPerDegree + 0.5); }

inline double MsecToDegrees(LONG msec) { return msec * (1.0 / kMsecPerDegree); }
