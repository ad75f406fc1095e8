// The measurement and guide figures drawn on an image through the fake
// map's projection.

#include "fakemapfixture.h"

#include "support/imagecheck.h"

#include "app/overlays/measurefigures.h"

#include <algorithm>

namespace {

using MeasureFiguresTest = FakeMapTest;

TEST_F(MeasureFiguresTest, TheLineHoldsAtMost999Points)
{
    CMeasureLine line;
    for (int i = 0; i < 999; ++i)
        ASSERT_EQ(line.AddPoint(At(i % 300, 10)), i);
    EXPECT_EQ(line.AddPoint(At(1, 1)), 999);
    EXPECT_EQ(line.GetPointCount(), 999);
    EXPECT_TRUE(line.RemoveLastPoint());
    line.RemoveAllPoints();
    EXPECT_FALSE(line.RemoveLastPoint());
}

TEST_F(MeasureFiguresTest, OnlyAShownLineIsDrawnAndOnePointIsOneCircle)
{
    CMeasureLine line;
    line.AddPoint(At(50, 50));
    line.Draw(&m_dc, &m_map);
    EXPECT_EQ(CountOf(m_image, kRed), 0);
    line.SetVisible(1);
    line.Draw(&m_dc, &m_map);
    EXPECT_EQ(BoundsOf(m_image, kRed), QRect(46, 46, 7, 7)) << SavedAs(m_image, "measure-one-point");
}

// An area whose last point lies 9 pixels from the first is drawn closed;
// at 10 pixels it stays open. The stored point does not move.
TEST_F(MeasureFiguresTest, AnAreaClosesOnTheScreenWithinTenPixels)
{
    struct Case {
        int offset;
        bool closed;
    };
    for (const Case c : {Case{9, true}, Case{10, false}}) {
        m_image.fill(kWhite);
        CMeasureLine line;
        line.SetMode(2);
        line.SetVisible(1);
        line.AddPoint(At(100, 100));
        line.AddPoint(At(200, 100));
        line.AddPoint(At(200, 200));
        const CLatLong last = At(100 + c.offset, 100 + c.offset);
        line.AddPoint(last);
        line.Draw(&m_dc, &m_map);
        // On the segment that closes the shape at the first point.
        EXPECT_EQ(m_image.pixel(105, 105) == kRed, c.closed) << c.offset << SavedAs(m_image, "measure-area");
        EXPECT_EQ(line.GetPoint(3).latitude, last.latitude);
    }
}

TEST_F(MeasureFiguresTest, LinesTurnDottedAndThinAboveScale26000000)
{
    struct Case {
        const char* scale;
        int thickness;
        bool gaps;
    };
    for (const Case c : {Case{"LayerScale=26000000", 2, false}, Case{"LayerScale=26000001", 1, true}}) {
        m_image.fill(kWhite);
        FakeScript(m_map, c.scale);
        CMeasureLine line;
        line.SetVisible(1);
        line.AddPoint(At(20, 100));
        line.AddPoint(At(220, 100));
        line.Draw(&m_dc, &m_map);
        int thickness = 0, gaps = 0;
        for (int x = 40; x < 200; ++x) {
            int column = 0;
            for (int y = 95; y <= 105; ++y)
                column += m_image.pixel(x, y) == kRed;
            thickness = std::max(thickness, column);
            gaps += column == 0;
        }
        EXPECT_EQ(thickness, c.thickness) << c.scale << SavedAs(m_image, "measure-scale");
        EXPECT_EQ(gaps > 0, c.gaps) << c.scale;
    }
}

TEST_F(MeasureFiguresTest, TheArrowLosesItsEndPointFirstAndPointsFromStartToEnd)
{
    CMeasureArrow arrow;
    EXPECT_FALSE(arrow.IsSet());
    arrow.SetStartPoint(At(100, 150));
    arrow.SetEndPoint(At(300, 150));
    arrow.SetVisible(1);
    arrow.Draw(&m_dc, &m_map);
    // The heads lie between the points, their tips toward the end point:
    // at the start the tip is 28 pixels on, at the end 8 pixels short.
    EXPECT_EQ(m_image.pixel(127, 150), kRed);
    EXPECT_EQ(m_image.pixel(108, 156), kRed);
    EXPECT_EQ(m_image.pixel(273, 156), kRed);
    EXPECT_NE(m_image.pixel(292, 156), kRed) << SavedAs(m_image, "measure-arrow");

    EXPECT_TRUE(arrow.RemoveLastPoint());
    EXPECT_TRUE(arrow.IsSet());
    EXPECT_FALSE(arrow.RemoveLastPoint());
    EXPECT_FALSE(arrow.IsSet());
}

TEST_F(MeasureFiguresTest, AGuideLineRemovesItselfWhereItWasWhenTheMapMoved)
{
    CRulerGuideLine guide;
    guide.SetVisible(1);
    guide.SetPoints(CPoint(50, 0), CPoint(50, 300));
    guide.Draw(&m_dc, &m_map);
    EXPECT_EQ(m_image.pixel(50, 150), 0xFF000000u);
    m_map.ValidateRect(nullptr);
    guide.Draw(&m_dc, &m_map);
    CRect update;
    EXPECT_FALSE(m_map.GetUpdateRect(&update, FALSE));
    // The map scrolls 20 pixels east: where the line was is invalidated.
    FakeScript(m_map, "Projection=129600000 500402000 100");
    guide.Draw(&m_dc, &m_map);
    ASSERT_TRUE(m_map.GetUpdateRect(&update, FALSE));
    EXPECT_EQ(update, CRect(29, 0, 31, 300));
}

TEST_F(MeasureFiguresTest, TheTargetMarkIsACircleWithACross)
{
    CTargetMark target;
    target.m_position = At(200, 100);
    target.Draw(&m_dc, &m_map);
    EXPECT_EQ(CountOf(m_image, kRed), 0);
    target.m_bVisible = 1;
    target.Draw(&m_dc, &m_map);
    EXPECT_EQ(BoundsOf(m_image, kRed), QRect(185, 85, 30, 30)) << SavedAs(m_image, "target");
    EXPECT_EQ(m_image.pixel(200, 100), kRed);
    EXPECT_EQ(m_image.pixel(195, 95), kWhite);
}

} // namespace
