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
