#pragma once
// COleVariant: a VARIANT that frees what it holds when it goes, and copies
// deeply. Strings are given and kept as CP932 CStrings at this side and
// stored as BSTRs. A value type; one thread at a time.

#include "variant.h"

#include "platform/core/cstring.h"

class COleVariant : public VARIANT {
public:
    COleVariant();
    COleVariant(const VARIANT& source);
    COleVariant(const COleVariant& source);
    COleVariant& operator=(const COleVariant& source);
    COleVariant& operator=(const VARIANT& source);
    // A BSTR with the text (null is the empty string).
    COleVariant(LPCTSTR text);
    COleVariant(const CString& text);
    // vt is VT_I2 or VT_BOOL.
    COleVariant(SHORT value, VARTYPE vt = VT_I2);
    // vt is VT_I4, VT_BOOL or VT_ERROR.
    COleVariant(LONG value, VARTYPE vt = VT_I4);
    COleVariant(double value);
    ~COleVariant();

    void Clear();
    // Hands the value over to the caller, leaving this VT_EMPTY.
    VARIANT Detach();
};
