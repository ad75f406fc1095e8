#include "mapcontrolbase.h"

#include "mapscrollerbase.h"

#include "foundation/kivlayer.h"
#include "controlcore/propertychoices.h"
#include "foundation/saturatedtrunc.h"

namespace controlcore {

CMapControlBase::~CMapControlBase() = default;

CString CMapControlBase::GetAreaCode() const { return GetMapEngine().GetAreaCode(); }

LONG CMapControlBase::CurrentLayerScale() const
{
    const CKivLayer* layer = GetMapEngine().GetCurrentLayer();
    return layer ? SaturatedTrunc(layer->m_dScale) : 0;
}

void CMapControlBase::SetLayerScale(LONG scale)
{
    const LONG oldScale = CurrentLayerScale();
    if (!GetMapEngine().SetLayerScale(scale))
        return;
    BoundPropertyChanged(m_ids.layerScale);
    FireLayerChanged(oldScale, scale);
    SetModifiedFlag();
}

BOOL CMapControlBase::LayerStepped(BOOL stepped, LONG oldScale)
{
    if (!stepped)
        return FALSE;
    BoundPropertyChanged(m_ids.layerScale);
    FireLayerChanged(oldScale, CurrentLayerScale());
    SetModifiedFlag();
    return TRUE;
}

BOOL CMapControlBase::Zoom()
{
    const LONG oldScale = CurrentLayerScale();
    return LayerStepped(GetMapEngine().Zoom(), oldScale);
}

BOOL CMapControlBase::Wide()
{
    const LONG oldScale = CurrentLayerScale();
    return LayerStepped(GetMapEngine().Wide(), oldScale);
}

BOOL CMapControlBase::IsValidAreaCode(LPCTSTR areaCode)
{
    CString code = areaCode;
    return GetMapEngine().IsValidAreaCode(code);
}

BOOL CMapControlBase::LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y)
{
    return GetMapEngine().LatLongToMeter(latitude, longitude, x, y);
}

BOOL CMapControlBase::MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude)
{
    return GetMapEngine().MeterToLatLong(x, y, latitude, longitude);
}

double CMapControlBase::GetAngle(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2)
{
    return GetMapEngine().GetAngle(latitude1, longitude1, latitude2, longitude2);
}

BOOL CMapControlBase::MoveTo(LONG latitude, LONG longitude, LONG layerMode, LONG layerScale)
{
    return GetMapEngine().MoveTo(latitude, longitude, layerMode, layerScale);
}

BOOL CMapControlBase::DeleteText(LONG textId) { return GetMapEngine().DeleteText(textId); }

LONG CMapControlBase::AddPolyline(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                                  const VARIANT& keepAttrib)
{
    return GetMapEngine().AddPolyline(latitudes, longitudes, points, keepAttrib);
}

LONG CMapControlBase::AddPolygon(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                                 const VARIANT& keepAttrib)
{
    return GetMapEngine().AddPolygon(latitudes, longitudes, points, keepAttrib);
}

BOOL CMapControlBase::GetLogPoint(LONG latitude, LONG longitude, LONG* x, LONG* y)
{
    return GetMapEngine().GetLogPoint(latitude, longitude, x, y);
}

BOOL CMapControlBase::GetLatLongPoint(LONG x, LONG y, LONG* latitude, LONG* longitude)
{
    return GetMapEngine().GetLatLongPoint(x, y, latitude, longitude);
}

LONG CMapControlBase::GetLogPointArray(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                                       VARIANT* xs, VARIANT* ys)
{
    return GetMapEngine().GetLogPointArray(latitudes, longitudes, points, xs, ys);
}

LONG CMapControlBase::GetLatLongPointArray(const VARIANT& xs, const VARIANT& ys, SHORT points, VARIANT* latitudes,
                                           VARIANT* longitudes)
{
    return GetMapEngine().GetLatLongPointArray(xs, ys, points, latitudes, longitudes);
}

double CMapControlBase::GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2)
{
    return GetMapEngine().GetDistance(latitude1, longitude1, latitude2, longitude2);
}

void CMapControlBase::SetScrollBar(LONG scrollBar)
{
    const BOOL on = scrollBar ? TRUE : FALSE;
    if (on == m_bScrollBar)
        return;
    m_bScrollBar = on;
    ApplyScrollSettings();
    SetModifiedFlag();
    BoundPropertyChanged(m_ids.scrollBar);
}

void CMapControlBase::SetMouseScroll(LONG mouseScroll)
{
    const BOOL on = mouseScroll ? TRUE : FALSE;
    if (on == m_bMouseScroll)
        return;
    m_bMouseScroll = on;
    GetMapEngine().SetMouseScroll(on);
    SetModifiedFlag();
    BoundPropertyChanged(m_ids.mouseScroll);
}

void CMapControlBase::ApplyScrollSettings()
{
    if (CMapScrollerBase* scroller = GetMapEngine().GetScrollerBase()) {
        scroller->SetBarsEnabled(m_bScrollBar);
        scroller->UpdateScrollBars();
    }
    GetMapEngine().SetMouseScroll(m_bMouseScroll);
}

LONG CMapControlBase::GetIsScrolling()
{
    const CMapViewWindow* view = GetViewWindow();
    return view ? view->IsScrolling() : FALSE;
}

LONG CMapControlBase::GetLayerBlockScale()
{
    const CKivLayer* layer = GetMapEngine().GetCurrentLayer();
    return layer && layer->m_pCurBlock ? SaturatedTrunc(layer->m_pCurBlock->m_dScale) : 0;
}

void CMapControlBase::OnEnabledChanged()
{
    if (m_hWnd && AmbientUserMode())
        ShowWindow(GetEnabled() ? SW_SHOW : SW_HIDE);
    COleControl::OnEnabledChanged();
}

LRESULT CMapControlBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_QUERYNEWPALETTE: {
        CMapViewWindow* const view = GetViewWindow();
        return view ? view->RealizePalette(TRUE) : 0;
    }
    case WM_PALETTECHANGED: {
        const LRESULT result = COleControl::WindowProc(message, wParam, lParam);
        if (CMapViewWindow* view = GetViewWindow())
            view->RealizePalette(FALSE);
        return result;
    }
    default:
        return COleControl::WindowProc(message, wParam, lParam);
    }
}

void CMapControlBase::OnSize(UINT nType, int cx, int cy)
{
    COleControl::OnSize(nType, cx, cy);
    if (CMapViewWindow* view = GetViewWindow())
        view->OnSize(nType, cx, cy);
}

void CMapControlBase::OnMove(int x, int y)
{
    COleControl::OnMove(x, y);
    if (CMapViewWindow* view = GetViewWindow())
        view->OnMove(x, y);
}

void CMapControlBase::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (CMapViewWindow* view = GetViewWindow())
        view->OnHScroll(nSBCode, nPos, pScrollBar);
    COleControl::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CMapControlBase::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (CMapViewWindow* view = GetViewWindow())
        view->OnVScroll(nSBCode, nPos, pScrollBar);
    COleControl::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CMapControlBase::OnSetFocus(CWnd* pOldWnd)
{
    COleControl::OnSetFocus(pOldWnd);
    if (CMapViewWindow* view = GetViewWindow())
        view->RealizePalette(TRUE);
}

void CMapControlBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CMapViewWindow* view = GetViewWindow())
        view->OnKeyDown(nChar, nRepCnt, nFlags);
    COleControl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMapControlBase::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CMapViewWindow* view = GetViewWindow())
        view->OnKeyUp(nChar, nRepCnt, nFlags);
    COleControl::OnKeyUp(nChar, nRepCnt, nFlags);
}

std::span<const char* const> CMapControlBase::NamesOf(DISPID dispid) const
{
    if (dispid == DISPID_APPEARANCE)
        return kAppearanceNames;
    if (dispid == m_ids.fillStyle)
        return kFillStyleNames;
    return {};
}

BOOL CMapControlBase::OnGetPredefinedStrings(DISPID dispid, CStringArray* pStringArray, CDWordArray* pCookieArray)
{
    return ListPropertyChoices(NamesOf(dispid), pStringArray, pCookieArray) ||
           COleControl::OnGetPredefinedStrings(dispid, pStringArray, pCookieArray);
}

BOOL CMapControlBase::OnGetPredefinedValue(DISPID dispid, DWORD dwCookie, VARIANT* lpvarOut)
{
    return PropertyChoiceValue(NamesOf(dispid), dwCookie, lpvarOut) ||
           COleControl::OnGetPredefinedValue(dispid, dwCookie, lpvarOut);
}

BOOL CMapControlBase::OnGetDisplayString(DISPID dispid, CString& strValue)
{
    const int value = dispid == DISPID_APPEARANCE ? GetAppearance() : GetFillStyle();
    return PropertyChoiceText(NamesOf(dispid), value, strValue) || COleControl::OnGetDisplayString(dispid, strValue);
}

} // namespace controlcore
