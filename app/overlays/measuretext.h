#pragma once
// The result texts of the measurement dialog (CP932): lengths with walking
// and driving times, areas, and directions with their compass names.
// Pure functions.

#include "platform/core/cstring.h"

// "%.1f" with a "," before every group of three digits of the whole part
// (1234567.8 gives "1,234,567.8").
CString GroupedNumber(double value);
// "%ld" grouped the same way.
CString GroupedInteger(long value);

// The length in metres and kilometres, then the walking time at 80 m and
// the driving time at 666 m a minute.
CString DistanceText(double metres);
// The area in square metres, hectares and tsubo.
CString AreaText(double squareMetres);
// The text shown when the points enclose no area.
CString NoAreaText();
// One of the 17 compass names of an azimuth in degrees (0 north, east
// positive, -180..180).
CString CompassName(double azimuth);
// Signed degrees (a direction less than a degree west of north or south
// as -0), minutes and seconds with two decimals, never 60.00.
CString AngleText(double degrees);
// The directions from the reference point to the measured point and back,
// azimuths in degrees.
CString DirectionText(double forward, double backward);
