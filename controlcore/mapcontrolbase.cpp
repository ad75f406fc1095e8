#include "mapcontrolbase.h"

#include "foundation/propertychoices.h"

namespace controlcore {

CMapControlBase::~CMapControlBase() = default;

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
    if (dispid == m_fillStyleId)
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
