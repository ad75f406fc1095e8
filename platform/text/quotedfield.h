#pragma once
// Fields of comma-separated lines written in double quotes, each double
// quote of the text doubled, so that a text holding a comma or a quote
// reads back whole. The bytes are CP932: neither the comma nor the double
// quote is ever a byte of a double-byte character, so the bytes are looked
// at one by one. Safe from any thread.

#include <string>
#include <string_view>

namespace platform::text {

// The text between double quotes, each of its own quotes doubled.
std::string QuotedField(std::string_view text);
// The text as it stands where lines written before held every field bare:
// in quotes (QuotedField) only when it holds a comma or begins with a
// double quote, so that an older reader still reads every other field.
std::string QuotedFieldWhereNeeded(std::string_view text);

// A field written by QuotedField, taken off the front of the line with the
// comma after it: its text with each doubled quote made one, and whether
// the line ends with it. False, nothing taken, for any other field: one not
// beginning with a quote, one whose quotes are not closed, or one with a
// quote standing alone inside it (a quote followed by anything but a
// second quote, a comma or the line's end).
bool TakeQuotedField(std::string_view& line, std::string& field, bool& bLast);

} // namespace platform::text
