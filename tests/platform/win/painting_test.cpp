/*
 * Checks how a window's invalid area, its backing image and the widget on the screen follow one
 * another. The tests start from a 100 by 80 popup that has been painted blue once and whose record
 * of paints is then emptied, so a later entry stems from the test. They change the image by a
 * paint, a painter on the image, a scroll or a device context, then read pixels from the image or
 * from a grab of the widget. Invalidating only marks an area; the tests call UpdateWindow to have
 * it painted.
 */
#include "support/winsupport.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/rgn.h"
#include "platform/win/recttracker.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QRegion>

#include <gtest/gtest.h>

namespace {

// A window that paints what is invalid in one colour and notes each paint.
class CPaintWnd : public CWnd {
public:
    QColor m_color = Qt::blue;
    std::vector<CRect> m_paints;

protected:
    void OnPaint() override
    {
        PAINTSTRUCT ps;
        BeginPaint(&ps);
        const CRect area(ps.rcPaint);
        QPainter painter(GetBackingImage());
        // rcPaint is only the bounding rectangle of what is invalid. The clip keeps the fill
        // inside the exact region; without it the scroll and triangle tests would see pixels
        // between the region and its bounds overwritten.
        painter.setClipRegion(GetPaintRegion());
        painter.fillRect(area.left, area.top, area.Width(), area.Height(), m_color);
        m_paints.push_back(area);
        EndPaint(&ps);
    }
};

class PaintingTest : public ::testing::Test {
protected:
    // The first UpdateWindow gives every test a blue image and an empty invalid area. The record
    // is cleared after it, since that paint would otherwise count in the tests that expect one
    // paint or none.
    void SetUp() override
    {
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "paint", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, 0, 0));
        m_window.UpdateWindow();
        m_window.m_paints.clear();
    }
    void TearDown() override { m_window.DestroyWindow(); }

    // What the screen shows: the widget as Qt paints it.
    QColor Screen(int x, int y) const { return m_window.GetWidget()->grab().toImage().pixelColor(x, y); }
    QColor Backing(int x, int y) { return m_window.GetBackingImage()->pixelColor(x, y); }

    CPaintWnd m_window;
};

TEST_F(PaintingTest, OnlyTheInvalidPartIsPaintedAndTheScreenCopiesTheImage)
{
    EXPECT_EQ(Screen(50, 50), QColor(Qt::blue)) << "the first paint covers the whole window";
    m_window.m_color = Qt::green;
    // Right and bottom are exclusive: the part covers x 10 to 19 and y 10 to 29, so (15, 15) turns
    // green and (50, 50) keeps its blue.
    const CRect part(10, 10, 20, 30);
    m_window.InvalidateRect(&part, FALSE);
    CRect pending;
    EXPECT_TRUE(m_window.GetUpdateRect(&pending));
    EXPECT_EQ(pending, part);
    m_window.UpdateWindow();
    ASSERT_EQ(m_window.m_paints.size(), 1u);
    EXPECT_EQ(m_window.m_paints.front(), part);
    EXPECT_FALSE(m_window.GetUpdateRect(nullptr)) << "nothing is left to paint";
    EXPECT_EQ(Screen(15, 15), QColor(Qt::green));
    EXPECT_EQ(Screen(50, 50), QColor(Qt::blue));

    // Showing the window again copies the image; it does not paint again.
    m_window.GetWidget()->repaint();
    EXPECT_EQ(m_window.m_paints.size(), 1u);
}

TEST_F(PaintingTest, DrawingOutsideAPaintReachesTheImageAndTheScreen)
{
    {
        QPainter painter(m_window.GetBackingImage());
        painter.fillRect(30, 30, 10, 10, Qt::red);
    }
    const CRect drawn(30, 30, 40, 40);
    m_window.FlushBackingImage(&drawn);
    EXPECT_EQ(Backing(35, 35), QColor(Qt::red));
    EXPECT_EQ(Screen(35, 35), QColor(Qt::red));
    EXPECT_TRUE(m_window.m_paints.empty()) << "no paint handler ran";
}

TEST_F(PaintingTest, ScrollingMovesThePictureAndInvalidatesWhatItUncovers)
{
    {
        QPainter painter(m_window.GetBackingImage());
        painter.fillRect(30, 30, 10, 10, Qt::red);
    }
    m_window.ScrollWindow(5, 10);
    // The square at 30 to 39 both ways moves to x 35 to 44 and y 40 to 49. The point (31, 31) now
    // shows what was at (26, 21), which is blue.
    EXPECT_EQ(Backing(36, 41), QColor(Qt::red));
    EXPECT_EQ(Backing(31, 31), QColor(Qt::blue));
    CRect pending;
    ASSERT_TRUE(m_window.GetUpdateRect(&pending));
    EXPECT_EQ(pending, CRect(0, 0, 100, 80)) << "a strip at the top and one at the left";
    m_window.m_color = Qt::yellow;
    m_window.UpdateWindow();
    EXPECT_EQ(Backing(2, 50), QColor(Qt::yellow));
    EXPECT_EQ(Backing(50, 5), QColor(Qt::yellow));
    EXPECT_EQ(Backing(36, 41), QColor(Qt::red)) << "the moved picture is not painted again";
}

TEST_F(PaintingTest, AResizedWindowIsPaintedWholeAndAHiddenOneNotAtAll)
{
    m_window.MoveWindow(0, 0, 60, 40);
    CRect client;
    m_window.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 60, 40));
    EXPECT_EQ(m_window.GetBackingImage()->size(), QSize(60, 40));
    m_window.UpdateWindow();
    ASSERT_FALSE(m_window.m_paints.empty());
    // Only the last paint is compared, so the test holds however many paints the resize led to.
    EXPECT_EQ(m_window.m_paints.back(), client);

    m_window.ShowWindow(SW_HIDE);
    m_window.m_paints.clear();
    m_window.Invalidate();
    m_window.UpdateWindow();
    EXPECT_TRUE(m_window.m_paints.empty());
}

TEST_F(PaintingTest, AnInvalidRegionIsPaintedWithinItsBounds)
{
    m_window.m_color = Qt::green;
    const POINT triangle[] = {{10, 10}, {40, 10}, {10, 40}};
    CRgn region;
    region.CreatePolygonRgn(triangle, 3, ALTERNATE);
    m_window.InvalidateRgn(&region, FALSE);
    CRect pending;
    EXPECT_TRUE(m_window.GetUpdateRect(&pending));
    EXPECT_EQ(pending, CRect(10, 10, 40, 40));
    m_window.UpdateWindow();
    // The slanted edge runs along x + y = 50: (12, 12) adds up to 24 and lies inside, (38, 38) to
    // 76 and lies outside.
    EXPECT_EQ(Backing(12, 12), QColor(Qt::green));
    EXPECT_EQ(Backing(38, 38), QColor(Qt::blue)) << "outside the triangle, inside its bounds";
}

TEST_F(PaintingTest, AWindowsContextDrawsOnItsImageOutsideAPaint)
{
    CDC* dc = m_window.GetDC();
    ASSERT_NE(dc, nullptr);
    const CRect frame(20, 20, 50, 40);
    CRectTracker tracker(&frame, CRectTracker::solidLine | CRectTracker::hatchedBorder);
    tracker.Draw(dc);
    EXPECT_EQ(m_window.ReleaseDC(dc), 1);
    EXPECT_EQ(Backing(30, 20), QColor(Qt::black)) << "the solid line on the rectangle";
    EXPECT_EQ(Backing(30, 25), QColor(Qt::blue)) << "inside is untouched";
    // Row 17 lies in the band above the frame's top at 20. Of its 30 pixels some but not all must
    // be black, which pins down a hatch without fixing its pattern.
    int hatched = 0;
    for (int x = 20; x < 50; ++x)
        hatched += Backing(x, 17) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(hatched, 0) << "the band outside has hatch lines";
    EXPECT_LT(hatched, 30) << "and gaps between them";
    EXPECT_EQ(Backing(30, 14), QColor(Qt::blue)) << "the band is 4 pixels wide";
    EXPECT_TRUE(m_window.m_paints.empty());
}

} // namespace
