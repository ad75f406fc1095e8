/*
 * Moves a control's typed properties to or from a property bag, with one call per property serving
 * both directions. The PX_ functions pass a type and two addresses to ExchangeProp, which converts
 * through COleVariant and falls back to the default on loading. ExchangeVersion stores the version
 * as an ordinary property and remembers it in m_dwVersion.
 */
#include "propexchange.h"

#include "olevariant.h"

#include "platform/text/cp932.h"

namespace {

constexpr const char* kVersionName = "_Version";

// Stores the variant (already of type vt) where value points.
void StoreValue(const VARIANT& variant, VARTYPE vt, void* value)
{
    switch (vt) {
    case VT_I2: *static_cast<SHORT*>(value) = variant.iVal; break;
    case VT_I4: *static_cast<LONG*>(value) = variant.lVal; break;
    case VT_BOOL: *static_cast<BOOL*>(value) = variant.boolVal ? TRUE : FALSE; break;
    case VT_R8: *static_cast<double*>(value) = variant.dblVal; break;
    case VT_BSTR: *static_cast<CString*>(value) = platform::com::CStringFromBstr(variant.bstrVal); break;
    default: break;
    }
}

// The value where value points, as a variant of type vt.
COleVariant VariantOf(VARTYPE vt, const void* value)
{
    switch (vt) {
    case VT_I2: return COleVariant(*static_cast<const SHORT*>(value));
    case VT_I4: return COleVariant(*static_cast<const LONG*>(value));
    case VT_BOOL: return COleVariant(*static_cast<const BOOL*>(value), VT_BOOL);
    case VT_R8: return COleVariant(*static_cast<const double*>(value));
    case VT_BSTR: return COleVariant(*static_cast<const CString*>(value));
    default: return COleVariant();
    }
}

// Going through a variant copies each type properly, strings included; an unlisted type leaves the
// value untouched.
void CopyDefault(VARTYPE vt, void* value, const void* defaultValue)
{
    StoreValue(VariantOf(vt, defaultValue), vt, value);
}

} // namespace

CPropExchange::CPropExchange(IPropertyBag* bag, BOOL loading) : m_pBag(bag), m_bLoading(loading) {}

BOOL CPropExchange::ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert)
{
    if (!m_bLoading) {
        // With a loaded version of 1 and a default of 2, converting saves 2 and not converting
        // saves 1 again.
        LONG version = static_cast<LONG>(bConvert ? dwVersionDefault : dwVersionLoaded);
        m_dwVersion = static_cast<DWORD>(version);
        return ExchangeProp(kVersionName, VT_I4, &version, &version);
    }
    const LONG current = static_cast<LONG>(dwVersionDefault);
    LONG version = current;
    // A bag without a version counts as the current one.
    ExchangeProp(kVersionName, VT_I4, &version, &current);
    dwVersionLoaded = m_dwVersion = static_cast<DWORD>(version);
    // A stored 1 against a current 2 gives FALSE unless converting, though dwVersionLoaded is set
    // to 1 either way.
    return bConvert || version == current;
}

BOOL CPropExchange::ExchangeProp(LPCTSTR name, VARTYPE vt, void* value, const void* defaultValue)
{
    const std::u16string key = platform::text::Cp932ToUtf16(name ? name : "");
    if (!m_bLoading) {
        // The default plays no part in saving: a value equal to it is written too.
        COleVariant saved = VariantOf(vt, value);
        return m_pBag && SUCCEEDED(m_pBag->Write(key.c_str(), &saved));
    }
    COleVariant loaded;
    // A missing property is normal on loading, so the default counts as success. A stored value
    // that cannot be converted, such as the text "abc" for a VT_I4, also gives the default but
    // returns FALSE.
    if (!m_pBag || FAILED(m_pBag->Read(key.c_str(), &loaded))) {
        CopyDefault(vt, value, defaultValue);
        return TRUE;
    }
    if (FAILED(VariantChangeType(&loaded, &loaded, 0, vt))) {
        CopyDefault(vt, value, defaultValue);
        return FALSE;
    }
    StoreValue(loaded, vt, value);
    return TRUE;
}

BOOL PX_Bool(CPropExchange* pPX, LPCTSTR name, BOOL& value, BOOL defaultValue)
{
    return pPX->ExchangeProp(name, VT_BOOL, &value, &defaultValue);
}

BOOL PX_Short(CPropExchange* pPX, LPCTSTR name, SHORT& value, SHORT defaultValue)
{
    return pPX->ExchangeProp(name, VT_I2, &value, &defaultValue);
}

BOOL PX_Long(CPropExchange* pPX, LPCTSTR name, LONG& value, LONG defaultValue)
{
    return pPX->ExchangeProp(name, VT_I4, &value, &defaultValue);
}

BOOL PX_Double(CPropExchange* pPX, LPCTSTR name, double& value, double defaultValue)
{
    return pPX->ExchangeProp(name, VT_R8, &value, &defaultValue);
}

BOOL PX_String(CPropExchange* pPX, LPCTSTR name, CString& value, const CString& defaultValue)
{
    return pPX->ExchangeProp(name, VT_BSTR, &value, &defaultValue);
}

BOOL PX_Color(CPropExchange* pPX, LPCTSTR name, OLE_COLOR& value, OLE_COLOR defaultValue)
{
    // The colour travels as a signed number with the same bits: 0x80000005 is stored as
    // -2147483643 and comes back unchanged.
    LONG color = static_cast<LONG>(value);
    const LONG defaultColor = static_cast<LONG>(defaultValue);
    const BOOL result = pPX->ExchangeProp(name, VT_I4, &color, &defaultColor);
    value = static_cast<OLE_COLOR>(color);
    return result;
}
