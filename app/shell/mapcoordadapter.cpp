/*
 * Converts between degrees and map points through m_pMap, which counts angles in thousandths of an
 * arc second. A failed conversion gives zero coordinates, which callers cannot tell from a real
 * zero position. m_pMap must be set before any call.
 */
#include "mapcoordadapter.h"

namespace {

constexpr double kMsecPerDegree = 3600000.0;

LONG DegreesToMsec(double degrees) { return static_cast<LONG>(0.5 - degrees * -kMsecPerDegree); }

} // namespace

CPoint CMapCoordAdapter::LatLongToPoint(const CLatLong& latLong) const
{
    LONG x = 0, y = 0;
    if (!m_pMap->GetLogPoint(DegreesToMsec(latLong.latitude), DegreesToMsec(latLong.longitude), &x, &y))
        return CPoint(0, 0);
    return CPoint(x, y);
}

CLatLong CMapCoordAdapter::PointToLatLong(const CPoint& point) const
{
    LONG latitude = 0, longitude = 0;
    if (!m_pMap->GetLatLongPoint(point.x, point.y, &latitude, &longitude))
        return CLatLong(0, 0);
    // The factor is 1 / 3600000. A longitude past the 180 degree line is brought back by one turn:
    // 181 becomes -179.
    double degrees = longitude * 2.7777777777777776e-7;
    if (degrees > 180)
        degrees -= 360;
    else if (degrees < -180)
        degrees += 360;
    return CLatLong(latitude * 2.7777777777777776e-7, degrees);
}

LONG CMapCoordAdapter::GetLayerScale() const { return m_pMap->GetLayerScale(); }

double CMapCoordAdapter::GetBitmapMagnify() const { return m_pMap->GetBitmapMagnify(); }
