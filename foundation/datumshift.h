#pragma once
// Shifts a position between the world geodetic datum (WGS84, what GPS
// receivers and public data give) and the Tokyo datum on the Bessel
// ellipsoid, which every map book is drawn in: through geocentric
// coordinates moved by a fixed translation. Photos are placed on the map
// with it, and the sample atlas is drawn with it, so that a WGS84 position
// shifted here lands on the pixel the atlas put it on. Pure function: safe on
// any thread.

#include "platform/core/wintypes.h"

enum DatumShiftDirection {
    tokyoToWgs84 = 0,
    wgs84ToTokyo = 1,
};

// Latitude and longitude are milliseconds of arc (3,600,000 a degree),
// height metres above the source ellipsoid. Returns 0 with the shifted
// position, truncated toward zero to whole milliseconds; or -1 with the
// position left as it was when the latitude on the target ellipsoid does
// not settle (ten steps of the iteration without reaching the tolerance).
int ShiftDatum(int direction, LONG* latitude, LONG* longitude, double height);
