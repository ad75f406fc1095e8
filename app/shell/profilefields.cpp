/*
 * Parses and writes values made of decimal numbers, refusing the whole value when one field is
 * bad. ReadNumber consumes one number and moves the position on, ReadFields repeats it across the
 * text, and Narrow then checks the count and the signed range. ReadNumberAndText calls ReadNumber
 * directly, because what follows its number is free text. A null value is treated as an empty one.
 */
#include "profilefields.h"

#include <string_view>

namespace {

constexpr std::int64_t kSmallest = -2147483648LL;
constexpr std::int64_t kLargest = 4294967295LL;
constexpr std::int64_t kLargestLong = 2147483647LL;
constexpr LONG kLargestWindowCoordinate = (1 << 24) - 1;

// Blanks, an optional sign and at least one digit, within the range.
bool ReadNumber(std::string_view text, size_t& pos, std::int64_t& value)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    const size_t first = pos;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        // Checked after each digit, so the magnitude cannot overflow 64 bits however many digits
        // follow.
        if (magnitude > kLargest)
            return false;
    }
    value = negative ? -magnitude : magnitude;
    // The limit above is the unsigned one, so a number such as -3000000000 gets this far and is
    // refused here.
    return pos > first && value >= kSmallest;
}

std::optional<ProfileNumbers> ReadFields(std::string_view text, bool leadingNumber)
{
    ProfileNumbers numbers;
    size_t pos = 0;
    bool separatorDue = !leadingNumber;
    while (pos < text.size()) {
        // Skipped unseen: in 1x2 the x separates two fields. A trailing comma fails the value, as
        // no digit follows it.
        if (separatorDue)
            ++pos;
        std::int64_t value = 0;
        if (!ReadNumber(text, pos, value))
            return std::nullopt;
        numbers.push_back(value);
        separatorDue = true;
    }
    return numbers;
}

std::optional<std::vector<LONG>> Narrow(const std::optional<ProfileNumbers>& numbers, size_t count)
{
    if (!numbers || numbers->size() != count)
        return std::nullopt;
    std::vector<LONG> longs;
    for (const std::int64_t number : *numbers) {
        // The lower bound needs no test, since ReadNumber has already refused anything smaller.
        if (number > kLargestLong)
            return std::nullopt;
        longs.push_back(static_cast<LONG>(number));
    }
    return longs;
}

} // namespace

std::optional<ProfileNumbers> ReadSeparatedNumbers(const char* lpszValue)
{
    return ReadFields(lpszValue ? lpszValue : "", false);
}

std::optional<ProfileNumbers> ReadNumberList(const char* lpszValue)
{
    return ReadFields(lpszValue ? lpszValue : "", true);
}

std::optional<std::vector<LONG>> ReadSeparatedLongs(const char* lpszValue, size_t count)
{
    return Narrow(ReadSeparatedNumbers(lpszValue), count);
}

std::optional<std::vector<LONG>> ReadLongList(const char* lpszValue, size_t count)
{
    return Narrow(ReadNumberList(lpszValue), count);
}

bool AreWindowCoordinates(const std::vector<LONG>& numbers)
{
    for (const LONG number : numbers)
        if (number < -kLargestWindowCoordinate || number > kLargestWindowCoordinate)
            return false;
    return true;
}

std::optional<std::pair<std::int64_t, CString>> ReadNumberAndText(const char* lpszValue)
{
    const std::string_view text(lpszValue ? lpszValue : "");
    size_t pos = 1;
    std::int64_t number = 0;
    // One character must follow the number, but the text after it may be empty: ",1," gives 1 and
    // an empty text, ",1" gives nothing.
    if (text.empty() || !ReadNumber(text, pos, number) || pos >= text.size())
        return std::nullopt;
    return std::make_pair(number, CString(text.substr(pos + 1)));
}

CString FormatSeparatedNumbers(const ProfileNumbers& numbers)
{
    std::string text;
    for (const std::int64_t number : numbers)
        text += ',' + std::to_string(number);
    return CString(std::move(text));
}
