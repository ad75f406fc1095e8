// What a property browser shows of the map control: Appearance and
// FillStyle by their named values; the other properties as the framework
// shows them.

#include "kivmapctrl.h"

#include "propertychoices.h"

#include "platform/text/cp932.h"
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

// "<value> - <name>", as the browser lists it.
CString ChoiceText(int value, const char* name)
{
    CString text;
    text.Format("%d - %s", value, platform::text::Cp932Literal(name).c_str());
    return text;
}

} // namespace

BOOL CKivMapCtrl::OnGetPredefinedStrings(DISPID dispid, CStringArray* pStringArray, CDWordArray* pCookieArray)
{
    const std::span<const char* const> names = NamesOf(dispid);
    if (names.empty())
        return COleControl::OnGetPredefinedStrings(dispid, pStringArray, pCookieArray);
    for (size_t value = 0; value < names.size(); ++value) {
        pStringArray->Add(ChoiceText(static_cast<int>(value), names[value]));
        pCookieArray->Add(static_cast<DWORD>(value));
    }
    return TRUE;
}

BOOL CKivMapCtrl::OnGetPredefinedValue(DISPID dispid, DWORD dwCookie, VARIANT* lpvarOut)
{
    const std::span<const char* const> names = NamesOf(dispid);
    if (dwCookie >= names.size())
        return COleControl::OnGetPredefinedValue(dispid, dwCookie, lpvarOut);
    VariantClear(lpvarOut);
    lpvarOut->vt = VT_I2;
    lpvarOut->iVal = static_cast<SHORT>(dwCookie);
    return TRUE;
}

BOOL CKivMapCtrl::OnGetDisplayString(DISPID dispid, CString& strValue)
{
    const std::span<const char* const> names = NamesOf(dispid);
    const int value = dispid == DISPID_APPEARANCE ? GetAppearance() : GetFillStyle();
    // A value that has no name (a fill style the engine took as it came)
    // is shown as the framework shows it.
    if (value < 0 || static_cast<size_t>(value) >= names.size())
        return COleControl::OnGetDisplayString(dispid, strValue);
    strValue = ChoiceText(value, names[static_cast<size_t>(value)]);
    return TRUE;
}

} // namespace control98
