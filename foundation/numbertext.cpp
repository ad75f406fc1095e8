#include "numbertext.h"

#include <limits>
#include <string_view>

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The end of the number (npos for none) as the C string of the text reads
// it: the text ends at its first NUL.
template <typename Integer>
size_t ScanSaturated(std::string_view text, Integer& value)
{
    const auto at = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
    size_t i = 0;
    while (IsBlank(at(i)))
        ++i;
    const bool negative = at(i) == '-';
    if (at(i) == '-' || at(i) == '+')
        ++i;
    if (at(i) < '0' || at(i) > '9')
        return std::string_view::npos;
    // Accumulated toward the sign's side so that the lowest value, which has
    // no positive counterpart, is reached exactly.
    constexpr Integer high = std::numeric_limits<Integer>::max();
    constexpr Integer low = std::numeric_limits<Integer>::min();
    Integer result = 0;
    for (; at(i) >= '0' && at(i) <= '9'; ++i) {
        const int digit = at(i) - '0';
        if (negative)
            result = result < (low + digit) / 10 ? low : result * 10 - digit;
        else
            result = result > (high - digit) / 10 ? high : result * 10 + digit;
    }
    value = result;
    return i;
}

template <typename Integer>
const char* ScanSaturated(const char* text, Integer& value)
{
    const size_t end = ScanSaturated(std::string_view(text), value);
    return end == std::string_view::npos ? nullptr : text + end;
}

} // namespace

bool HasLeadingMinus(const char* text)
{
    while (IsBlank(*text))
        ++text;
    return *text == '-';
}

const char* ScanSaturatedInt(const char* text, int& value) { return ScanSaturated(text, value); }

const char* ScanSaturatedInt64(const char* text, LONGLONG& value) { return ScanSaturated(text, value); }

int SaturatedAtoi(std::string_view text)
{
    int value = 0;
    ScanSaturated(text, value);
    return value;
}

LONGLONG SaturatedAtoi64(std::string_view text)
{
    LONGLONG value = 0;
    ScanSaturated(text, value);
    return value;
}
