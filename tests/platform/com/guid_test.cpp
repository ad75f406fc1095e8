/*
 * Checks the conversion of GUIDs to and from their braced text form, through the platform's own
 * functions on narrow strings and through the OLE functions on UTF-16 strings. One sample value
 * runs through all the tests, so both sets are held to the same text. Writing gives upper case,
 * while reading takes either case and rejects any departure from the exact layout.
 */
#include "platform/com/guid.h"

#include <gtest/gtest.h>

namespace {

constexpr GUID kSample{0x6B29FC40, 0xCA47, 0x1067, {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA}};

TEST(GuidTest, TextFormIsBracedUpperCaseWithTheFieldsInOrder)
{
    EXPECT_EQ(platform::com::GuidToString(kSample), "{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    EXPECT_EQ(platform::com::GuidToString(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

TEST(GuidTest, ReadsTheTextFormWithoutRegardToCase)
{
    EXPECT_EQ(platform::com::GuidFromString("{6b29fc40-ca47-1067-b31d-00dd010662da}"), kSample);
    EXPECT_EQ(platform::com::GuidFromString("{6B29FC40-CA47-1067-B31D-00DD010662DA}"), kSample);
}

TEST(GuidTest, RefusesAnythingElse)
{
    const char* const kBad[] = {
        "",
        "6B29FC40-CA47-1067-B31D-00DD010662DA",     // no braces
        "{6B29FC40-CA47-1067-B31D-00DD010662D}",    // a digit short
        "{6B29FC40-CA47-1067-B31D-00DD010662DAA}",  // a digit more
        "{6B29FC40-CA47-1067-B31D00-DD010662DA}",   // a dash out of place
        "{6B29FC4G-CA47-1067-B31D-00DD010662DA}",   // not hexadecimal
        "{6B29FC40-CA47-1067-B31D-00DD010662DA ",   // no closing brace
        "{+B29FC40-CA47-1067-B31D-00DD010662DA}",   // a sign is no digit
    };
    for (const char* text : kBad)
        EXPECT_FALSE(platform::com::GuidFromString(text).has_value()) << text;
}

TEST(GuidTest, OleStringFunctions)
{
    // The text has 38 characters, braces and dashes included, and the terminator makes 39. The
    // returned count includes the terminator, and a buffer of 38 gets 0 instead of a shortened
    // text.
    OLECHAR text[39];
    EXPECT_EQ(StringFromGUID2(kSample, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0);

    CLSID clsid{};
    EXPECT_EQ(CLSIDFromString(u"{6b29fc40-ca47-1067-b31d-00dd010662da}", &clsid), S_OK);
    EXPECT_EQ(clsid, kSample);
    EXPECT_EQ(CLSIDFromString(u"VSTRNMAP.VstrnMap.1", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(u"{6B29FC40-CA47-1067-B31D-00DD010662D\u00C4}", &clsid), CO_E_CLASSSTRING);
    // Neither refused string has changed the value read before them.
    EXPECT_EQ(clsid, kSample);
}

} // namespace
