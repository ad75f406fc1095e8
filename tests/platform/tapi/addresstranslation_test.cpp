#include "platform/tapi/addresstranslation.h"
#include "platform/tapi/tapi.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::tapi;

CDialingLocation Tokyo()
{
    CDialingLocation here;
    here.countryCode = 81;
    here.cityCode = "03";
    return here;
}

TEST(AddressTranslation, CanonicalAddressesSeenFromTokyo)
{
    struct Case {
        const char* address;
        const char* dialable;
        const char* displayable;
        DWORD destCountry;
        DWORD kind;
    };
    const Case cases[] = {
        // the same area, written with or without the trunk zero
        {"+81 (03) 1234-5678", "12345678", "1234-5678", 81, LINETRANSLATERESULT_LOCAL},
        {"+81 (3) 1234-5678", "12345678", "1234-5678", 81, LINETRANSLATERESULT_LOCAL},
        // another area of the country: the long-distance prefix, once
        {"+81 (045) 123-4567", "0451234567", "045 123-4567", 81, LINETRANSLATERESULT_LONGDISTANCE},
        {"+81 (45) 123-4567", "0451234567", "045 123-4567", 81, LINETRANSLATERESULT_LONGDISTANCE},
        // abroad: the international prefix, the country, the area without its trunk zero
        {"+1 (212) 555-0100", "01012125550100", "0101212 555-0100", 1, LINETRANSLATERESULT_INTERNATIONAL},
        // no area: the number alone
        {"+81 () 5678", "5678", "5678", 81, LINETRANSLATERESULT_LOCAL},
        {"+81 5678", "5678", "5678", 81, LINETRANSLATERESULT_LOCAL},
        // not canonical: dialled as it is, without its separators
        {"03-9876-5432", "0398765432", "03-9876-5432", 81, LINETRANSLATERESULT_LOCAL},
    };
    for (const Case& c : cases) {
        const std::optional<CTranslatedAddress> translated = TranslateAddress(c.address, Tokyo());
        ASSERT_TRUE(translated) << c.address;
        EXPECT_EQ(translated->dialable, c.dialable) << c.address;
        EXPECT_EQ(translated->displayable, c.displayable) << c.address;
        EXPECT_EQ(translated->destCountry, c.destCountry) << c.address;
        EXPECT_TRUE(translated->results & c.kind) << c.address;
    }
}

TEST(AddressTranslation, WhatNoModemDialsIsRefused)
{
    for (const char* address : {"", "+81 (03) ", "+81 (03 1234", "+ (03) 1234", "1234;ATH", "+81 (03) 12\"34"})
        EXPECT_FALSE(TranslateAddress(address, Tokyo())) << address;
}

} // namespace
