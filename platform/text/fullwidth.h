#pragma once
// Single-byte characters of code page 932 in their full-width double-byte
// form: ASCII letters, digits and signs as their full-width forms, the
// blank as the ideographic blank, half-width katakana and their signs as
// the full-width ones (a voiced mark stays a separate "゛", never joined to
// the kana before it). Safe from any thread.

#include <string>
#include <string_view>

namespace platform::text {

// The double-byte form (lead byte first, two bytes) of a single byte, or
// the empty view for a byte without one (control characters, 0x80, 0xA0,
// 0xFD-0xFF, lead bytes).
std::string_view FullWidthOf(unsigned char byte);

// The text with every single-byte character that has a full-width form
// replaced by it, control characters (below 0x20, and 0x7F) dropped, and
// everything else, double-byte characters among it, copied as it is.
std::string ToFullWidthText(std::string_view cp932);

} // namespace platform::text
