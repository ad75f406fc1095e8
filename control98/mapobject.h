#pragma once
// The root of everything the control draws over the map: text labels,
// boxed labels, icons (CMapGraphic and its family) and the user's
// polylines and polygons (CUserFigure and its family). Every object keeps
// latitudes and longitudes only and recomputes its window pixels on each
// call from the layer's projection and the view's mapper; nothing caches a
// screen position. The state, drawing and window hit tests both editions'
// objects have alike are controlcore's (CMapObjectOf).
// An object belongs to the list that holds it (CKivOverlayList); user-
// interface thread only.

#include "controlcore/mapobjectbase.h"
#include "foundation/latlong.h"

namespace control98 {

class CMapCoord;

class CMapObject : public controlcore::CMapObjectOf<CMapCoord> {
public:
    // The edition's names of the point tests.
    BOOL HitTest(POINT point, CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
    {
        return HitTestPoint(point, pWnd, projection, mapper);
    }
    BOOL HitTestDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
    {
        return HitTestPointDC(point, pDC, projection, mapper);
    }
    // Whether the point lies within the tolerance (pixels) of the object's
    // lines; objects without lines take their own hit test.
    virtual BOOL HitTestLine(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                             int tolerance) = 0;

protected:
    CMapObject() = default;
};

// A latitude/longitude in window pixels: through the projection to world
// metres, the mapper to sheet millimetres and then to whole pixels, held in
// the window's reach (controlcore/windowreach.h). (0, 0) without a
// projection or mapper.
POINT LatLongToLogical(const CLatLong& position, const CKivProjection* projection, const CMapCoord* mapper);
// The way back from window pixels to a latitude/longitude.
CLatLong LogicalToLatLong(POINT point, const CKivProjection* projection, const CMapCoord* mapper);

} // namespace control98
