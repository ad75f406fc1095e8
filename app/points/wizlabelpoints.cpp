/*
 * Finds where a title goes for a line or an area. A figure's points are turned from degrees into
 * milliseconds of arc and then into the map's metres, the geometry is done in that plane, and the
 * result goes back the same way. A point that cannot be converted ends the work with FALSE.
 */
#include "wizlabelpoints.h"

#include "app/map/kivmap.h"
#include "app/overlays/userfigure.h"
#include "foundation/arcmsec.h"
#include "foundation/planegeometry.h"

#include <vector>

namespace {

BOOL FigureMetres(const CUserFigure& figure, const CKivMap* pMap, std::vector<CDblPoint>& metres)
{
    metres.resize(static_cast<size_t>(figure.GetPointCount()));
    for (int i = 0; i < figure.GetPointCount(); ++i) {
        CLatLong position;
        figure.GetPoint(i, position);
        if (!PositionToMetres(pMap, position, metres[static_cast<size_t>(i)]))
            return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL PositionToMetres(const CKivMap* pMap, const CLatLong& position, CDblPoint& metres)
{
    LONG latitude = 0, longitude = 0;
    LatLongToMsec(position, &latitude, &longitude);
    return pMap->LatLongToMeter(latitude, longitude, &metres.x, &metres.y);
}

BOOL MetresToPosition(const CKivMap* pMap, const CDblPoint& metres, CLatLong& position)
{
    LONG latitude = 0, longitude = 0;
    // position is written only after the conversion has succeeded, so a failure leaves the
    // caller's value as it was.
    if (!pMap->MeterToLatLong(metres.x, metres.y, &latitude, &longitude))
        return FALSE;
    position = MsecToLatLong(latitude, longitude);
    return TRUE;
}

BOOL LineLabelPoint(const CUserFigure& line, const CKivMap* pMap, CLatLong& position)
{
    const int count = line.GetPointCount();
    if (count == 0)
        return FALSE;
    if (count == 1) {
        line.GetPoint(0, position);
        return TRUE;
    }
    std::vector<CDblPoint> metres;
    if (!FigureMetres(line, pMap, metres))
        return FALSE;
    // Points at 0, 10 and 30 metres along a straight line give a half of 15, which lies 5 metres
    // past the second point.
    const double half = PolylineLength(metres.data(), count) / 2;
    CDblPoint middle;
    if (half == 0.0 || !PointAlongPolyline(metres.data(), count, half, middle))
        return FALSE;
    return MetresToPosition(pMap, middle, position);
}

BOOL AreaLabelPoint(const CUserFigure& area, const CKivMap* pMap, CLatLong& position)
{
    std::vector<CDblPoint> metres;
    // The empty figure must be caught first, since front() below needs an element.
    if (area.GetPointCount() == 0 || !FigureMetres(area, pMap, metres))
        return FALSE;
    CDblPoint inner = metres.front();
    PolygonInnerPoint(metres.data(), static_cast<int>(metres.size()), inner.x, inner.y);
    return MetresToPosition(pMap, inner, position);
}
