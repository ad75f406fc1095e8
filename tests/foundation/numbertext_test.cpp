/*
 * Runs one table of strings through both saturating converters and the scanner, so that all three
 * must agree on what a number is.
 */
#include "foundation/numbertext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

TEST(NumberText, ReadsLikeAtoiButHoldsTheRange)
{
    // consumed counts leading blanks and the sign too: " \t-45," uses 5 characters and stops at
    // the comma; -1 stands for no number.
    struct Case { const char* text; int value; LONGLONG value64; int consumed; };
    const Case cases[] = {
        {"123", 123, 123, 3},
        {" \t-45,", -45, -45, 5},
        {"+7x", 7, 7, 2},
        {"2147483647", INT_MAX, 2147483647LL, 10},
        {"2147483648", INT_MAX, 2147483648LL, 10},
        {"-2147483648", INT_MIN, -2147483648LL, 11},
        {"-99999999999", INT_MIN, -99999999999LL, 12},
        {"99999999999999999999", INT_MAX, INT64_MAX, 20},
        {"-99999999999999999999", INT_MIN, INT64_MIN, 21},
        {"-9223372036854775808", INT_MIN, INT64_MIN, 20},
        {"x1", 0, 0, -1},
        {"-", 0, 0, -1},
        {"", 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SaturatedAtoi(c.text), c.value);
        EXPECT_EQ(SaturatedAtoi64(c.text), c.value64);
        // No row holds 99, so "x1" shows that a failed scan leaves value alone.
        int value = 99;
        const char* end = ScanSaturatedInt(c.text, value);
        EXPECT_EQ(end ? static_cast<int>(end - c.text) : -1, c.consumed);
        EXPECT_EQ(value, end ? c.value : 99);
    }
}

} // namespace
