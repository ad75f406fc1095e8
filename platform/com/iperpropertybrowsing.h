#pragma once
// How a property browser (a container's designer) shows a control's
// properties: the text for a property's current value and, for a property
// of a few named values, those values to choose from, each with a cookie
// that stands for its value. Shaped after the original platform's
// interface; its counted arrays are automation arrays here.

#include "bstr.h"
#include "safearray.h"
#include "unknown.h"

inline constexpr IID IID_IPerPropertyBrowsing{
    0x376BD3AA, 0x3845, 0x101B, {0x84, 0xED, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};

class IPerPropertyBrowsing : public IUnknown {
public:
    // A new BSTR with the text for the property's current value, which the
    // caller frees; S_FALSE and null when the control has no text of its
    // own for it.
    virtual HRESULT GetDisplayString(DISPID dispid, BSTR* text) = 0;
    // Two new arrays of one length, which the caller destroys: the texts of
    // the property's named values (VT_BSTR) and their cookies (VT_I4);
    // S_FALSE and nulls when the property has none.
    virtual HRESULT GetPredefinedStrings(DISPID dispid, SAFEARRAY** strings, SAFEARRAY** cookies) = 0;
    // The value a cookie stands for, into a variant the caller initialised;
    // E_INVALIDARG for a cookie the property did not offer.
    virtual HRESULT GetPredefinedValue(DISPID dispid, DWORD cookie, VARIANT* value) = 0;

protected:
    ~IPerPropertyBrowsing() = default;
};
