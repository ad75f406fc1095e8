#pragma once
// SAFEARRAY, the automation array: one dimension with a lower bound, of
// 16- and 32-bit integers, floats, doubles, booleans, BSTRs, VARIANTs or
// interfaces. The array owns its elements (strings are freed, variants
// cleared and interfaces released with it). While locked (SafeArrayLock or
// SafeArrayAccessData) it cannot be destroyed. One thread at a time.

#include "variant.h"

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
    VARTYPE vt;
};

// Null for a type that arrays cannot hold, more than one dimension, or an
// array of more than 2 GB.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** copy);

UINT SafeArrayGetDim(const SAFEARRAY* array);
UINT SafeArrayGetElemsize(const SAFEARRAY* array);
HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt);
HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dim, LONG* lowerBound);
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dim, LONG* upperBound);

HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);
// Locks the array and gives its elements in place.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

// A copy of one element (a new BSTR, a copied VARIANT, a new reference);
// DISP_E_BADINDEX outside the bounds.
HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* index, void* value);
// Stores a copy of the value: for BSTR and interface arrays value is the
// BSTR or the interface pointer itself, otherwise it points at the value.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* index, const void* value);
