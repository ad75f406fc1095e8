/*
 * Turns a mark's latitude/longitude into its window point and hands out that point and the bounds
 * around an anchor; the conversion is done by LatLongToLogical, and the rectangle comes from each
 * kind's own GetBounds.
 */
#include "mapgraphic.h"

namespace control98 {

POINT CMapGraphic::GetWindowPoint(const CKivProjection* projection, const CMapCoord* mapper) const
{
    return LatLongToLogical(GetPosition(), projection, mapper);
}

void CMapGraphic::GetLogicalPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const
{
    if (out)
        *out = GetWindowPoint(projection, mapper);
}

CRect CMapGraphic::BoundsAt(CDC* pDC, POINT anchor, int marginX, int marginY)
{
    CRect bounds;
    GetBounds(&bounds, pDC, anchor, marginX, marginY);
    return bounds;
}

BOOL CMapGraphic::HitTestLine(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                              int)
{
    return HitTestPointDC(point, pDC, projection, mapper);
}

} // namespace control98
