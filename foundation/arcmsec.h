#pragma once
// Latitudes and longitudes as the map control's automation interface and
// the program's profile carry them: 32-bit thousandths of a second of arc,
// 3,600,000 to the degree. Pure functions.

#include "foundation/latlong.h"
#include "foundation/saturatedtrunc.h"

inline constexpr double kDegreesPerMsec = 2.7777777777777776e-07;  // 1 / 3,600,000

inline double MsecToDegrees(LONG msec)
{
    return msec * kDegreesPerMsec;
}

// A position as it crosses the interface, its longitude folded into
// -180..180 degrees.
inline CLatLong MsecToLatLong(LONG latitude, LONG longitude)
{
    return CLatLong(MsecToDegrees(latitude), MsecToDegrees(longitude));
}

// trunc(0.5 + degrees x 3,600,000): halves round up only for positive
// values, as hosts have always received them and profiles stored them, so
// a round trip lands on the same millisecond.
inline LONG DegreesToMsec(double degrees)
{
    return SaturatedTrunc(0.5 + degrees * 3600000.0);
}

// Rounded half away from zero, as files store positions: a count read from
// a file and written back is the count it was. Adding one half and
// truncating would move every southern or western count one toward zero on
// each save, since count / 3,600,000 x 3,600,000 comes back a hair short.
inline LONG DegreesToFileMsec(double degrees)
{
    return RoundHalfAway(degrees * 3600000.0);
}

// A position as it is handed back across the interface: longitudes west of
// -30 degrees lie east of 180.
inline void LatLongToMsec(const CLatLong& position, LONG* latitude, LONG* longitude)
{
    *latitude = DegreesToMsec(position.latitude);
    *longitude = DegreesToMsec(position.longitude < -30.0 ? position.longitude + 360.0 : position.longitude);
}

