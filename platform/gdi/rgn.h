#pragma once
// A region of device pixels, as clip regions are given to a device context.
// Rectangles include their left and top edges and exclude their right and
// bottom edges; reversed corners are put in order.
// One thread at a time per object.

#include "gdiobject.h"

#include <QRegion>

struct POINT;
struct RECT;

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    // The pixels inside the closed outline (ALTERNATE or WINDING); FALSE for
    // fewer than 3 points.
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    // The ellipse that fills the rectangle.
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(const RECT* rect);
    BOOL DeleteObject() override;
    // This region, which must have been made, becomes the two regions
    // joined by the mode (RGN_AND ... RGN_COPY; RGN_COPY takes the first
    // alone). The kind of the result; RGN_ERROR, with nothing changed, for
    // an unknown mode or a region that was not made.
    int CombineRgn(const CRgn* first, const CRgn* second, int combineMode);

    bool IsCreated() const { return m_bCreated; }
    // The bounding box and the region's kind (NULLREGION, SIMPLEREGION, ...).
    int GetRgnBox(RECT* rect) const;

    const QRegion& GetRegion() const { return m_region; }

private:
    bool m_bCreated = false;
    QRegion m_region;
};
