#pragma once
// The scalar types and result codes of the component layer: HRESULTs with
// the codes callers test for, locale and dispatch identifiers, and the
// UTF-16 character type that COM strings are made of.

#include "platform/core/wintypes.h"

using HRESULT = LONG;
using SCODE = LONG;
using LCID = DWORD;
using DISPID = LONG;
using MEMBERID = DISPID;
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

constexpr SCODE SEVERITY_ERROR = 1;
constexpr SCODE FACILITY_ITF = 4;
constexpr SCODE FACILITY_CONTROL = 10;
constexpr SCODE MAKE_SCODE(SCODE severity, SCODE facility, SCODE code)
{
    return static_cast<SCODE>((static_cast<DWORD>(severity) << 31) | (static_cast<DWORD>(facility) << 16) |
                              static_cast<DWORD>(code));
}
// An error of the control range; status 321 gives 0x800A0141.
constexpr SCODE CUSTOM_CTL_SCODE(SCODE code) { return MAKE_SCODE(SEVERITY_ERROR, FACILITY_CONTROL, code); }
constexpr SCODE SCODE_CODE(SCODE sc) { return sc & 0xFFFF; }

constexpr HRESULT MakeHresult(DWORD bits) { return static_cast<HRESULT>(bits); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_UNEXPECTED = MakeHresult(0x8000FFFF);
constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001);
constexpr HRESULT E_OUTOFMEMORY = MakeHresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057);
constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002);
constexpr HRESULT E_POINTER = MakeHresult(0x80004003);
constexpr HRESULT E_FAIL = MakeHresult(0x80004005);

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeHresult(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHresult(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHresult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHresult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHresult(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = MakeHresult(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = MakeHresult(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = MakeHresult(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = MakeHresult(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = MakeHresult(0x8002000B);
constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHresult(0x8002000D);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHresult(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MakeHresult(0x8002000F);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = MakeHresult(0x8002801D);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeHresult(0x8002802B);

constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHresult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHresult(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHresult(0x80040154);
constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHresult(0x80040200);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHresult(0x80040202);
constexpr HRESULT SELFREG_E_TYPELIB = MakeHresult(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = MakeHresult(0x80040201);
constexpr HRESULT CO_E_CLASSSTRING = MakeHresult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHresult(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = MakeHresult(0x800401F9);

// A control's refusals: a value out of a property's range, a set of a
// read-only property.
constexpr HRESULT CTL_E_INVALIDPROPERTYVALUE = CUSTOM_CTL_SCODE(380);
constexpr HRESULT CTL_E_SETNOTSUPPORTED = CUSTOM_CTL_SCODE(383);

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;

// The stock properties, methods and events of controls, and the ambient
// property a control asks its host for.
constexpr DISPID DISPID_BORDERSTYLE = -504;
constexpr DISPID DISPID_ENABLED = -514;
constexpr DISPID DISPID_HWND = -515;
constexpr DISPID DISPID_APPEARANCE = -520;
constexpr DISPID DISPID_ABOUTBOX = -552;
constexpr DISPID DISPID_DBLCLICK = -601;
constexpr DISPID DISPID_MOUSEDOWN = -605;
constexpr DISPID DISPID_MOUSEMOVE = -606;
constexpr DISPID DISPID_MOUSEUP = -607;
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;

// Values of control properties: a colour (a COLORREF), a window handle,
// positions in pixels of the control's window.
using OLE_COLOR = DWORD;
using OLE_HANDLE = LONG;
using OLE_XPOS_PIXELS = LONG;
using OLE_YPOS_PIXELS = LONG;

constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

// The four entry points of a loadable module, exported with C linkage.
#define STDAPI extern "C" [[gnu::visibility("default")]] HRESULT
