#pragma once
// Finding and replacing in Shift-JIS strings without ever matching in the
// middle of a double-byte character.

#include "platform/core/cstring.h"

// 1 for a single-byte character, 2 for a lead byte, 0 for any other byte.
int MbsCharLength(const unsigned char* byte);

// The first (direction 0) or last (direction 1) occurrence of pattern that
// starts on a character boundary, or NULL. NULL also for another direction,
// an empty pattern or a pattern longer than the string.
const char* MbsFind(const char* string, const char* pattern, int direction);

// Writes source to destination with pattern replaced and returns the number
// of replacements: mode 0 every occurrence, mode 1 only an occurrence at the
// very start, mode 2 only the last occurrence when it ends the source.
// Another mode replaces nothing and returns 0.
int MbsReplace(const char* source, CString& destination, const char* pattern, const char* replacement, int mode);
