#pragma once
// The control's reading of optional automation arguments: the icon
// arguments of AddText and the keep-style argument of the figure methods.
// Pure functions.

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

} // namespace vstrnct2
