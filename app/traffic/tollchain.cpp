/*
 * Cuts a chain in one forward pass: blanks are skipped, then characters are taken up to a blank,
 * the limit or the end, so no token is ever empty.
 */
#include "tollchain.h"

namespace {

constexpr int kFirstTokenLength = 7;
constexpr int kLaterTokenLength = 10;

} // namespace

std::vector<CString> SplitTollChain(const CString& chain)
{
    std::vector<CString> tokens;
    const int length = chain.GetLength();
    int position = 0;
    while (position < length) {
        if (chain[position] == ' ') {
            ++position;
            continue;
        }
        // An empty list means the first token is being cut.
        const int limit = tokens.empty() ? kFirstTokenLength : kLaterTokenLength;
        const int start = position;
        while (position < length && chain[position] != ' ' && position - start < limit)
            ++position;
        tokens.push_back(chain.Mid(start, position - start));
    }
    return tokens;
}

