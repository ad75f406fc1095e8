#pragma once
// Automation: IDispatch calls a member of an object by its dispatch
// identifier with the arguments in a DISPPARAMS; ITypeInfo describes the
// members (names, identifiers, parameter types) of a dispatch interface, an
// event interface or a creatable class, or the constants of an
// enumeration; ITypeLib is the module's type library that holds them, with
// its enumerations; IProvideClassInfo2 names a class's event interface so
// that a host can connect to it.

#include "unknown.h"
#include "variant.h"

inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ITypeInfo{0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ITypeLib{0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IProvideClassInfo{
    0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IProvideClassInfo2{
    0xA6BC3AC0, 0xDBAA, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

// The flags of Invoke.
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

// The arguments of a call, last argument first. The first cNamedArgs of
// them are named by rgdispidNamedArgs; a property put names its value
// DISPID_PROPERTYPUT. The callee never frees them.
struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// What a member that failed with DISP_E_EXCEPTION tells: its error code
// (scode, or wCode when scode is 0) and texts. The caller frees the texts
// (ClearExcepInfo).
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

// Frees the texts and zeroes the structure.
void ClearExcepInfo(EXCEPINFO* info);

enum TYPEKIND : int { TKIND_ENUM = 0, TKIND_DISPATCH = 4, TKIND_COCLASS = 5 };

struct TYPEATTR {
    GUID guid;          // the interface's or the class's identifier; none for an enumeration
    TYPEKIND typekind;
    WORD cFuncs;        // members, for an interface
    WORD cImplTypes;    // interfaces, for a class
    WORD cVars;         // constants, for an enumeration
};

// The description itself, where GetDocumentation asks about a member.
constexpr MEMBERID MEMBERID_NIL = -1;

// One constant of an enumeration. The name stays valid while the ITypeInfo
// that gave it is held.
struct VARDESC {
    MEMBERID memid;
    const char* lpszName;
    VARIANT varValue;   // VT_I4
};

class ITypeLib;

// The invocation kinds of a member: a method, or a property that can be got
// and, unless it is read-only, put.
using INVOKEKIND = WORD;
constexpr INVOKEKIND INVOKE_FUNC = DISPATCH_METHOD;
constexpr INVOKEKIND INVOKE_PROPERTYGET = DISPATCH_PROPERTYGET;
constexpr INVOKEKIND INVOKE_PROPERTYPUT = DISPATCH_PROPERTYPUT;

// One member of an interface. The texts stay valid while the ITypeInfo
// that gave them is held.
struct FUNCDESC {
    MEMBERID memid;
    const char* lpszName;
    INVOKEKIND invkind;
    VARTYPE vtReturn;      // a method's result, a property's type (VT_EMPTY: none)
    const char* lpszParams; // parameter type codes (VTS_...), one byte each
    SHORT cParams;
    SHORT cParamsOpt;      // trailing VARIANT parameters that may be left out
};

constexpr int IMPLTYPEFLAG_FDEFAULT = 0x1;
constexpr int IMPLTYPEFLAG_FSOURCE = 0x2;

class ITypeInfo : public IUnknown {
public:
    virtual HRESULT GetTypeAttr(TYPEATTR* attr) = 0;
    // TYPE_E_ELEMENTNOTFOUND past the last member.
    virtual HRESULT GetFuncDesc(UINT index, FUNCDESC* desc) = 0;
    // The first name is a member's, looked up without regard to case;
    // parameter names are not known (DISP_E_UNKNOWNNAME, DISPID_UNKNOWN).
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    // For a class: the flags and the description of its index-th interface.
    virtual HRESULT GetImplTypeFlags(UINT index, int* flags) = 0;
    virtual HRESULT GetRefTypeInfoOfImplType(UINT index, ITypeInfo** info) = 0;
    // For an enumeration: its index-th constant; TYPE_E_ELEMENTNOTFOUND past
    // the last.
    virtual HRESULT GetVarDesc(UINT index, VARDESC* desc) = 0;
    // The name and help string of a member, or with MEMBERID_NIL of the
    // description itself; either out value may be null. The caller frees
    // the strings.
    virtual HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString) = 0;
    // The type library the description belongs to, with one reference, and
    // its index there (an interface's or a class's stands past the
    // library's enumerations); TYPE_E_LIBNOTREGISTERED when the module
    // declares none. index may be null.
    virtual HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) = 0;

protected:
    ~ITypeInfo() = default;
};

class ITypeLib : public IUnknown {
public:
    // The descriptions the library holds: its enumerations, in its order.
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) = 0;
    // The name and help string of the index-th description, or with -1 of
    // the library; either out value may be null. The caller frees them.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* docString) = 0;

protected:
    ~ITypeLib() = default;
};

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
    // result may be null when the caller wants none; exceptionInfo is
    // filled when the result is DISP_E_EXCEPTION, argumentError names the
    // index in rgvarg of an argument that was refused.
    virtual HRESULT Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exceptionInfo, UINT* argumentError) = 0;

protected:
    ~IDispatch() = default;
};

constexpr DWORD GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

class IProvideClassInfo : public IUnknown {
public:
    // The description of the object's class: its dispatch and event
    // interfaces.
    virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;

protected:
    ~IProvideClassInfo() = default;
};

class IProvideClassInfo2 : public IProvideClassInfo {
public:
    // GUIDKIND_DEFAULT_SOURCE_DISP_IID: the identifier of the event interface.
    virtual HRESULT GetGUID(DWORD kind, GUID* guid) = 0;

protected:
    ~IProvideClassInfo2() = default;
};
