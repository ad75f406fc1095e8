#pragma once
// Comma-separated fields of the system's lists in which a field holding a
// comma (or beginning with a double quote) is written in double quotes,
// each quote of its own doubled, so that it reads back whole; every other
// field, as lines written before held them all, stands as it is and ends
// at its comma. Neither character is ever the second byte of a double-byte
// CP932 character. Safe from any thread; pure functions.

#include <string>
#include <string_view>

namespace platform::text {

// The field as it stands in a line.
std::string QuotedField(std::string_view field);
// A field in double quotes taken off the front of the line with its comma:
// its text with each doubled quote made one, and whether the line ends with
// it. False, nothing taken, for any other field (no quote first, or a quote
// closing before the field's end).
bool TakeQuotedField(std::string_view& line, std::string& field, bool& bLast);

} // namespace platform::text
