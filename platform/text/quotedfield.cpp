/*
 * Writes and reads comma-separated fields in double quotes. The reader gathers text in a local
 * string and changes its three reference arguments only once the closing quote is confirmed, so
 * after a false return the caller can still read the same line another way.
 */
#include "quotedfield.h"

#include <algorithm>

namespace platform::text {

std::string QuotedField(std::string_view text)
{
    std::string quoted = "\"";
    for (const char ch : text) {
        quoted += ch;
        if (ch == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::string QuotedFieldWhereNeeded(std::string_view text)
{
    // A quote further in, as in a"b, needs no quoting because the reader looks for a quoted field
    // only when the first character is one.
    if (text.find(',') == std::string_view::npos && (text.empty() || text.front() != '"'))
        return std::string(text);
    return QuotedField(text);
}

bool TakeQuotedField(std::string_view& line, std::string& field, bool& bLast)
{
    if (line.empty() || line.front() != '"')
        return false;
    std::string text;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] != '"') {
            text += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            text += '"';
            ++i;
        } else if (i + 1 == line.size() || line[i + 1] == ',') {
            field = std::move(text);
            bLast = i + 1 == line.size();
            // With the closing quote at the line's end, i + 2 would pass the end, hence the min. A
            // line "a", leaves an empty rest but bLast false: one more, empty field follows.
            line.remove_prefix(std::min(i + 2, line.size()));
            return true;
        } else {
            // Not written so: a field that happens to begin with a quote
            // reads as it always did.
            return false;
        }
    }
    return false;
}

} // namespace platform::text
