#pragma once
// The lines of a text as files of either system hold them: split at line
// feeds, a carriage return before the feed dropped, and a last line
// without its end counted. The views point into the text.
// Safe from any thread.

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

} // namespace platform::text
