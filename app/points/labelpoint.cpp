/*
 * Takes degree positions into the map's metre plane, finds the label point there with the plane
 * geometry helpers, and takes that one point back to degrees. Both label functions go through
 * ToPlane, which refuses a null map or an empty list, so the front() and back() calls after it
 * have a point to read.
 */
#include "labelpoint.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "foundation/planegeometry.h"

namespace {

BOOL ToPlane(const CKivMap* pMap, const std::vector<CLatLong>& positions, std::vector<CDblPoint>& points)
{
    if (!pMap || positions.empty())
        return FALSE;
    points.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        if (!PositionToMetres(pMap, positions[i], points[i]))
            return FALSE;
    return TRUE;
}

} // namespace

BOOL PositionToMetres(const CKivMap* pMap, const CLatLong& position, CDblPoint& metres)
{
    return pMap->LatLongToMeter(DegreesToMsec(position.latitude), DegreesToMsec(position.longitude), &metres.x,
                                &metres.y);
}

// The constructor brings the longitude into -180..180.
BOOL MetresToPosition(const CKivMap* pMap, const CDblPoint& metres, CLatLong& position)
{
    LONG latitude = 0, longitude = 0;
    if (!pMap->MeterToLatLong(metres.x, metres.y, &latitude, &longitude))
        return FALSE;
    position = MsecToLatLong(latitude, longitude);
    return TRUE;
}

BOOL LineLabelPoint(const CKivMap* pMap, const std::vector<CLatLong>& points, CLatLong& label)
{
    // Handled before the map is used, so a single point gets its label even with a null map; its
    // length of zero would fail the test below.
    if (points.size() == 1) {
        label = points.front();
        return TRUE;
    }
    std::vector<CDblPoint> plane;
    if (!ToPlane(pMap, points, plane))
        return FALSE;
    const int n = static_cast<int>(plane.size());
    const double half = PolylineLength(plane.data(), n) / 2;
    CDblPoint middle;
    if (half <= 0.0 || !PointAlongPolyline(plane.data(), n, half, middle))
        return FALSE;
    return MetresToPosition(pMap, middle, label);
}

BOOL AreaLabelPoint(const CKivMap* pMap, const std::vector<CLatLong>& points, CLatLong& label)
{
    std::vector<CDblPoint> plane;
    if (!ToPlane(pMap, points, plane))
        return FALSE;
    // Corners A, B, C become A, B, C, A; a ring that already ends on A stays as it is.
    if (plane.front().x != plane.back().x || plane.front().y != plane.back().y)
        plane.push_back(plane.front());
    // Starts at the first corner, so that a point of the ring is used if the call sets nothing.
    CDblPoint inner = plane.front();
    PolygonInnerPoint(plane.data(), static_cast<int>(plane.size()), inner.x, inner.y);
    return MetresToPosition(pMap, inner, label);
}
