#pragma once
// The program's own map graphics, drawn over the hosted map control:
// CMapObject, the root of every label, icon, figure, measurement line and
// search mark, and CMapGraphic, an object drawn at one anchor point.
// Positions are degrees (longitude folded once into -180..180); the map
// control takes them as milliseconds of arc through CKivMap, whose window
// points are pixels of the control's window. Figures and frames add 360 to
// a longitude below -30 degrees before converting it, so that a shape
// across the 180th meridian stays whole; marks convert it as it is.
//
// Objects live on the heap, owned by the lists of the document, the view
// or a point file, and are deleted through the virtual destructor.
// User-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"

class CDC;
class CKivMap;
class CRgn;
class CWnd;

// The window point of a position (degrees) with the -30 degree shift,
// through the map control, held in the window's reach
// (platform/gdi/windowreach.h).
CPoint FigureWindowPoint(const CKivMap* pMap, const CLatLong& position);

class CMapObject : public CObject {
public:
    CMapObject() = default;
    CMapObject(const CMapObject&) = default;
    CMapObject& operator=(const CMapObject&) = default;

    virtual int IsHighlighted() const { return m_bHighlighted; }
    virtual void SetHighlighted(int bHighlighted) { m_bHighlighted = bHighlighted; }
    // Draws on a context prepared for the map window; every pen, brush and
    // mode changed is restored.
    virtual void Draw(CDC* pDC, CKivMap* pMap) = 0;
    // Marks the covered area of the window invalid without erasing.
    virtual void Invalidate(CWnd* pWnd, CKivMap* pMap) = 0;
    // The hit tests for callers without a device context: a context of the
    // window around HitTest and HitTestRect.
    virtual BOOL HitTestInWindow(CPoint point, CWnd* pWnd, CKivMap* pMap);
    virtual BOOL HitTestRectInWindow(const CRect& rect, CWnd* pWnd, CKivMap* pMap);
    virtual BOOL HitTest(CPoint point, CDC* pDC, CKivMap* pMap) = 0;
    virtual BOOL HitTestRect(const CRect& rect, CDC* pDC, CKivMap* pMap) = 0;
    // A precise test for the classes that have one; the others take every
    // point the coarse test gave.
    virtual BOOL HitTestExact(CPoint point, int nUnused, CKivMap* pMap, int nTolerance);

    COLORREF m_crHighlight = 0x0000FF;

protected:
    int m_bHighlighted = 0;
};

class CMapGraphic : public CMapObject {
public:
    CMapGraphic() = default;
    CMapGraphic(const CMapGraphic&) = default;
    // Takes the highlight flag, the direction and the colour; the target's
    // highlight colour stays its own.
    CMapGraphic& operator=(const CMapGraphic& other);

    void Draw(CDC* pDC, CKivMap* pMap) override;
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;
    // Inside the bounds at the window point: left and top edges included,
    // right and bottom excluded.
    BOOL HitTest(CPoint point, CDC* pDC, CKivMap* pMap) override;
    BOOL HitTestRect(const CRect& rect, CDC* pDC, CKivMap* pMap) override;

    virtual CLatLong GetPosition() const = 0;
    virtual void SetPosition(const CLatLong& position) = 0;
    virtual const double* GetDirection() const { return &m_dDirection; }
    virtual void SetDirection(const double& dDirection) { m_dDirection = dDirection; }
    // The window point of the position, converted without the -30 degree
    // shift.
    virtual void GetWindowPoint(CPoint& point, CKivMap* pMap) const;
    virtual void GetBoundsAt(CRect& rect, CDC* pDC, CPoint anchor, int nMarginX, int nMarginY) = 0;
    virtual void GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region) = 0;
    virtual void DrawAt(CDC* pDC, CPoint anchor) = 0;

    // Degrees counter-clockwise from east.
    double m_dDirection = 0.0;
    COLORREF m_crColor = 0;
};
