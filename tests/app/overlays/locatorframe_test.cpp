// The location map's frames over the fake map: where they are drawn,
// inverted drawing that a second drawing removes, and the hit test that
// takes the border in.

#include "fakemapfixture.h"

#include "support/imagecheck.h"

#include "app/overlays/locatorframe.h"

namespace {

class LocatorFrameTest : public FakeMapTest {
protected:
    void SetUp() override
    {
        FakeMapTest::SetUp();
        // Every pixel differs from its neighbours, so a pixel inverted
        // once too often shows.
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                m_image.setPixel(x, y, qRgb((3 * x) % 256, (5 * y) % 256, (x + y) % 256));
        m_before = m_image;
    }
    QImage m_before;
};

TEST_F(LocatorFrameTest, AFrameIsCentredOnItsPositionAndDrawnInItsColour)
{
    CLocatorFrame frame(&m_map, At(200, 150), CSize(60, 40), 1);
    frame.Draw(&m_dc);
    EXPECT_EQ(m_image.pixel(200, 130), kRed) << SavedAs(m_image, "locator-frame");
    EXPECT_EQ(m_image.pixel(170, 150), kRed);
    EXPECT_EQ(m_image.pixel(200, 150), m_before.pixel(200, 150)) << "hollow";
    frame.Set(&m_map, At(100, 100), CSize(10, 10), 0);
    m_image = m_before;
    frame.Draw(&m_dc);
    EXPECT_EQ(m_image, m_before) << "hidden";
}

TEST_F(LocatorFrameTest, DrawingAnInvertedFrameTwiceRestoresEveryPixel)
{
    CLocatorFrame frame(&m_map, At(200, 150), CSize(60, 40), 1);
    frame.SetInvert(1);
    frame.Draw(&m_dc);
    EXPECT_NE(m_image, m_before);
    frame.Draw(&m_dc);
    EXPECT_EQ(m_image, m_before) << SavedAs(m_image, "locator-twice");

    // A drag frame: the first drawing shows it at the centre; the next,
    // after the end point moved, removes that one and shows one there.
    CLocatorDragFrame drag(&m_map, At(100, 100), CSize(40, 40), 1, At(100, 100));
    drag.Draw(&m_dc);
    EXPECT_NE(m_image.pixel(100, 80), m_before.pixel(100, 80));
    drag.SetEndPoint(At(250, 200));
    drag.Draw(&m_dc);
    EXPECT_EQ(m_image.pixel(100, 80), m_before.pixel(100, 80));
    EXPECT_NE(m_image.pixel(250, 180), m_before.pixel(250, 180));
    // Each drawing after the first toggles both.
    drag.Draw(&m_dc);
    EXPECT_NE(m_image.pixel(100, 80), m_before.pixel(100, 80));
    EXPECT_EQ(m_image.pixel(250, 180), m_before.pixel(250, 180)) << SavedAs(m_image, "locator-drag");
}

TEST_F(LocatorFrameTest, TheHitTestTakesTheBorderIn)
{
    CLocatorFrame frame(&m_map, At(200, 150), CSize(60, 40), 1);
    struct Case {
        double x, y;
        BOOL hit;
    };
    const Case cases[] = {{200, 150, TRUE}, {170, 130, TRUE}, {230, 170, TRUE},  {169, 150, FALSE},
                          {231, 150, FALSE}, {200, 129, FALSE}, {200, 171, FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(frame.HitTest(At(c.x, c.y)), c.hit) << c.x << "," << c.y;

    CLocatorFrame point(&m_map, At(50, 50), CSize(0, 0), 1);
    EXPECT_TRUE(point.HitTest(At(50, 50)));
    EXPECT_FALSE(point.HitTest(At(51, 50)));
}

TEST_F(LocatorFrameTest, TheCornerFormAndMovingTheCentre)
{
    CLocatorFrame frame;
    frame.Set(&m_map, At(100, 80), At(160, 120), 1);
    EXPECT_EQ(frame.GetSize(), CSize(60, 40));
    EXPECT_NEAR(frame.GetCenter().latitude, At(130, 100).latitude, 1e-9);
    EXPECT_NEAR(frame.GetCenter().longitude, At(130, 100).longitude, 1e-9);
    EXPECT_EQ(frame.MoveCenterTo(At(300, 300)), 0);
    EXPECT_NEAR(frame.GetCenter().latitude, At(130, 100).latitude, 1e-9);
    EXPECT_EQ(frame.MoveCenterTo(At(100, 80)), 1);
    EXPECT_NEAR(frame.GetCenter().longitude, At(100, 80).longitude, 1e-9);
    EXPECT_EQ(frame.GetSize(), CSize(60, 40));
}

} // namespace
