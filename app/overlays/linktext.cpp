/*
 * Cuts link text into its fields by taking four off the front, each quoted or ending at a comma,
 * and keeping the rest whole.
 */
#include "linktext.h"

#include "platform/text/quotedfield.h"

std::array<std::string, 5> SplitLinkText(std::string_view text)
{
    std::array<std::string, 5> fields;
    for (size_t i = 0; i < 4; ++i) {
        bool last = false;
        if (platform::text::TakeQuotedField(text, fields[i], last))
            continue;
        const size_t comma = text.find(',');
        fields[i] = text.substr(0, comma);
        // Without a comma the rest is used up: "a,b" leaves the later fields empty.
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    fields[4] = text;
    return fields;
}
