#include "argconvert.h"

#include "platform/com/comtypes.h"
#include "platform/com/variant.h"


namespace vstrnct2 {

namespace {

bool LeftOut(const VARIANT& value)
{
    return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

// The integer of a 16- or 32-bit (or, with booleans, BOOL) argument.
std::optional<LONG> IntegerOf(const VARIANT& value, bool booleans)
{
    const bool byRef = (value.vt & VT_BYREF) != 0;
    switch (value.vt & ~VT_BYREF) {
    case VT_I2: return byRef ? (value.piVal ? std::optional<LONG>(*value.piVal) : std::nullopt) : value.iVal;
    case VT_I4: return byRef ? (value.plVal ? std::optional<LONG>(*value.plVal) : std::nullopt) : value.lVal;
    case VT_BOOL:
        if (!booleans)
            return std::nullopt;
        return byRef ? (value.pboolVal ? std::optional<LONG>(*value.pboolVal) : std::nullopt) : value.boolVal;
    default: return std::nullopt;
    }
}

} // namespace

LONG VariantToLong(const VARIANT& value, LONG fallback)
{
    if (LeftOut(value))
        return 0;
    // A variant by reference refers to one that automation lets hold no
    // further reference, which a host could make lead back to itself.
    if (value.vt == (VT_VARIANT | VT_BYREF))
        return value.pvarVal && value.pvarVal->vt != (VT_VARIANT | VT_BYREF) ? VariantToLong(*value.pvarVal, 0) : 0;
    return IntegerOf(value, false).value_or(fallback);
}

std::optional<BOOL> VariantToKeepStyle(const VARIANT& value)
{
    if (LeftOut(value))
        return FALSE;
    const VARIANT* inner = &value;
    if (value.vt == (VT_VARIANT | VT_BYREF)) {
        if (!value.pvarVal)
            return std::nullopt;
        inner = value.pvarVal;
    }
    const std::optional<LONG> integer = IntegerOf(*inner, true);
    if (!integer)
        return std::nullopt;
    return *integer != 0 ? TRUE : FALSE;
}

} // namespace vstrnct2
