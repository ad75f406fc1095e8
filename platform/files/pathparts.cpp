/*
 * Walks a path from its start, character by character, and derives its parts from the separators
 * met. NameStart is the base for the folder and name functions here and in the header, and the
 * views returned point into the caller's text, so that text must outlive them.
 */
#include "pathparts.h"

#include "platform/text/mbchar.h"

namespace platform::files {
namespace {

bool IsSeparator(std::string_view path, size_t at)
{
    return text::CharBytesAt(path, at) == 1 && (path[at] == '\\' || path[at] == '/');
}

bool IsDriveLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// Calls separator(at) for each separator, in order. A backward search
// cannot tell a trail byte from a lead byte: the path is walked from its
// start.
template <typename OnSeparator>
void ForEachSeparator(std::string_view path, OnSeparator separator)
{
    for (size_t i = 0; i < path.size(); i += text::CharBytesAt(path, i))
        if (IsSeparator(path, i))
            separator(i);
}

} // namespace

size_t NameStart(std::string_view path)
{
    // For "C:\MPS\tour.mps" start goes from 2 to 3 and then 7, where the name begins.
    size_t start = path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0]) ? 2 : 0;
    ForEachSeparator(path, [&start](size_t at) { start = at + 1; });
    return start;
}

std::string_view FolderWithoutSeparatorOf(std::string_view path)
{
    const size_t start = NameStart(path);
    // In "C:tour.mps" the byte before the name is the colon, so "C:" is kept whole.
    const bool separated = start > 0 && IsSeparator(path, start - 1);
    return path.substr(0, separated ? start - 1 : start);
}

bool EndsInSeparator(std::string_view path)
{
    bool ends = false;
    for (size_t i = 0; i < path.size(); i += text::CharBytesAt(path, i))
        ends = IsSeparator(path, i);
    return ends;
}

std::vector<std::string_view> PathParts(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    ForEachSeparator(path, [&](size_t at) {
        parts.push_back(path.substr(start, at - start));
        start = at + 1;
    });
    // A closing separator thus gives an empty last part.
    parts.push_back(path.substr(start));
    return parts;
}

} // namespace platform::files
