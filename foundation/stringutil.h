#pragma once
// String helpers of the list and script readers, on Shift-JIS text.

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"

// Empties tokens, then appends each maximal run of characters that are not
// among the delimiters (single-byte characters; a double-byte character is
// never cut). TRUE when a token was found.
BOOL StringTokenize(const char* text, const char* delimiters, CStringArray& tokens);

// Appends to parts (which it does not empty) at most maxParts parts of the
// text cut at the one-character separator, from the left; the last part
// keeps the rest of the text, so at least one part is added. A separator
// is only found at a character start, so that "\" never cuts a double-byte
// character whose second byte it is.
void StringSplit(const char* separator, const char* text, CStringArray& parts, int maxParts);

// Replaces every occurrence of what, byte by byte from the left without
// overlapping; returns the number of replacements. An empty search text
// replaces nothing.
int StringReplaceAll(CString& text, const char* what, const char* with);
