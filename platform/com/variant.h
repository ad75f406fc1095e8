#pragma once
// VARIANT, the automation value: a type tag and a value of that type, or a
// pointer to one (VT_BYREF) through which a callee writes an out value.
// A variant owns what it holds by value (a BSTR, an interface reference,
// an array) and frees it in VariantClear; what it holds by reference
// belongs to someone else. A value type without locks: one thread at a time.

#include "bstr.h"
#include "comtypes.h"

class IDispatch;
class IUnknown;
struct SAFEARRAY;

using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R4 = 4;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_ARRAY = 0x2000;
constexpr VARTYPE VT_BYREF = 0x4000;
constexpr VARTYPE VT_TYPEMASK = 0x0FFF;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        SHORT* piVal;
        LONG* plVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

// Makes the variant VT_EMPTY without freeing anything.
void VariantInit(VARIANT* variant);
// Frees what the variant holds and makes it VT_EMPTY. A locked array is
// not freed (DISP_E_ARRAYISLOCKED) and an unknown type is refused
// (DISP_E_BADVARTYPE); the variant is then left as it was.
HRESULT VariantClear(VARIANT* variant);
// A deep copy: strings and arrays are copied, interfaces get a reference;
// by-reference values copy the reference.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);
// The source's value (followed through VT_BYREF) in type vt: numbers,
// booleans (-1 and 0) and strings convert into each other, a number that
// does not fit gives DISP_E_OVERFLOW, a fraction rounds half to even, and
// an interface converts by QueryInterface; anything else gives
// DISP_E_TYPEMISMATCH and leaves dest as it was. dest may be source.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, USHORT flags, VARTYPE vt);
