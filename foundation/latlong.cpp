/*
 * Brings longitudes into range by at most one turn, for loose values and for positions alike.
 */
#include "latlong.h"

#include <cmath>

// A NaN fails the comparison and so counts as off the earth.
bool IsOnTheEarth(const CLatLong& position) { return std::fabs(position.latitude) <= 90.0; }

double FoldedLongitude(double longitude)
{
    // 190 becomes -170; exactly 180 and -180 stay as they are.
    if (longitude > 180.0)
        return longitude - 360.0;
    if (longitude < -180.0)
        return longitude + 360.0;
    return longitude;
}

void NormalizeLongitude(double& /*latitude*/, double& longitude) { longitude = FoldedLongitude(longitude); }

void CLatLong::Set(const double& lat, const double& lng)
{
    latitude = lat;
    longitude = lng;
    NormalizeLongitude(latitude, longitude);
}
