#pragma once
// Decimal integers read from text that came from a file or a script. The
// C library's atoi and atol are undefined on overflow; these hold the value
// at the end of the range instead. Pure functions.

#include "platform/core/wintypes.h"

#include <string_view>

// Skips blanks (space, tab), takes an optional sign and the digits that
// follow, and gives the value held inside the 32-bit range. Returns the
// position after the last digit, or null when no digit follows (value
// unchanged).
const char* ScanSaturatedInt(const char* text, int& value);
const char* ScanSaturatedInt64(const char* text, LONGLONG& value);

// Whether the number the scans above read begins with a minus after its
// blanks: "-0" has a sign that its value has lost.
bool HasLeadingMinus(const char* text);

// atoi and _atoi64 without overflow: 0 where no number begins. A text
// given with its length reads as its C string would, up to its first NUL.
int SaturatedAtoi(std::string_view text);
LONGLONG SaturatedAtoi64(std::string_view text);
inline int SaturatedAtoi(const char* text) { return SaturatedAtoi(std::string_view(text)); }
inline LONGLONG SaturatedAtoi64(const char* text) { return SaturatedAtoi64(std::string_view(text)); }
