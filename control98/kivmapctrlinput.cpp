// The map control's mouse, keys, timer and context menu: handed to the
// view, and told to the host through the stock and the control's own
// events.

#include "kivmapctrl.h"

#include "kivmapengine.h"
#include "kivmapview.h"

#include "foundation/kivbook.h"

#include "platform/win/menu.h"
#include "resources/vstrn98ocx/controldispids.h"

namespace control98 {

namespace {

// The commands of the context menu's layer items.
constexpr UINT kLastLayerItem = 41020;

} // namespace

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

// ---------------------------------------------------------------------------
// The context menu

void CKivMapCtrl::OnContextMenu(CWnd*, CPoint pos)
{
    CPoint point = pos;
    ScreenToClient(&point);
    CKivMenuObject* const menu = m_pEngine->GetContextMenu();
    CMenu* const popup = menu ? menu->GetPopupMenu() : nullptr;
    if (!popup || !menu->IsEnabled() || !m_pEngine->GetBook())
        return;
    m_pEngine->SetContextMenuPoint(point);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pos.x, pos.y, this);
}

void CKivMapCtrl::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    COleControl::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    m_pEngine->OnInitMenuPopup(pPopupMenu, CKivMapEngine::kFirstLayerItem, &m_pEngine->GetContextMenuPoint());
}

BOOL CKivMapCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CKivMenuObject* menu = m_pEngine->GetContextMenu()) {
        const CKivBook* book = m_pEngine->GetBook();
        const UINT layers = book ? static_cast<UINT>(book->m_layers.GetCount()) : 0;
        menu->NotifyCommand(wParam, lParam, CKivMapEngine::kFirstLayerItem, layers);
    }
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    if (id >= CKivMapEngine::kFirstLayerItem && id <= kLastLayerItem) {
        m_pEngine->OnMenuCommand(static_cast<int>(id - CKivMapEngine::kFirstLayerItem),
                                 &m_pEngine->GetContextMenuPoint());
        return TRUE;
    }
    return COleControl::OnCommand(wParam, lParam);
}

} // namespace control98
