#pragma once
// The second-edition control module's type library: its enumerations with
// their help strings, as hosts read them through the type information.

#include "platform/com/typelib.h"

namespace vstrnct2 {

extern const CTypeLibTable kVstrnMap2TypeLib;

} // namespace vstrnct2
