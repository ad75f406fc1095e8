#pragma once
// What both map controls draw at one position, its screen form (bounds,
// region and drawing) given around an anchor point in window pixels: it is
// drawn, invalidated and hit at the position's window point. Object is the
// edition's object class, Mapper its coordinate mapper; the edition gives
// the window point and the bounds by its own members.
// Owned by the list that holds it; user-interface thread only.

#include "mapobjectbase.h"

#include "platform/gdi/rgn.h"

namespace controlcore {

template <class Object, class Mapper>
class CMapGraphicOf : public Object {
public:
    // DrawAt at the window point.
    void Draw(CDC* pDC, const CKivProjection* projection, const Mapper* mapper) override
    {
        if (pDC)
            DrawAt(pDC, GetWindowPoint(projection, mapper));
    }
    // The region of GetRegion at the window point.
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const Mapper* mapper) override
    {
        if (!pWnd)
            return;
        CRgn region;
        CDC* const pDC = pWnd->GetDC();
        GetRegion(pDC, GetWindowPoint(projection, mapper), &region);
        pWnd->ReleaseDC(pDC);
        if (region.IsCreated())
            pWnd->InvalidateRgn(&region, FALSE);
    }
    // The bounds (margins 0) at the window point.
    BOOL HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const Mapper* mapper) override
    {
        return BoundsAt(pDC, GetWindowPoint(projection, mapper), 0, 0).PtInRect(point) ? TRUE : FALSE;
    }
    BOOL HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection, const Mapper* mapper) override
    {
        if (!rect)
            return FALSE;
        CRect common;
        return common.IntersectRect(BoundsAt(pDC, GetWindowPoint(projection, mapper), 0, 0), *rect) ? TRUE : FALSE;
    }

    // The position in window pixels.
    virtual POINT GetWindowPoint(const CKivProjection* projection, const Mapper* mapper) const = 0;
    // The rectangle covered around the anchor, with margins where the kind
    // uses them; the context measures text.
    virtual CRect BoundsAt(CDC* pDC, POINT anchor, int marginX, int marginY) = 0;
    // The bounds at the anchor as a region; the region is left unmade when
    // the bounds are empty.
    virtual void GetRegion(CDC* pDC, POINT anchor, CRgn* region) = 0;
    virtual void DrawAt(CDC* pDC, POINT anchor) = 0;

    COLORREF GetTextColor() const { return m_crText; }
    void SetTextColor(COLORREF color) { m_crText = color; }

protected:
    CMapGraphicOf() = default;

private:
    COLORREF m_crText = RGB(0, 0, 0);
};

} // namespace controlcore
