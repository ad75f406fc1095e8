// The map control's window: its creation with the view, the paint, the
// icon cache's messages, and the mouse, wheel, keys and timer handed to the
// view and told to the host through the stock and the control's own events.

#include "kivmapctrl.h"

#include "kivcontrolmodule.h"

#include "control/engine/kivmapengine.h"
#include "control/engine/kivmapview.h"
#include "control/engine/kivscriptcontrol.h"

#include "resources/vstrnct2ocx/controldispids.h"

namespace vstrnct2 {

namespace {

using ViewHandler = void (CKivMapView::*)(UINT, POINT);

// Gives the view's member function for a message, which PassMouse calls with the flags and the
// point. Move leaves the switch and takes the final return, so there is a handler to call for any
// value.
ViewHandler HandlerOf(controlcore::MouseMessage message)
{
    using controlcore::MouseMessage;
    switch (message) {
    case MouseMessage::LeftDown:
        return &CKivMapView::OnLButtonDown;
    case MouseMessage::LeftUp:
        return &CKivMapView::OnLButtonUp;
    case MouseMessage::MiddleDown:
        return &CKivMapView::OnMButtonDown;
    case MouseMessage::MiddleUp:
        return &CKivMapView::OnMButtonUp;
    case MouseMessage::RightDown:
        return &CKivMapView::OnRButtonDown;
    case MouseMessage::RightUp:
        return &CKivMapView::OnRButtonUp;
    case MouseMessage::Move:
        break;
    }
    return &CKivMapView::OnMouseMove;
}

} // namespace

void CKivMapCtrl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid)
{
    if (!m_pView) {
        CKivMapView::DrawMapPlaceholder(pDC, &rcBounds);
        return;
    }
    m_pView->Draw(pDC, &rcBounds, &rcInvalid);
    // Fired after the view has drawn, so what a host draws in its handler lands on top of the map.
    FireEvent(eventidPaint, VTS_NONE);
}

LRESULT CKivMapCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CKivControlModule* module = GetControlModule();
    // Registered message numbers are known only at run time, so they are compared here. Without an
    // engine the message is answered with 0 and goes no further.
    if (message == module->GetIconDataReadyMessage())
        return m_pEngine ? m_pEngine->OnIconDataReady(wParam, lParam) : 0;
    if (message == module->GetIconProgressMessage())
        return m_pEngine ? m_pEngine->OnIconProgress(wParam, lParam) : 0;
    return CMapControlBase::WindowProc(message, wParam, lParam);
}

controlcore::CMapViewWindow* CKivMapCtrl::GetViewWindow() { return m_pView.get(); }

controlcore::CMapEngineBase& CKivMapCtrl::GetMapEngine() const { return *m_pEngine; }

int CKivMapCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COleControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The base must have made the window first; if it fails, no view is made. The view borrows the
    // engine's pointer and must not outlive it.
    m_pView = std::make_unique<CKivMapView>(this, m_pEngine.get());
    // A control that starts disabled also starts hidden.
    if (!GetEnabled())
        ModifyStyle(WS_VISIBLE, 0);
    if (CKivScriptControl* script = m_pEngine->GetScriptControl())
        script->StartHover(this);
    return 0;
}

void CKivMapCtrl::OnDestroy()
{
    // Hovering stops before the base handles the message, while the window still exists.
    if (CKivScriptControl* script = m_pEngine ? m_pEngine->GetScriptControl() : nullptr)
        script->StopHover();
    COleControl::OnDestroy();
}

// ---------------------------------------------------------------------------
// The mouse, the wheel, the keys and the timer

void CKivMapCtrl::PassMouse(controlcore::MouseMessage message, UINT nFlags, CPoint point)
{
    if (m_pView)
        (m_pView.get()->*HandlerOf(message))(nFlags, point);
    // Asked only after the handler has run, because a button handler may take or release the
    // capture. The point stored here is what GetMousePoint, GetMouseMeter and GetMouseLatLong
    // later report.
    if (m_pView && m_pView->HasCapture()) {
        POINT last = m_pView->GetLastScreenPoint();
        ScreenToClient(&last);
        m_ptMouse = last;
        return;
    }
    m_ptMouse = point;
}

// Text, then figure, then the script controller, then the framework's
// DblClick.
void CKivMapCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pView) {
        if (CMapObject* text = m_pView->PickText(point, 0)) {
            const CKivOverlayList& texts = m_pEngine->GetTextList();
            FireEvent(eventidPickText, VTS_I4 VTS_I4, texts.GetHandle(text), texts.GetData(text));
        }
        // Picked only once the PickText event has returned, so no figure pointer is held while the
        // host's handler runs. The picks are independent: one double click can fire both events.
        if (CMapObject* figure = m_pView->PickFigure(point)) {
            const CKivOverlayList& figures = m_pEngine->GetFigureList();
            FireEvent(eventidPickFigure, VTS_I4 VTS_I4, figures.GetHandle(figure), figures.GetData(figure));
        }
        if (CKivScriptControl* script = m_pEngine->GetScriptControl())
            ScriptDoubleClick(*script, point);
    }
    COleControl::OnLButtonDblClk(nFlags, point);
}

void CKivMapCtrl::ScriptDoubleClick(CKivScriptControl& script, CPoint point)
{
    // Pick mode wins over point input. m_pView is used below without a test, as the caller has
    // made it.
    if (script.GetEnablePick()) {
        script.OpenObjectQuery(point.x, point.y);
        return;
    }
    // A point query needs both the view's input switched on and input mode 1; any other
    // combination opens the object's link.
    if (!m_pView->IsInputOn() || script.GetInputMode() != 1) {
        script.OpenObjectLink(point.x, point.y);
        return;
    }
    LONG latitude = 0;
    LONG longitude = 0;
    m_pEngine->GetLatLongPoint(point.x, point.y, &latitude, &longitude);
    // The single point fills both coordinate pairs of the query. The view then takes the point as
    // input, and the window is repainted without erasing its background.
    script.OpenQueryURL(latitude, longitude, latitude, longitude);
    m_pView->TakeInputPoint(point);
    Invalidate(FALSE);
}

void CKivMapCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (CKivScriptControl* script = m_pEngine ? m_pEngine->GetScriptControl() : nullptr)
        script->OnMouseMove();
    CMapControlBase::OnMouseMove(nFlags, point);
}

// The delta arrives signed, 120 a notch either way, so that the wheel
// turned back moves the map back.
BOOL CKivMapCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    CPoint point = pt;
    // Without a window there is nothing to convert against, and the point stays as it came.
    if (m_hWnd)
        ScreenToClient(&point);
    if (m_pView)
        m_pView->OnMouseWheel(nFlags, zDelta, point);
    // Stored even while the view holds the mouse, unlike in PassMouse.
    m_ptMouse = point;
    return TRUE;
}

void CKivMapCtrl::OnTimer(UINT_PTR nIDEvent)
{
    CKivScriptControl* script = m_pEngine ? m_pEngine->GetScriptControl() : nullptr;
    // The hover timer ends here and reaches neither the view nor the base. Other timers go to
    // both, as does this identifier when there is no script controller.
    if (script && nIDEvent == CKivScriptControl::kHoverTimerId) {
        script->OnHoverTimer();
        return;
    }
    if (m_pView)
        m_pView->OnTimer(static_cast<UINT>(nIDEvent));
    COleControl::OnTimer(nIDEvent);
}

} // namespace vstrnct2
