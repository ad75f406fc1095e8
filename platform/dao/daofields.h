#pragma once
// Field values of a database as the system reads them: whole
// numbers (a null is 0) and text (a null is empty, in CP932).

#include "platform/com/bstr.h"
#include "platform/com/olevariant.h"

#include <cmath>

inline LONG FieldLong(const COleVariant& value)
{
    switch (value.vt) {
    case VT_I2: return value.iVal;
    case VT_I4: return value.lVal;
    case VT_BOOL: return value.boolVal;
    case VT_R8: return static_cast<LONG>(static_cast<long long>(std::llround(value.dblVal)));
    default: return 0;
    }
}

inline CString FieldText(const COleVariant& value)
{
    return value.vt == VT_BSTR ? platform::com::CStringFromBstr(value.bstrVal) : CString();
}
