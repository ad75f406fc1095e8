#pragma once
// The lines of a text as files of either system hold them: split at line
// feeds, a carriage return before the feed dropped, and a last line
// without its end counted. The views point into the text.
// Safe from any thread.

#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

inline std::vector<std::string_view> TextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

// The text with each line break in it -- a CR LF pair, or a CR or a line
// feed alone -- made the one character, for a text that must stay on one
// line of a file. Neither byte is ever part of a double-byte character.
inline std::string OnOneLine(std::string_view text, char lineBreak)
{
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        line += text[i] == '\r' || text[i] == '\n' ? lineBreak : text[i];
    }
    return line;
}

} // namespace platform::text
