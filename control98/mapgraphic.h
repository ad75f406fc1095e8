#pragma once
// The base of the drawable marks: anything shown at one latitude/longitude
// whose screen form (its bounds, its region and its drawing) is given
// around an anchor point in window pixels.
// Owned by the list that holds it; user-interface thread only.

#include "mapobject.h"

class CRgn;

namespace control98 {

class CMapGraphic : public CMapObject {
public:
    // DrawAt at the logical point.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    // The region of GetRegion at the logical point.
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper) override;
    // The bounds at the logical point, without margins.
    BOOL HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    BOOL HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection,
                       const CMapCoord* mapper) override;
    // The plain hit test; the tolerance is not used.
    BOOL HitTestLine(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                     int tolerance) override;

    // Longitudes are folded into -180..180 (both ends kept).
    virtual CLatLong GetPosition() const = 0;
    virtual void SetPosition(const CLatLong& position) = 0;
    // The heading is kept and handed back only.
    virtual double& GetAngle() { return m_dAngle; }
    virtual void SetAngle(const double& angle) { m_dAngle = angle; }
    virtual void GetLogicalPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const;
    // The rectangle covered around the anchor, with margins where the kind
    // uses them; the context measures text.
    virtual void GetBounds(RECT* out, CDC* pDC, POINT anchor, int marginX, int marginY) = 0;
    // The bounds at the anchor as a region; the region is left unmade when
    // the bounds are empty.
    virtual void GetRegion(CDC* pDC, POINT anchor, CRgn* region) = 0;
    virtual void DrawAt(CDC* pDC, POINT anchor) = 0;

    COLORREF GetSelectedTextColor() const { return m_crSelectedText; }
    void SetSelectedTextColor(COLORREF color) { m_crSelectedText = color; }
    COLORREF GetTextColor() const { return m_crText; }
    void SetTextColor(COLORREF color) { m_crText = color; }

protected:
    CMapGraphic() = default;

private:
    COLORREF m_crSelectedText = RGB(255, 0, 0);
    double m_dAngle = 0.0;  // degrees
    COLORREF m_crText = RGB(0, 0, 0);
};

} // namespace control98
