/*
 * Converts both positions to radians and hands them to the geodesic routine with the sphere
 * selected, passing its status on unchanged.
 */
#include "spheremeasure.h"

#include "foundation/arcmsec.h"
#include "foundation/geodesic.h"

namespace controlcore {

namespace {

constexpr double kRadiansPerDegree = 0.0174532925;
// The sphere of radius 6,370,300 m.
constexpr int kSphere = 0;

double MsecToRadians(LONG msec)
{
    // The first product is already floating-point, so no LONG overflows; 3,600,000 milliseconds,
    // one degree, give 0.0174532925.
    return msec * kDegreesPerMsec * kRadiansPerDegree;
}

} // namespace

int MeasureOnSphere(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2, double& distance,
                    double& azimuth)
{
    double back = 0.0;
    return GeodesicDistance(MsecToRadians(latitude1), MsecToRadians(longitude1), MsecToRadians(latitude2),
                            MsecToRadians(longitude2), &distance, &azimuth, &back, kSphere);
}

} // namespace controlcore
