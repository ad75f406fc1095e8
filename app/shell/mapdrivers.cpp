#include "mapdrivers.h"

namespace {

constexpr DISPID dispidCount = 1;
constexpr DISPID dispidItem = 2;
constexpr DISPID dispidUserAreaItem = 4;

LONG GetLong(const COleDispatchDriver& driver, DISPID dispid)
{
    LONG result = 0;
    driver.GetProperty(dispid, VT_I4, &result);
    return result;
}

CString GetString(const COleDispatchDriver& driver, DISPID dispid)
{
    CString result;
    driver.GetProperty(dispid, VT_BSTR, &result);
    return result;
}

IDispatch* GetItemAt(const COleDispatchDriver& driver, DISPID dispid, LONG nIndex)
{
    IDispatch* result = nullptr;
    driver.InvokeHelper(dispid, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, VTS_I4, nIndex);
    return result;
}

} // namespace

LONG CAreaCollect::GetCount() const { return GetLong(*this, dispidCount); }
IDispatch* CAreaCollect::GetItem(LONG nIndex) const { return GetItemAt(*this, dispidItem, nIndex); }

LONG CLayerCollect::GetCount() const { return GetLong(*this, dispidCount); }
IDispatch* CLayerCollect::GetItem(LONG nIndex) const { return GetItemAt(*this, dispidItem, nIndex); }

LONG CPaletteCollection::GetCount() const { return GetLong(*this, dispidCount); }
IDispatch* CPaletteCollection::GetItem(LONG nIndex) const { return GetItemAt(*this, dispidItem, nIndex); }

LONG CUserAreaCollection::GetCount() const { return GetLong(*this, dispidCount); }
IDispatch* CUserAreaCollection::GetItem(LONG nIndex) const { return GetItemAt(*this, dispidUserAreaItem, nIndex); }

BOOL CUserAreaCollection::Append(const char* AreaCode, const char* IniFile) const
{
    BOOL result = FALSE;
    InvokeHelper(2, DISPATCH_METHOD, VT_BOOL, &result, VTS_BSTR VTS_BSTR, AreaCode, IniFile);
    return result;
}

BOOL CUserAreaCollection::Delete(const char* AreaCode) const
{
    BOOL result = FALSE;
    InvokeHelper(3, DISPATCH_METHOD, VT_BOOL, &result, VTS_BSTR, AreaCode);
    return result;
}

CString CDispArea::GetTitle() const { return GetString(*this, 1); }
CString CDispArea::GetAreaCode() const { return GetString(*this, 2); }

LONG CDispArea::IntersectLayer(LONG msMinLatitude, LONG msMinLongitude, LONG msMaxLatitude, LONG msMaxLongitude,
                               LONG LayerScale) const
{
    LONG result = 0;
    InvokeHelper(5, DISPATCH_METHOD, VT_I4, &result, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, msMinLatitude,
                 msMinLongitude, msMaxLatitude, msMaxLongitude, LayerScale);
    return result;
}

CString CDispLayer::GetTitle() const { return GetString(*this, 1); }
LONG CDispLayer::GetLayerScale() const { return GetLong(*this, 2); }

BOOL CDispLayer::GetEnabled() const
{
    BOOL result = FALSE;
    GetProperty(3, VT_BOOL, &result);
    return result;
}

BOOL CDispLayer::Include(LONG Latitude, LONG Longitude) const
{
    BOOL result = FALSE;
    InvokeHelper(4, DISPATCH_METHOD, VT_BOOL, &result, VTS_I4 VTS_I4, Latitude, Longitude);
    return result;
}

CString CDispPalette::GetTitle() const { return GetString(*this, 1); }

SHORT CDispPalette::GetPaletteID() const
{
    SHORT result = 0;
    GetProperty(2, VT_I2, &result);
    return result;
}

void CContextMenu::SetEnabled(BOOL bEnabled) const { SetProperty(1, VT_BOOL, bEnabled); }
