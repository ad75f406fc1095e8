#pragma once
// The numbers in the values of the profile: decimal fields, each after a
// separator of one character. Writers put commas; readers have always taken
// any character there, so they still do. Everything else is read strictly:
// a field that is not a number within 32 bits, or text left after the last
// field, makes the whole value unreadable, so that a damaged value, or a
// value of the other form that a shared profile may hold under the same
// key, is dropped instead of being restored half read. Pure functions.

#include "platform/core/cstring.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Fields range from the smallest signed to the largest unsigned 32-bit
// value; each reader narrows them to its own type.
using ProfileNumbers = std::vector<std::int64_t>;

// ",1,-2,3": every field after its separator. An empty value has no fields.
std::optional<ProfileNumbers> ReadSeparatedNumbers(const char* lpszValue);
// "1,-2,3": the first field without a separator.
std::optional<ProfileNumbers> ReadNumberList(const char* lpszValue);

// Exactly count fields, each a signed 32-bit number, or nothing.
std::optional<std::vector<LONG>> ReadSeparatedLongs(const char* lpszValue, size_t count);
std::optional<std::vector<LONG>> ReadLongList(const char* lpszValue, size_t count);

// Whether the numbers can all be a window's coordinates and sizes: none
// lies beyond the 2^24 - 1 pixels that Qt gives a window at most, so that
// a width, a right edge or a shift onto the screen made of them cannot
// overflow 32 bits, as one made of a damaged profile's numbers would.
bool AreWindowCoordinates(const std::vector<LONG>& numbers);

// ",1,C:\a,b.rdc": the number after the first character, and all the text
// after the one character that follows the number, commas and all.
std::optional<std::pair<std::int64_t, CString>> ReadNumberAndText(const char* lpszValue);

// ",1,-2,3", as long as the numbers need.
CString FormatSeparatedNumbers(const ProfileNumbers& numbers);
