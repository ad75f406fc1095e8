#pragma once
// The circle of a map-server script's circle command and of the map-server
// wizard: a centre, a radius and the geographic rectangle bounding the
// circle, drawn as the ellipse inscribed in that rectangle's window
// rectangle, at most a circle of a fixed pixel radius when a cap is set.
// Its pen, fill and hatch attributes read as a user figure's; the genre
// styles set them. Owned by its genre object or the document's wizard
// preview; user-interface thread only.

#include "mapobject.h"

class CMapGeoRect : public CMapObject {
public:
    // The corners reached at the radius (metres) from the centre toward
    // north, west, south and east on the sphere.
    void SetCircle(const CLatLong& centre, double dRadius);
    // The corners in whole milliseconds of arc: the minimum and maximum of
    // each coordinate, longitudes below -30 degrees counted east of 180.
    void SetCorners(const CLatLong& first, const CLatLong& second);
    void GetCenter(CLatLong& centre, double& dRadius) const;
    void GetCorners(CLatLong& southWest, CLatLong& northEast) const;
    // The old flag.
    int SetVisible(int bVisible);
    int IsVisible() const { return m_bVisible; }
    void Clear();
    // A point of the window rectangle as a position: 1 top centre, 2 right
    // middle, 3 bottom centre, 4 left middle, else the centre.
    void GetAnchorPosition(int which, CLatLong& position, CKivMap* pMap) const;

    void Draw(CDC* pDC, CKivMap* pMap) override;
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;
    BOOL HitTest(CPoint, CDC*, CKivMap*) override { return TRUE; }
    BOOL HitTestRect(const CRect&, CDC*, CKivMap*) override { return TRUE; }
    // Inside the circle of half the rectangle's smaller side (capped), grown
    // by the tolerance; window pixels.
    BOOL HitTestExact(CPoint point, int nUnused, CKivMap* pMap, int nTolerance) override;

    // 0: none; else the drawn circle's largest radius in pixels.
    int m_nPixelRadiusCap = 0;
    COLORREF m_crLine = 0xFF0000;
    int m_nLineWidth = 2;
    int m_nPenStyle = 0;
    COLORREF m_crFill = 0xFF0000;
    // Non-zero: the hatch background is opaque in the fill colour.
    int m_bFill = 0;
    COLORREF m_crHatch = 0xFF0000;
    // Non-zero: a hatch brush instead of the solid fill.
    int m_bHatch = 1;
    int m_nHatchStyle = 3;

private:
    // Normalised, shrunk to the capped square.
    CRect WindowRect(const CKivMap* pMap) const;

    CLatLong m_southWest;
    CLatLong m_northEast;
    LONG m_nSouth = 0, m_nWest = 0, m_nNorth = 0, m_nEast = 0;
    CLatLong m_centre;
    double m_dRadius = 0.0;
    int m_bVisible = 1;
};
