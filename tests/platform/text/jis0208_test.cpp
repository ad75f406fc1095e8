/*
 * Converts JIS X 0208 codes to Shift JIS, first single codes at the limits of the mapping, then
 * whole fields of byte pairs, and compares them with tables of expected values.
 */
#include "platform/text/jis0208.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::text;

TEST(Jis0208, CodesAtTheEdgesOfBothRowHalves)
{
    struct Case { unsigned jis; unsigned sjis; };
    // Two rows share a lead byte: 0x217E ends the odd one at 0x819E and 0x2221 goes on at 0x819F.
    // Code 0x2160 gives 0x8180 because 0x7F is no trail byte. Bytes outside 0x21 to 0x7E give 0.
    const Case cases[] = {
        {0x2121, 0x8140}, {0x217E, 0x819E}, {0x2221, 0x819F}, {0x225F, 0x81DD}, {0x2160, 0x8180},
        {0x3021, 0x889F}, {0x5E7E, 0x9FFC}, {0x5F21, 0xE040}, {0x7E7E, 0xEFFC}, {0x2420, 0},
        {0x247F, 0}, {0x1F21, 0}, {0x7F21, 0}, {0x12121, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JisToShiftJis(c.jis), c.sjis) << std::hex << c.jis;
}

TEST(Jis0208, FieldsEndAtNulAtAForeignPairOrAtTheirLength)
{
    struct Case { std::string field; const char* utf8; };
    // 東 0x456C, 京 0x357E, 都 0x4554.
    const Case cases[] = {
        {std::string("\x45\x6C\x35\x7E\x45\x54", 6), "東京都"},
        {std::string("\x45\x6C\x00\x00\x45\x54", 6), "東"},
        {std::string("\x45\x6C\x35\x7E\x45", 5), "東京"},
        {std::string("\x45\x6C\x20\x20\x45\x54", 6), "東"},
        {std::string(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JisFieldToCp932(reinterpret_cast<const unsigned char*>(c.field.data()), c.field.size()),
                  Cp932Literal(c.utf8))
            << c.utf8;
}

} // namespace
