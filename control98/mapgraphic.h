#pragma once
// The base of the drawable marks: anything shown at one latitude/longitude
// whose screen form (its bounds, its region and its drawing) is given
// around an anchor point in window pixels. The drawing, invalidation and
// hit tests at the window point are controlcore's (CMapGraphicOf); this
// edition gives the point and the bounds through out-parameters.
// Owned by the list that holds it; user-interface thread only.

#include "mapobject.h"

#include "controlcore/mapgraphicbase.h"

namespace control98 {

class CMapGraphic : public controlcore::CMapGraphicOf<CMapObject, CMapCoord> {
public:
    // The plain hit test; the tolerance is not used.
    BOOL HitTestLine(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                     int tolerance) override;

    // Longitudes are folded into -180..180 (both ends kept).
    virtual CLatLong GetPosition() const = 0;
    virtual void SetPosition(const CLatLong& position) = 0;
    // The heading is kept and handed back only.
    virtual double& GetAngle() { return m_dAngle; }
    virtual void SetAngle(const double& angle) { m_dAngle = angle; }
    POINT GetWindowPoint(const CKivProjection* projection, const CMapCoord* mapper) const override;
    void GetLogicalPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const;
    // The rectangle covered around the anchor, with margins where the kind
    // uses them; the context measures text.
    virtual void GetBounds(RECT* out, CDC* pDC, POINT anchor, int marginX, int marginY) = 0;
    CRect BoundsAt(CDC* pDC, POINT anchor, int marginX, int marginY) final;

    COLORREF GetSelectedTextColor() const { return m_crSelectedText; }
    void SetSelectedTextColor(COLORREF color) { m_crSelectedText = color; }

protected:
    CMapGraphic() = default;

private:
    COLORREF m_crSelectedText = RGB(255, 0, 0);
    double m_dAngle = 0.0;  // degrees
};

} // namespace control98
