/*
 * Works out what to dial for an address as seen from a dialling location. TranslateAddress lets
 * ParseCanonical split a "+" address into country, area and number, and treats the text as a plain
 * local number when that fails. Both paths go through DialableDigits, which decides whether the
 * text can be dialled at all. The parsed parts are views into the caller's address, so they hold
 * only while that text lives.
 */
#include "addresstranslation.h"

#include "tapi.h"

#include <cctype>

namespace platform::tapi {
namespace {

constexpr DWORD LINETRANSLATERESULT_CANONICAL = 0x00000001;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The characters a Hayes dial command takes; separators are dropped.
std::optional<std::string> DialableDigits(std::string_view number)
{
    std::string digits;
    for (char ch : number) {
        if (ch == ' ' || ch == '-' || ch == '(' || ch == ')')
            continue;
        // A plus sign is not in this set, so a "+" address that ParseCanonical turned down fails
        // here as well.
        if (!IsDigit(ch) && std::string_view("*#,!@WwPpTt").find(ch) == std::string_view::npos)
            return std::nullopt;
        digits.push_back(ch);
    }
    return digits;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The area code without the trunk "0" it may be written with.
std::string_view AreaWithoutTrunk(std::string_view area, std::string_view trunk)
{
    area = TrimBlanks(area);
    // Only one leading prefix is removed: with trunk "0", both "030" and "30" give "30".
    if (!trunk.empty() && area.starts_with(trunk))
        area.remove_prefix(trunk.size());
    return area;
}

struct CCanonical {
    DWORD country = 0;
    std::string_view area;
    std::string_view number;
};

std::optional<CCanonical> ParseCanonical(std::string_view address)
{
    if (address.empty() || address.front() != '+')
        return std::nullopt;
    address.remove_prefix(1);
    CCanonical canonical;
    size_t digits = 0;
    // Stopping after four digits keeps the sum well inside a DWORD.
    while (digits < address.size() && IsDigit(address[digits]) && digits < 4)
        canonical.country = canonical.country * 10 + static_cast<DWORD>(address[digits++] - '0');
    if (digits == 0)
        return std::nullopt;
    std::string_view rest = TrimBlanks(address.substr(digits));
    // Without parentheses the area stays empty and all that follows the country is the number.
    if (rest.starts_with('(')) {
        const size_t close = rest.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        canonical.area = TrimBlanks(rest.substr(1, close - 1));
        rest = TrimBlanks(rest.substr(close + 1));
    }
    canonical.number = rest;
    return canonical;
}

} // namespace

std::optional<CTranslatedAddress> TranslateAddress(std::string_view address, const CDialingLocation& here)
{
    CTranslatedAddress result;
    const std::optional<CCanonical> canonical = ParseCanonical(address);
    if (!canonical) {
        const std::optional<std::string> digits = DialableDigits(address);
        if (!digits || digits->empty())
            return std::nullopt;
        result.dialable = *digits;
        result.displayable = std::string(TrimBlanks(address));
        result.destCountry = here.countryCode;
        result.results = LINETRANSLATERESULT_LOCAL;
        return result;
    }
    const std::optional<std::string> number = DialableDigits(canonical->number);
    const std::optional<std::string> area = DialableDigits(AreaWithoutTrunk(canonical->area, here.longDistancePrefix));
    // The area may be empty, the number may not.
    if (!number || number->empty() || !area)
        return std::nullopt;
    const std::string_view hereArea = AreaWithoutTrunk(here.cityCode, here.longDistancePrefix);
    std::string prefix;
    if (canonical->country != here.countryCode) {
        // From country 43 with international prefix "00" and trunk "0", "+49 (030) 123-456" gets
        // the prefix "004930" and is dialled as "004930123456".
        prefix = here.internationalPrefix + std::to_string(canonical->country) + *area;
        result.results = LINETRANSLATERESULT_INTERNATIONAL;
    } else if (!area->empty() && *area != hereArea) {
        prefix = here.longDistancePrefix + *area;
        result.results = LINETRANSLATERESULT_LONGDISTANCE;
    } else {
        // No area, or the location's own: the prefix stays empty and the number is dialled alone.
        result.results = LINETRANSLATERESULT_LOCAL;
    }
    result.dialable = prefix + *number;
    // The number keeps its separators here, as in "004930 123-456".
    result.displayable = prefix.empty() ? std::string(canonical->number) : prefix + " " + std::string(canonical->number);
    result.destCountry = canonical->country;
    result.results |= LINETRANSLATERESULT_CANONICAL;
    return result;
}

} // namespace platform::tapi
