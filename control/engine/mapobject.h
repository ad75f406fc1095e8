#pragma once
// The root of everything the second-edition control draws over the map:
// labels, icons (CMapGraphic and its family), the host's figures
// (CUserFigure and its family) and the list entries that wrap them
// (CKivOverlayRef). Every object keeps latitudes and longitudes only and
// recomputes its window point on each call from the current layer's
// projection and the view's mapper, so scrolling and zooming never touch
// an object. The state, drawing and window hit tests both editions' objects
// have alike are controlcore's (CMapObjectOf).
// Owned by the list that holds it; user-interface thread only.

#include "controlcore/mapgraphicbase.h"
#include "controlcore/mapobjectbase.h"
#include "foundation/latlong.h"

namespace vstrnct2 {

class CDrawStyle;
class CMapCoord;

class CMapObject : public controlcore::CMapObjectOf<CMapCoord> {
public:
    // Whether the point lies within the tolerance (pixels) of what is drawn.
    virtual BOOL HitTest(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                         int tolerance);

    // What the lists pass on: a text list's hidden state (labels hide their
    // text, keeping their icons) and the figure list's style for figures
    // without one of their own. Objects without text or style ignore them.
    virtual void SetHidden(BOOL) {}
    virtual void LendStyle(const CDrawStyle*) {}

    COLORREF GetSelectionColor() const { return m_crSelection; }
    void SetSelectionColor(COLORREF color) { m_crSelection = color; }

protected:
    CMapObject() = default;

private:
    COLORREF m_crSelection = RGB(255, 0, 0);
};

// Longitudes are kept within -180..180.
CLatLong Folded(const CLatLong& position);
// A position in window pixels: through the projection to plane metres, the
// mapper to the sheet and then to whole pixels, held in the window's reach
// (controlcore/windowreach.h). (0, 0) without a projection or mapper.
POINT LatLongToWindow(const CLatLong& position, const CKivProjection* projection, const CMapCoord* mapper);
// The way back, longitude folded.
CLatLong WindowToLatLong(POINT point, const CKivProjection* projection, const CMapCoord* mapper);
// A window point held to -32768..32767. Only for the corners of an upright
// rectangle (a figure's bounds to invalidate or to frame): held so, the
// rectangle still covers its part in the window; a line's ends held so
// would turn it (lines are cut by platform/gdi/clippedfigures.h instead).
POINT ClampToDrawable(POINT point);

// An object at one position whose screen form is given around an anchor
// point in window pixels; drawn, invalidated and hit at its window point
// by controlcore's CMapGraphicOf.
class CMapGraphic : public controlcore::CMapGraphicOf<CMapObject, CMapCoord> {
public:
    // The point test; the tolerance is not used.
    BOOL HitTest(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                 int tolerance) override;

    virtual const CLatLong& GetPosition() const = 0;
    // Stores the position with its longitude folded.
    virtual void SetPosition(const CLatLong& position) = 0;
    // Degrees, 0 east, counted anticlockwise.
    virtual double GetDirection() const { return m_dDirection; }
    virtual void SetDirection(double direction) { m_dDirection = direction; }
    POINT GetWindowPoint(const CKivProjection* projection, const CMapCoord* mapper) const override;
    virtual CRect GetBounds(CDC* pDC, POINT anchor, int marginX, int marginY) = 0;
    CRect BoundsAt(CDC* pDC, POINT anchor, int marginX, int marginY) final
    {
        return GetBounds(pDC, anchor, marginX, marginY);
    }

protected:
    CMapGraphic() = default;

private:
    double m_dDirection = 0.0;
};

} // namespace vstrnct2
