#include "addonlist.h"

#include <vector>

namespace {

// The old reader split a line into at most 255 fields.
constexpr size_t kMaxFields = 255;

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < kMaxFields) {
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            break;
        fields.push_back(line.substr(0, comma));
        line.remove_prefix(comma + 1);
    }
    fields.push_back(line);
    return fields;
}

} // namespace

AddOnList ParseAddOnList(std::string_view bytes)
{
    AddOnList list;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // A list written on the old system ends its lines in CR LF.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.size() >= 2)
            list.emplace(std::string(fields[0]), std::string(fields[1]));
    }
    return list;
}

std::string FormatAddOnList(const AddOnList& list)
{
    std::string bytes;
    for (const auto& [title, file] : list)
        bytes += title + "," + file + "\n";
    return bytes;
}
