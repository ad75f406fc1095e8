#pragma once
// The pieces of the search statements: joining clause lists, the kana and
// postal code tests of a keyword, and the mesh range of a search circle.
// Text is CP932. Pure functions except the mesh range, which asks the map.

#include "platform/core/cstring.h"

class CLatLong;
class CSearchMap;

// Drops leading copies of sep, collapses repeated ones, cuts one trailing
// copy and wraps what is left in parentheses: "A AND  AND B AND " with
// " AND " is "(A AND B)"; nothing left is the empty text.
CString JoinClauses(const CString& text, const CString& sep);
// Every double-byte character is hiragana or katakana; single bytes never
// count against it; the empty text is kana.
bool IsKanaText(const CString& text);
// Every byte is a digit or "-"; the empty text counts.
bool IsPostalCodeText(const CString& text);
// The range of packed mesh codes whose cells cover the circle, in the
// clause format (six numbers: minimum, maximum, pitch, first low half,
// pitch, last low half), wrapped in parentheses. Codes are unsigned.
// Empty when the circle's square leaves the centre's quarter of the globe,
// where no rectangle of cells covers it.
CString BuildMeshRangeClause(const char* lpszFormat, const CLatLong& centre, LONG radius, const CSearchMap& map);
