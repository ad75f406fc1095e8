#pragma once
// Conversion between the system's text (Shift-JIS bytes as code page 932
// defines them, vendor characters included) and Unicode. Text stays CP932
// inside the system and is converted only where it meets Qt, file-system
// paths, the clipboard, BSTRs and logs. Invalid input never fails: a bad
// sequence becomes U+FFFD, or '?' when converting to CP932.
// Safe from any thread.

#include <string>
#include <string_view>

namespace platform::text {

std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
std::u16string Cp932ToUtf16(std::string_view cp932);
std::string Utf16ToCp932(std::u16string_view utf16);

// A UTF-8 literal as CP932 bytes, converted once per distinct literal and
// kept for the life of the process (for Japanese data texts in the source).
const std::string& Cp932Literal(std::string_view utf8);

} // namespace platform::text
