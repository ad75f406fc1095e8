#include "latlong.h"

void NormalizeLongitude(double& /*latitude*/, double& longitude)
{
    if (longitude > 180.0)
        longitude -= 360.0;
    else if (longitude < -180.0)
        longitude += 360.0;
}

void CLatLong::Set(const double& lat, const double& lng)
{
    latitude = lat;
    longitude = lng;
    NormalizeLongitude(latitude, longitude);
}
