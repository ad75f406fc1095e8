#pragma once
// Property exchange: a control's DoPropExchange names each persistent
// property once, with its default, and the same code then loads the
// properties from a property bag, saves them into one, or resets them to
// their defaults (loading from no bag at all):
//
//   void CMyCtrl::DoPropExchange(CPropExchange* pPX)
//   {
//       ExchangeVersion(pPX, MAKELONG(0, 1));  // version 1.0
//       COleControl::DoPropExchange(pPX);      // the stock properties
//       PX_String(pPX, "AreaCode", m_strArea, "");
//       PX_Long(pPX, "LayerScale", m_nScale, 0);
//   }
//
// Loading, a property the bag lacks takes its default (properties added in
// a later version are missing from older data); one whose value does not
// convert to its type takes the default too, and its PX_ function returns
// FALSE. Saving writes every property; PX_ returns FALSE when the bag
// refuses it. Lives for one exchange, on the control's thread.

#include "ipersist.h"

#include "platform/core/cstring.h"

class CPropExchange {
public:
    // bag may be null when loading: every property takes its default.
    CPropExchange(IPropertyBag* bag, BOOL loading);

    BOOL IsLoading() const { return m_bLoading; }
    // The version of the data being exchanged (MAKELONG(minor, major)),
    // known once ExchangeVersion ran.
    DWORD GetVersion() const { return m_dwVersion; }

    // Loading: the version the data was saved with ("_Version", the current
    // one when missing) into dwVersionLoaded; FALSE when it differs from the
    // current one and may not be converted. Saving: writes the current
    // version, or with bConvert FALSE the one that was loaded.
    BOOL ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert);
    // One property of type vt (VT_I2 SHORT, VT_I4 LONG, VT_BOOL BOOL,
    // VT_R8 double, VT_BSTR CString) at value, with its default.
    BOOL ExchangeProp(LPCTSTR name, VARTYPE vt, void* value, const void* defaultValue);

private:
    IPropertyBag* m_pBag;
    const BOOL m_bLoading;
    DWORD m_dwVersion = 0;
};

BOOL PX_Bool(CPropExchange* pPX, LPCTSTR name, BOOL& value, BOOL defaultValue);
BOOL PX_Short(CPropExchange* pPX, LPCTSTR name, SHORT& value, SHORT defaultValue);
BOOL PX_Long(CPropExchange* pPX, LPCTSTR name, LONG& value, LONG defaultValue);
BOOL PX_Double(CPropExchange* pPX, LPCTSTR name, double& value, double defaultValue);
BOOL PX_String(CPropExchange* pPX, LPCTSTR name, CString& value, const CString& defaultValue);
// A colour is kept as a 32-bit number.
BOOL PX_Color(CPropExchange* pPX, LPCTSTR name, OLE_COLOR& value, OLE_COLOR defaultValue);
