#pragma once
// The root of what both map controls draw over the map (labels, icons and
// the host's figures), over the edition's coordinate mapper (Mapper): its
// enabled and selected state, its drawing, and its hit tests in window
// pixels. An object keeps latitudes and longitudes only and finds its
// window pixels on each call from the current layer's projection and the
// view's mapper, so scrolling and zooming never touch an object.
// Owned by the list that holds it; user-interface thread only.

#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/win/wnd.h"

class CDC;
class CKivProjection;

namespace controlcore {

template <class Mapper>
class CMapObjectOf : public CObject {
public:
    CMapObjectOf(const CMapObjectOf&) = delete;
    CMapObjectOf& operator=(const CMapObjectOf&) = delete;

    // A disabled object is neither drawn nor hit by the lists.
    virtual BOOL IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(BOOL enabled) { m_bEnabled = enabled; }
    // A selected object draws itself as such at the next drawing.
    virtual BOOL IsSelected() const { return m_bSelected; }
    virtual void SetSelected(BOOL selected) { m_bSelected = selected; }

    virtual void Draw(CDC* pDC, const CKivProjection* projection, const Mapper* mapper) = 0;
    // Invalidates, without erasing, what Draw covers.
    virtual void Invalidate(CWnd* pWnd, const CKivProjection* projection, const Mapper* mapper) = 0;

    // The context tests through a context of the window, whose font
    // measures texts; FALSE without a window or a rectangle.
    BOOL HitTestPoint(POINT point, CWnd* pWnd, const CKivProjection* projection, const Mapper* mapper)
    {
        if (!pWnd)
            return FALSE;
        return ThroughWindow(pWnd, [&](CDC* pDC) { return HitTestPointDC(point, pDC, projection, mapper); });
    }
    BOOL HitTestRect(const RECT* rect, CWnd* pWnd, const CKivProjection* projection, const Mapper* mapper)
    {
        if (!pWnd || !rect)
            return FALSE;
        return ThroughWindow(pWnd, [&](CDC* pDC) { return HitTestRectDC(rect, pDC, projection, mapper); });
    }
    virtual BOOL HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const Mapper* mapper) = 0;
    virtual BOOL HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection,
                               const Mapper* mapper) = 0;

protected:
    CMapObjectOf() = default;

private:
    template <class Test>
    static BOOL ThroughWindow(CWnd* pWnd, const Test& test)
    {
        CDC* const pDC = pWnd->GetDC();
        const BOOL hit = test(pDC);
        pWnd->ReleaseDC(pDC);
        return hit;
    }

    BOOL m_bEnabled = TRUE;
    BOOL m_bSelected = FALSE;
};

} // namespace controlcore
