/*
 * Searches and replaces in strings that mix one- and two-byte characters by stepping forward a
 * whole character at a time. MbsFind and the replace-every mode of MbsReplace both run on the walk
 * in ForEachMatch, whose callback decides whether to go on. The anchored modes of MbsReplace take
 * one match from MbsFind and then test where it lies. No state is kept between calls.
 */
#include "mbstring.h"

#include "platform/text/mbchar.h"

#include <cstring>
#include <string_view>

int MbsCharLength(const unsigned char* byte)
{
    if (platform::text::IsLeadByte(*byte))
        return 2;
    return platform::text::IsSingleByteChar(*byte) ? 1 : 0;
}

namespace {

// Offsets of the matches of pattern at character boundaries, walking forward
// so that the boundaries are known: a backward walk cannot tell a trail byte
// from a lead byte.
template <typename OnMatch>
void ForEachMatch(std::string_view text, std::string_view pattern, OnMatch onMatch)
{
    for (size_t i = 0; i + pattern.size() <= text.size();) {
        if (text.compare(i, pattern.size(), pattern) == 0 && !onMatch(i))
            return;
        int step = MbsCharLength(reinterpret_cast<const unsigned char*>(text.data() + i));
        // A byte of length 0 still advances by one, or the loop would never end. After a match the
        // step is one character, not the pattern's length, so overlapping matches are reported
        // too.
        i += step == 0 ? 1 : static_cast<size_t>(step);
    }
}

} // namespace

const char* MbsFind(const char* string, const char* pattern, int direction)
{
    if ((direction != 0 && direction != 1) || !string || !pattern)
        return nullptr;
    std::string_view text(string);
    std::string_view wanted(pattern);
    if (wanted.empty() || wanted.size() > text.size())
        return nullptr;
    const char* found = nullptr;
    ForEachMatch(text, wanted, [&](size_t at) {
        // Points into the caller's string, so it is valid only as long as that is.
        found = string + at;
        return direction == 1; // backward: keep looking for a later match
    });
    return found;
}

int MbsReplace(const char* source, CString& destination, const char* pattern, const char* replacement, int mode)
{
    // Copied first, so that the returns of 0 below leave the source text unchanged in destination.
    destination = source;
    if (mode < 0 || mode > 2)
        return 0;
    std::string_view text(source);
    const char* match = MbsFind(source, pattern, mode == 2 ? 1 : 0);
    if (!match)
        return 0;
    size_t patternLength = std::strlen(pattern);
    size_t at = static_cast<size_t>(match - source);
    if ((mode == 1 && at != 0) || (mode == 2 && at + patternLength != text.size()))
        return 0;
    if (mode != 0) {
        destination = CString(std::string(text.substr(0, at)) + replacement +
                              std::string(text.substr(at + patternLength)));
        return 1;
    }
    // Every occurrence, resuming after each replaced one.
    std::string result;
    int count = 0;
    size_t copied = 0;
    ForEachMatch(text, pattern, [&](size_t position) {
        // Skips a match overlapping the one just replaced: "aa" in "aaa" matches at 0 and 1, but
        // copied is 2 after the first.
        if (position < copied)
            return true;
        result.append(text, copied, position - copied);
        result += replacement;
        copied = position + patternLength;
        ++count;
        return true;
    });
    result.append(text, copied);
    destination = CString(std::move(result));
    return count;
}
