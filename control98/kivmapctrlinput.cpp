// The map control's mouse, keys and timer: handed to the view, and told to
// the host through the stock and the control's own events.

#include "kivmapctrl.h"

#include "kivmapengine.h"
#include "kivmapview.h"

#include "resources/vstrn98ocx/controldispids.h"

namespace control98 {

void CKivMapCtrl::ForwardMouse(void (CKivMapView::*handler)(UINT, int, int), UINT nFlags, CPoint point,
                               bool followAutoScroll)
{
    if (m_pView)
        (m_pView.get()->*handler)(nFlags, point.x, point.y);
    POINT origin{0, 0};
    if (followAutoScroll && m_pView && m_pView->GetAutoScrollPoint(origin))
        m_ptMouse = origin;
    else
        m_ptMouse = point;
}

void CKivMapCtrl::PassMouse(controlcore::MouseMessage message, UINT nFlags, CPoint point)
{
    using controlcore::MouseMessage;
    // The right button's point is kept as it came, also while the map
    // scrolls by itself.
    switch (message) {
    case MouseMessage::LeftDown:
        return ForwardMouse(&CKivMapView::OnLButtonDown, nFlags, point, true);
    case MouseMessage::LeftUp:
        return ForwardMouse(&CKivMapView::OnLButtonUp, nFlags, point, true);
    case MouseMessage::MiddleDown:
        return ForwardMouse(&CKivMapView::OnMButtonDown, nFlags, point, true);
    case MouseMessage::MiddleUp:
        return ForwardMouse(&CKivMapView::OnMButtonUp, nFlags, point, true);
    case MouseMessage::RightDown:
        return ForwardMouse(&CKivMapView::OnRButtonDown, nFlags, point, false);
    case MouseMessage::RightUp:
        return ForwardMouse(&CKivMapView::OnRButtonUp, nFlags, point, false);
    case MouseMessage::Move:
        return ForwardMouse(&CKivMapView::OnMouseMove, nFlags, point, true);
    }
}

void CKivMapCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pView) {
        if (const LONG id = m_pView->PickText(point.x, point.y))
            FireEvent(eventidPickText, VTS_I4, id);
        if (const LONG id = m_pView->PickPolyline(point.x, point.y))
            FireEvent(eventidPickPolyline, VTS_I4, id);
        if (const LONG id = m_pView->PickPolygon(point.x, point.y))
            FireEvent(eventidPickPolygon, VTS_I4, id);
    }
    COleControl::OnLButtonDblClk(nFlags, point);
}

// The wheel's delta arrives signed, a notch as 120 either way.
BOOL CKivMapCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    CPoint point = pt;
    ScreenToClient(&point);
    if (m_pView)
        m_pView->OnMouseWheel(nFlags, zDelta, point.x, point.y);
    m_ptMouse = point;
    return TRUE;
}

void CKivMapCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (m_pView)
        m_pView->OnTimer(static_cast<UINT>(nIDEvent));
    COleControl::OnTimer(nIDEvent);
}

} // namespace control98
