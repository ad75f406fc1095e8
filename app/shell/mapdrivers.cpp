/*
 * Passes each call on to an automation object of the map control, by number, and keeps no values
 * between calls. Properties are read through one helper, methods called through another, and
 * collection items fetched through GetItemAt. The numbers belong to each object's own interface: 2
 * is the item in most collections here, but Append in the user areas and the area code in an area.
 * Numbers and variant types must match the control, as the compiler cannot check them.
 */
#include "mapdrivers.h"

#include "app/map/dispatchcall.h"

namespace {

constexpr DISPID dispidCount = 1;
constexpr DISPID dispidItem = 2;
// In the user areas 2 and 3 are Append and Delete, so the shared item number would call the wrong
// member.
constexpr DISPID dispidUserAreaItem = 4;

// Reads an indexed property. The object comes back as a raw pointer with a reference that the
// caller must release, usually by attaching it to a driver.
IDispatch* GetItemAt(const COleDispatchDriver& driver, DISPID dispid, LONG nIndex)
{
    IDispatch* result = nullptr;
    driver.InvokeHelper(dispid, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, VTS_I4, nIndex);
    return result;
}

} // namespace

LONG CAreaCollect::GetCount() const { return GetDispatchProperty<LONG>(*this, dispidCount, VT_I4); }
IDispatch* CAreaCollect::GetItem(LONG nIndex) const { return GetItemAt(*this, dispidItem, nIndex); }

LONG CLayerCollect::GetCount() const { return GetDispatchProperty<LONG>(*this, dispidCount, VT_I4); }
IDispatch* CLayerCollect::GetItem(LONG nIndex) const { return GetItemAt(*this, dispidItem, nIndex); }

LONG CPaletteCollection::GetCount() const { return GetDispatchProperty<LONG>(*this, dispidCount, VT_I4); }
IDispatch* CPaletteCollection::GetItem(LONG nIndex) const { return GetItemAt(*this, dispidItem, nIndex); }

LONG CUserAreaCollection::GetCount() const { return GetDispatchProperty<LONG>(*this, dispidCount, VT_I4); }
IDispatch* CUserAreaCollection::GetItem(LONG nIndex) const { return GetItemAt(*this, dispidUserAreaItem, nIndex); }

BOOL CUserAreaCollection::Append(const char* AreaCode, const char* IniFile) const
{
    // VTS_BSTR is matched by a plain char pointer here; the helper makes the BSTR, so callers do
    // not allocate one.
    return CallDispatchMethod<BOOL>(*this, 2, VT_BOOL, VTS_BSTR VTS_BSTR, AreaCode, IniFile);
}

BOOL CUserAreaCollection::Delete(const char* AreaCode) const
{
    return CallDispatchMethod<BOOL>(*this, 3, VT_BOOL, VTS_BSTR, AreaCode);
}

CString CDispArea::GetTitle() const { return GetDispatchProperty<CString>(*this, 1, VT_BSTR); }
CString CDispArea::GetAreaCode() const { return GetDispatchProperty<CString>(*this, 2, VT_BSTR); }

LONG CDispArea::IntersectLayer(LONG msMinLatitude, LONG msMinLongitude, LONG msMaxLatitude, LONG msMaxLongitude,
                               LONG LayerScale) const
{
    // The five VTS_I4 entries stand for the five arguments in order. All are LONG, so a swapped
    // pair would still compile.
    return CallDispatchMethod<LONG>(*this, 5, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, msMinLatitude, msMinLongitude,
                                    msMaxLatitude, msMaxLongitude, LayerScale);
}

CString CDispLayer::GetTitle() const { return GetDispatchProperty<CString>(*this, 1, VT_BSTR); }
LONG CDispLayer::GetLayerScale() const { return GetDispatchProperty<LONG>(*this, 2, VT_I4); }

BOOL CDispLayer::GetEnabled() const { return GetDispatchProperty<BOOL>(*this, 3, VT_BOOL); }

BOOL CDispLayer::Include(LONG Latitude, LONG Longitude) const
{
    return CallDispatchMethod<BOOL>(*this, 4, VT_BOOL, VTS_I4 VTS_I4, Latitude, Longitude);
}

CString CDispPalette::GetTitle() const { return GetDispatchProperty<CString>(*this, 1, VT_BSTR); }

// VT_I2 goes with the SHORT result; the two must be changed together.
SHORT CDispPalette::GetPaletteID() const { return GetDispatchProperty<SHORT>(*this, 2, VT_I2); }

// This one writes a property, where the other members read one or call a method.
void CContextMenu::SetEnabled(BOOL bEnabled) const { SetProperty(1, VT_BOOL, bEnabled); }
