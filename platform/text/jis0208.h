#pragma once
// JIS X 0208 text as some data sources send it (two bytes a character, each
// 0x21-0x7E, no escape sequences) turned into code page 932. Pure functions.

#include <cstddef>
#include <string>

namespace platform::text {

// The Shift-JIS code of a JIS X 0208 code (first byte high), or 0 when
// either byte lies outside 0x21-0x7E. Inline: fields convert a character
// at a time.
inline unsigned JisToShiftJis(unsigned jis)
{
    const unsigned first = (jis >> 8) & 0xFF, second = jis & 0xFF;
    if (jis > 0xFFFF || first < 0x21 || first > 0x7E || second < 0x21 || second > 0x7E)
        return 0;
    const unsigned lead = ((first + 1) >> 1) + (first <= 0x5E ? 0x70 : 0xB0);
    const unsigned trail = (first & 1) ? second + (second >= 0x60 ? 0x20 : 0x1F) : second + 0x7E;
    return (lead << 8) | trail;
}

// The text of a fixed field of JIS pairs, converted pair by pair; it ends
// at a NUL byte, at the first pair that is not JIS, or at the end of the
// field (a field filled to its end has no terminator; an odd last byte is
// dropped).
std::string JisFieldToCp932(const unsigned char* field, std::size_t length);
// The same text written to out, which has room for length bytes; returns
// its length.
std::size_t JisFieldToCp932(const unsigned char* field, std::size_t length, char* out);

} // namespace platform::text
