#pragma once
// The control's reading of optional automation arguments and its joining of
// text lines: the icon arguments of AddText, the keep-style argument of the
// figure methods, and the lines of a script joined into one.
// Pure functions.

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

#include <optional>

struct VARIANT;

namespace vstrnct2 {

// A 16- or 32-bit integer, by value or by reference, or a variant by
// reference holding one; 0 for a left-out argument whatever the default;
// the default for any other type (0 inside a variant by reference).
LONG VariantToLong(const VARIANT& value, LONG fallback);
// The keep-style flag: FALSE when left out; a BOOL, 16- or 32-bit integer,
// by value or by reference, or a variant by reference holding one, gives
// whether it is non-zero; nothing for any other type.
std::optional<BOOL> VariantToKeepStyle(const VARIANT& value);
// The strings in order with the separator (none when null) between each
// two; "" for none.
CString JoinStrings(const CStringArray& strings, const char* separator);

} // namespace vstrnct2
