// What a property browser shows of the map control: Appearance and
// FillStyle by their named values; the other properties as the framework
// shows them.

#include "kivmapctrl.h"

#include "foundation/propertychoices.h"

#include "resources/vstrn98ocx/controldispids.h"

#include <span>

namespace control98 {

namespace {

std::span<const char* const> NamesOf(DISPID dispid)
{
    switch (dispid) {
    case DISPID_APPEARANCE: return kAppearanceNames;
    case dispidFillStyle: return kFillStyleNames;
    default: return {};
    }
}

} // namespace

BOOL CKivMapCtrl::OnGetPredefinedStrings(DISPID dispid, CStringArray* pStringArray, CDWordArray* pCookieArray)
{
    return ListPropertyChoices(NamesOf(dispid), pStringArray, pCookieArray) ||
           COleControl::OnGetPredefinedStrings(dispid, pStringArray, pCookieArray);
}

BOOL CKivMapCtrl::OnGetPredefinedValue(DISPID dispid, DWORD dwCookie, VARIANT* lpvarOut)
{
    return PropertyChoiceValue(NamesOf(dispid), dwCookie, lpvarOut) ||
           COleControl::OnGetPredefinedValue(dispid, dwCookie, lpvarOut);
}

// A value that has no name (a fill style the engine took as it came) is
// shown as the framework shows it.
BOOL CKivMapCtrl::OnGetDisplayString(DISPID dispid, CString& strValue)
{
    const int value = dispid == DISPID_APPEARANCE ? GetAppearance() : GetFillStyle();
    return PropertyChoiceText(NamesOf(dispid), value, strValue) || COleControl::OnGetDisplayString(dispid, strValue);
}

} // namespace control98
