/*
 * Converts between degrees and window points through the map control, which counts in milliseconds
 * of arc: 35.5 degrees goes out as 127800000.
 */
#include "mapcoordadapter.h"

#include "foundation/arcmsec.h"

CPoint CMapCoordAdapter::LatLongToPoint(const CLatLong& latLong) const
{
    LONG x = 0, y = 0;
    if (!m_pMap->GetLogPoint(DegreesToMsec(latLong.latitude), DegreesToMsec(latLong.longitude), &x, &y))
        return CPoint(0, 0);
    // A real result may also be (0, 0), so callers cannot tell it from a failure.
    return CPoint(x, y);
}

CLatLong CMapCoordAdapter::PointToLatLong(const CPoint& point) const
{
    LONG latitude = 0, longitude = 0;
    if (!m_pMap->GetLatLongPoint(point.x, point.y, &latitude, &longitude))
        return CLatLong(0, 0);
    return MsecToLatLong(latitude, longitude);
}

LONG CMapCoordAdapter::GetLayerScale() const { return m_pMap->GetLayerScale(); }

double CMapCoordAdapter::GetBitmapMagnify() const { return m_pMap->GetBitmapMagnify(); }
