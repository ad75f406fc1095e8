/*
 * Checks CRect's size, hit test, intersection, union and normalizing, and the byte order of
 * colours.
 */
#include "platform/core/rect.h"

#include <gtest/gtest.h>

namespace {

TEST(Rect, EdgesAndSetOperations)
{
    CRect r(10, 20, 30, 50);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 30);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 20))) << "the right edge is outside";

    CRect both;
    EXPECT_TRUE(both.IntersectRect(r, CRect(25, 0, 100, 25)));
    EXPECT_EQ(both, CRect(25, 20, 30, 25));
    // The left edge at 30 only touches r's right edge, which is outside r, so nothing is shared
    // and the result is cleared.
    EXPECT_FALSE(both.IntersectRect(r, CRect(30, 0, 40, 100)));
    EXPECT_TRUE(both.IsRectNull());

    CRect all;
    all.UnionRect(r, CRect());
    EXPECT_EQ(all, r) << "an empty rectangle adds nothing";
    all.UnionRect(r, CRect(0, 0, 1, 1));
    EXPECT_EQ(all, CRect(0, 0, 30, 50));

    CRect reversed(5, 6, 1, 2);
    reversed.NormalizeRect();
    EXPECT_EQ(reversed, CRect(1, 2, 5, 6));
}

TEST(Rect, ColourParts)
{
    EXPECT_EQ(RGB(255, 0, 0), 255u);
    // Red is the lowest byte and blue the third, so the value reads as 0xBBGGRR.
    EXPECT_EQ(RGB(0, 0, 255), 0xFF0000u);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
}

} // namespace
