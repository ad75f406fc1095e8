#pragma once
// The root of everything the control draws over the map: text labels,
// boxed labels, icons (CMapGraphic and its family) and the user's
// polylines and polygons (CUserFigure and its family). Every object keeps
// latitudes and longitudes only and recomputes its window pixels on each
// call from the layer's projection and the view's mapper; nothing caches a
// screen position.
// An object belongs to the list that holds it (CKivOverlayList); user-
// interface thread only.

#include "foundation/latlong.h"

#include "platform/core/object.h"
#include "platform/core/rect.h"

class CDC;
class CKivProjection;
class CWnd;

namespace control98 {

class CMapCoord;

class CMapObject : public CObject {
public:
    CMapObject(const CMapObject&) = delete;
    CMapObject& operator=(const CMapObject&) = delete;

    // Only enabled objects are drawn and picked by the lists.
    virtual BOOL IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(BOOL enabled) { m_bEnabled = enabled; }
    // A selected object draws itself as such at the next drawing.
    virtual BOOL IsSelected() const { return m_bSelected; }
    virtual void SetSelected(BOOL selected) { m_bSelected = selected; }

    virtual void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) = 0;
    // Invalidates, without erasing, what Draw covers.
    virtual void Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper) = 0;
    // The hit tests in window pixels through a context of the window (texts
    // are measured in the window's font).
    virtual BOOL HitTest(POINT point, CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper);
    virtual BOOL HitTestRect(const RECT* rect, CWnd* pWnd, const CKivProjection* projection,
                             const CMapCoord* mapper);
    virtual BOOL HitTestDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) = 0;
    virtual BOOL HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection,
                               const CMapCoord* mapper) = 0;
    // Whether the point lies within the tolerance (pixels) of the object's
    // lines; objects without lines take their own hit test.
    virtual BOOL HitTestLine(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                             int tolerance) = 0;

protected:
    CMapObject() = default;

private:
    BOOL m_bEnabled = TRUE;
    BOOL m_bSelected = FALSE;
};

// A latitude/longitude in window pixels: through the projection to world
// metres, the mapper to sheet millimetres and then to whole pixels. (0, 0)
// without a projection or mapper.
POINT LatLongToLogical(const CLatLong& position, const CKivProjection* projection, const CMapCoord* mapper);
// The way back from window pixels to a latitude/longitude.
CLatLong LogicalToLatLong(POINT point, const CKivProjection* projection, const CMapCoord* mapper);

} // namespace control98
