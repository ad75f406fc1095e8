#pragma once
// COleDispatchDriver: the caller's side of automation. It holds an object's
// IDispatch and calls its members by dispatch identifier with C++ values,
// typed by VTS codes (dispatchmap.h):
//
//   BOOL moved = FALSE;
//   map.InvokeHelper(23, DISPATCH_METHOD, VT_BOOL, &moved, VTS_I4 VTS_I4, latitude, longitude);
//   CString code;
//   map.GetProperty(1, VT_BSTR, &code);
//   map.SetProperty(5, VT_BOOL, TRUE);
//
// The result goes to pvRet as the type vtRet names: SHORT, LONG, BOOL,
// float, double, CString (VT_BSTR), IDispatch* (VT_DISPATCH, a reference the
// caller releases) or VARIANT (VT_VARIANT, handed over). A member that
// refuses throws COleDispatchException with its code (m_scError) and text;
// a call that cannot be made throws COleException with the HRESULT.
// One thread at a time, that of the object.

#include "dispargs.h"
#include "oleexception.h"

class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    explicit COleDispatchDriver(IDispatch* dispatch, BOOL autoRelease = TRUE);
    // Releases the object when it was attached for that.
    ~COleDispatchDriver();
    COleDispatchDriver(const COleDispatchDriver&) = delete;
    COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;

    // Creates an object of the class and holds it; FALSE (and the reason in
    // error) when that fails.
    BOOL CreateDispatch(REFCLSID clsid, COleException* error = nullptr);
    BOOL CreateDispatch(LPCTSTR progID, COleException* error = nullptr);
    void AttachDispatch(IDispatch* dispatch, BOOL autoRelease = TRUE);
    IDispatch* DetachDispatch();
    void ReleaseDispatch();

    template <class... Args>
    void InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const char* paramInfo,
                      const Args&... args) const
    {
        CDispArgs arguments(paramInfo);
        arguments.AddAll(args...);
        InvokeHelperV(dispid, flags, vtRet, pvRet, arguments);
    }
    void GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const;
    template <class T>
    void SetProperty(DISPID dispid, VARTYPE vtProp, const T& value) const
    {
        const char paramInfo[2] = {static_cast<char>(vtProp), 0};
        CDispArgs arguments(paramInfo);
        arguments.AddAll(value);
        InvokeHelperV(dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, arguments);
    }
    void InvokeHelperV(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, CDispArgs& arguments) const;

    IDispatch* m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
