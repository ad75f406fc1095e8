#pragma once
// The second-edition map control's coordinate mapper between the three
// spaces of the map window:
// - window: whole pixels of the control window, y downward;
// - sheet: doubles, a window distance divided by d = resolution x factor,
//   y upward; the sheet point center is shown at the anchor point;
// - plane: metres on the projection plane of the current layer block;
//   1000 sheet units are scale plane metres, turned by angle about origin.
// The names keep the system's own, whose direction is not what they
// suggest: LogToWorld goes window -> sheet, PlaneToWorld sheet -> plane,
// WorldToPlane plane -> sheet and WorldToLog sheet -> window. Each
// conversion writes its result through the first argument and returns it.
// The anchor is one of nine points of the window rectangle (code mod 3:
// left, middle, right; code div 3: top, middle, bottom; 4 the centre).
// Owned by the map scroller; user-interface thread only.

#include "foundation/dblgeom.h"

#include "platform/core/object.h"
#include "platform/core/rect.h"

namespace vstrnct2 {

class CMapCoord : public CObject {
public:
    // A null angle stands for 0 degrees, a null origin for (0, 0); the
    // center is (0, 0), the anchor 4 and the rectangle empty.
    CMapCoord(double scale, int resolution, double factor, const double* angle, const CDblPoint* origin);
    CMapCoord(const CMapCoord&) = default;
    CMapCoord& operator=(const CMapCoord&) = default;

    // Each stores the value and returns the previous one; the plane point
    // under the anchor stays where it was (KeepCenter).
    double SetScale(double scale);
    double SetFactor(double factor);
    // Makes this mapper show at its anchor the plane point that the mapper
    // as it was before showed at its anchor, with that mapper's anchor.
    void KeepCenter(const CMapCoord& before);

    // Set a field and hand back what it held (previous may be null).
    void ExchangeCenter(CDblPoint* previous, const CDblPoint& center);
    int ExchangeAnchor(int anchor);
    void ExchangeRect(RECT* previous, const RECT& rect);

    // The anchor point of the rectangle; a middle is halved toward zero.
    POINT& GetAnchorPoint(POINT& out) const;

    CDblPoint& LogToWorld(CDblPoint& out, const POINT& window) const;
    // A window distance as a sheet distance: no origin, no sign change.
    CDblPoint& LogToWorldSize(CDblPoint& out, const SIZE& window) const;
    // Both corners converted, the smaller values first.
    CDblRect& LogToWorldRect(CDblRect& out, const POINT& corner1, const POINT& corner2) const;
    CDblRect& LogToWorldRect(CDblRect& out, const RECT& window) const;

    CDblPoint& PlaneToWorld(CDblPoint& out, const CDblPoint& sheet) const;
    CDblPoint& WorldToPlane(CDblPoint& out, const CDblPoint& plane) const;
    // Two corners converted, the smaller values first; only while the
    // angle is zero, else (0, 0, 0, 0): a turned rectangle is no rectangle.
    CDblRect& PlaneToWorldRect(CDblRect& out, const CDblPoint& sheet1, const CDblPoint& sheet2) const;
    CDblRect& WorldToPlaneRect(CDblRect& out, const CDblPoint& plane1, const CDblPoint& plane2) const;

    // Rounded to whole pixels, halves away from zero.
    POINT& WorldToLog(POINT& out, const CDblPoint& sheet) const;
    SIZE& WorldToLogSize(SIZE& out, const CDblPoint& sheet) const;
    // Left and bottom from the lower-left corner, top and right from the
    // upper-right one, in no further order.
    RECT& WorldToLogRect(RECT& out, const CDblPoint& lowerLeft, const CDblPoint& upperRight) const;

    double GetScale() const { return m_dScale; }
    int GetResolution() const { return m_nResolution; }
    double GetFactor() const { return m_dFactor; }
    // Window pixels per sheet unit.
    double GetPixelsPerUnit() const { return static_cast<double>(m_nResolution) * m_dFactor; }
    const CDblPoint& GetCenter() const { return m_center; }
    int GetAnchor() const { return m_nAnchor; }
    const RECT& GetRect() const { return m_rect; }

private:
    double m_dScale;  // plane metres per 1000 sheet units
    int m_nResolution;
    double m_dFactor;
    double m_dAngle = 0.0;  // degrees from the sheet's axes to the plane's
    CDblPoint m_origin;     // plane point of the sheet origin
    CDblPoint m_center;     // sheet point at the anchor
    int m_nAnchor = 4;
    RECT m_rect{0, 0, 0, 0};
};

} // namespace vstrnct2
