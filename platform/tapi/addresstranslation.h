#pragma once
// Turns an address into what the modem dials, seen from a dialling
// location. A canonical address "+<country> (<area>) <number>" (the area
// and its parentheses may be left out) becomes the number alone in the
// location's own area (or without an area), the long-distance prefix, area
// and number in its country, and the international prefix, country, area
// and number abroad. An area code written with its leading trunk "0" (as
// "03") is the same area as without it, and the prefix is not doubled. Any
// other address is dialled as it is. Blanks, hyphens and parentheses of the
// number are left out of what is dialled. Pure function.

#include "telephonyconfig.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::tapi {

struct CTranslatedAddress {
    std::string dialable;
    std::string displayable;
    DWORD destCountry = 0;
    DWORD results = 0;  // LINETRANSLATERESULT_*
};

// None when the address holds something a modem cannot dial.
std::optional<CTranslatedAddress> TranslateAddress(std::string_view address, const CDialingLocation& here);

} // namespace platform::tapi
