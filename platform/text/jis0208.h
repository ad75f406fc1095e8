#pragma once
// JIS X 0208 text as some data sources send it (two bytes a character, each
// 0x21-0x7E, no escape sequences) turned into code page 932. Pure functions.

#include <cstddef>
#include <string>

namespace platform::text {

// The Shift-JIS code of a JIS X 0208 code (first byte high), or 0 when
// either byte lies outside 0x21-0x7E.
unsigned JisToShiftJis(unsigned jis);

// The text of a fixed field of JIS pairs, converted pair by pair; it ends
// at a NUL byte, at the first pair that is not JIS, or at the end of the
// field (a field filled to its end has no terminator; an odd last byte is
// dropped).
std::string JisFieldToCp932(const unsigned char* field, std::size_t length);
// The same text written to out, which has room for length bytes; returns
// its length.
std::size_t JisFieldToCp932(const unsigned char* field, std::size_t length, char* out);

} // namespace platform::text
