#pragma once
// Automation objects called as hosts call them, by dispatch identifier,
// for the tests: a member's answer as a C++ value (the types of
// COleDispatchDriver: LONG for VT_I4 and VT_BOOL, SHORT, double, CString,
// IDispatch* with a reference the caller takes over), the argument a host
// leaves out, and the refusal a call raised.

#include "platform/com/dispatchdriver.h"

namespace dispatchtest {

// A property's value or a method's result; a method takes its arguments
// with their VTS codes.
template <class T, class... Args>
T Call(const COleDispatchDriver& object, DISPID dispid, VARTYPE vt, const char* params = VTS_NONE,
       const Args&... args)
{
    T value{};
    object.InvokeHelper(dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, vt, &value, params, args...);
    return value;
}

// The argument a host leaves out.
inline VARIANT LeftOut()
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ERROR;
    value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}

// The code and text a call was refused with; 0 and "" when it was not.
struct Refusal {
    SCODE code = 0;
    CString text;
};

template <class F>
Refusal RefusalOf(F&& call)
{
    try {
        call();
    } catch (const COleDispatchException& error) {
        return {error.m_scError, error.m_strDescription};
    } catch (const COleException& error) {
        return {error.m_sc, CString()};
    }
    return {};
}

} // namespace dispatchtest
