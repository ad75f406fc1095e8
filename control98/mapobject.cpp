/*
 * Converts between latitude/longitude and window pixels by way of the world plane and the sheet;
 * the way back takes the same stages in reverse. A round trip is not exact, because pixels are
 * whole and HeldInReach may have moved a distant point.
 */
#include "mapobject.h"

#include "mapcoord.h"

#include "controlcore/windowreach.h"
#include "foundation/projection.h"

namespace control98 {

POINT LatLongToLogical(const CLatLong& position, const CKivProjection* projection, const CMapCoord* mapper)
{
    POINT point{0, 0};
    if (!projection || !mapper)
        return point;
    CDblPoint sheet;
    mapper->WorldToPlane(&sheet, projection->LatLongToPlane(position));
    mapper->WorldToLog(&point, sheet);
    return controlcore::HeldInReach(point);
}

CLatLong LogicalToLatLong(POINT point, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!projection || !mapper)
        return CLatLong();
    CDblPoint sheet;
    mapper->LogToWorld(&sheet, point);
    CDblPoint world;
    mapper->PlaneToWorld(&world, sheet);
    return projection->PlaneToLatLong(world);
}

} // namespace control98
