/*
 * Cuts strings into arrays and replaces substrings in place, treating null arguments as empty
 * strings. Tokenizing clears its output first and discards empty pieces, while splitting keeps
 * empty pieces and appends to what the array already holds.
 */
#include "stringutil.h"

#include "mbstring.h"

#include "platform/text/mbchar.h"

#include <cstring>
#include <string>
#include <string_view>

BOOL StringTokenize(const char* text, const char* delimiters, CStringArray& tokens)
{
    tokens.RemoveAll();
    const std::string_view all(text ? text : "");
    const std::string_view stops(delimiters ? delimiters : "");
    std::string token;
    for (size_t i = 0; i < all.size();) {
        const size_t bytes = platform::text::CharBytesAt(all, i);
        // Only one-byte characters can be delimiters, so a trail byte equal to one stays inside
        // its double-byte character.
        if (bytes == 1 && stops.find(all[i]) != std::string_view::npos) {
            if (!token.empty())
                tokens.Add(token.c_str());
            token.clear();
        } else {
            token.append(all.substr(i, bytes));
        }
        i += bytes;
    }
    if (!token.empty())
        tokens.Add(token.c_str());
    return !tokens.IsEmpty();
}

void StringSplit(const char* separator, const char* text, CStringArray& parts, int maxParts)
{
    const char* rest = text ? text : "";
    const char wanted[2] = {separator ? separator[0] : '\0', '\0'};
    // The last slot is kept for the unsplit remainder: "a,b,c" with maxParts 2 gives "a" and
    // "b,c". An empty separator or a maxParts below 2 yields the whole text as one part.
    for (int taken = 0; wanted[0] != '\0' && taken < maxParts - 1; ++taken) {
        const char* found = MbsFind(rest, wanted, 0);
        if (!found)
            break;
        parts.Add(CString(rest, static_cast<int>(found - rest)));
        rest = found + 1;
    }
    parts.Add(rest);
}

int StringReplaceAll(CString& text, const char* what, const char* with)
{
    const std::string_view search(what ? what : "");
    const std::string_view replacement(with ? with : "");
    if (search.empty())
        return 0;
    const std::string_view source = text.view();
    int count = 0;
    for (size_t at = source.find(search); at != std::string_view::npos; at = source.find(search, at + search.size()))
        ++count;
    if (count == 0)
        return 0;
    std::string result;
    result.reserve(source.size() + count * replacement.size() - count * search.size());
    size_t from = 0;
    // The search resumes behind each match in the source, so inserted text is never matched again:
    // "a" to "aa" turns "aba" into "aabaa".
    for (size_t at = source.find(search); at != std::string_view::npos; at = source.find(search, from)) {
        result.append(source.substr(from, at - from)).append(replacement);
        from = at + search.size();
    }
    result.append(source.substr(from));
    text = CString(std::move(result));
    return count;
}
