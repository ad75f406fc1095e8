/*
 * Checks MulDiv against a table of signs, halves, limits and failures.
 */
#include "platform/core/muldiv.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsToTheNearestWithHalvesAwayFromZero)
{
    struct Case { int number; int numerator; int denominator; int expect; };
    // 10 * -96 / 72 is -13.33 and gives -13, while 3 * 1 / -2 is -1.5 and gives -2. Failure is
    // reported as -1, which is also the proper result of -1 * 1 / 2, so a caller can't tell them
    // apart by value.
    const Case cases[] = {
        {9, 96, 72, 12},
        {10, -96, 72, -13},       // -13.33
        {11, -96, 72, -15},       // -14.67
        {1, 1, 2, 1},             // 0.5 away from zero
        {-1, 1, 2, -1},
        {1, -1, -2, 1},
        {3, 1, -2, -2},           // -1.5
        {0, 5, 7, 0},
        {1, 1, 0, -1},            // no denominator
        {0x7FFFFFFF, 2, 1, -1},   // too large
        {-0x7FFFFFFF - 1, 1, 1, -0x7FFFFFFF - 1},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},  // the product needs 64 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expect)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

} // namespace
