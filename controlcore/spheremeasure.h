#pragma once
// Distance and direction between two positions in milliseconds of arc, as
// both map controls measure them: on the sphere of radius 6,370,300 m,
// with the controls' own degree, a little shorter than pi/180.

#include "platform/core/wintypes.h"

namespace controlcore {

// Distance (metres) and direction at the first point (radians); the
// geodesic routine's status, 0 for success.
int MeasureOnSphere(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2, double& distance,
                    double& azimuth);

} // namespace controlcore
