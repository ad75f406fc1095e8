#include "numbertext.h"

#include <limits>

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

template <typename Integer>
const char* ScanSaturated(const char* text, Integer& value)
{
    while (IsBlank(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    if (*text < '0' || *text > '9')
        return nullptr;
    // Accumulated toward the sign's side so that the lowest value, which has
    // no positive counterpart, is reached exactly.
    constexpr Integer high = std::numeric_limits<Integer>::max();
    constexpr Integer low = std::numeric_limits<Integer>::min();
    Integer result = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int digit = *text - '0';
        if (negative)
            result = result < (low + digit) / 10 ? low : result * 10 - digit;
        else
            result = result > (high - digit) / 10 ? high : result * 10 + digit;
    }
    value = result;
    return text;
}

} // namespace

const char* ScanSaturatedInt(const char* text, int& value) { return ScanSaturated(text, value); }

const char* ScanSaturatedInt64(const char* text, LONGLONG& value) { return ScanSaturated(text, value); }

int SaturatedAtoi(const char* text)
{
    int value = 0;
    ScanSaturatedInt(text, value);
    return value;
}

LONGLONG SaturatedAtoi64(const char* text)
{
    LONGLONG value = 0;
    ScanSaturatedInt64(text, value);
    return value;
}
