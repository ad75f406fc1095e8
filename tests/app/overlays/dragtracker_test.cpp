#include "support/imagecheck.h"
#include "support/winsupport.h"

#include "app/overlays/dragtracker.h"
#include "platform/gdi/dc.h"
#include "platform/win/windowdc.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kPenColor = 0xFF0000;  // blue
constexpr QRgb kPenPixel = 0xFF0000FF;

// A window of 100 x 80 that holds the capture, and a map of the same size
// drawn on in its place: every pixel differs from its neighbours and from
// the pen, so that a band left behind or removed twice shows.
class DragTrackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "map", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, 0, 0));
        for (int y = 0; y < m_map.height(); ++y)
            for (int x = 0; x < m_map.width(); ++x)
                m_map.setPixel(x, y, qRgb(2 * x, 3 * y, 100 + (x + y) % 7));
        m_before = m_map;
        m_tracker.Reset();
    }
    void TearDown() override
    {
        m_window.DestroyWindow();
        wintest::FlushDeletes();
    }

    bool Captured() const { return CWnd::GetCapture() == &m_window; }
    // Compared as a whole: one pixel left inverted is a fault.
    bool MapAsBefore() const { return m_map == m_before; }

    CWnd m_window;
    QImage m_map{100, 80, QImage::Format_RGB32};
    QImage m_before;
    CDC m_dc{&m_map};
    CDragTracker m_tracker{2, kPenColor, CRect()};
};

TEST_F(DragTrackerTest, APressAndReleaseWithoutMoveGivesNoRectangleAndDrawsNothing)
{
    struct Case {
        const char* name;
        CPoint start;
        BOOL emptyAfterBegin;
    };
    const Case cases[] = {
        {"inside", {50, 60}, FALSE},
        {"at the origin, where the band counts as empty", {0, 0}, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tracker.Reset();
        ASSERT_TRUE(m_tracker.Begin(&m_dc, c.start, &m_window));
        EXPECT_TRUE(Captured());
        EXPECT_EQ(m_tracker.IsEmpty(), c.emptyAfterBegin);
        m_tracker.Finish(&m_dc);
        EXPECT_FALSE(Captured()) << "the capture goes also when no band was made";
        EXPECT_TRUE(MapAsBefore()) << SavedAs(m_map, "drag-press-release");
        CRect rect(1, 2, 3, 4);
        EXPECT_FALSE(m_tracker.End(&rect));
        EXPECT_TRUE(m_tracker.IsEmpty());
        EXPECT_FALSE(m_tracker.IsTracking(0));
    }
}

TEST_F(DragTrackerTest, ADragUpAndLeftIsKeptInThePenColourAndEndsNormalisedAndGrownByThePen)
{
    EXPECT_TRUE(m_tracker.IsTracking(0)) << "armed";
    EXPECT_FALSE(m_tracker.IsTracking(1)) << "not yet dragging";
    ASSERT_TRUE(m_tracker.Begin(&m_dc, CPoint(50, 60), &m_window));
    EXPECT_TRUE(m_tracker.IsTracking(1));
    m_tracker.Track(&m_dc, CPoint(30, 40));
    m_tracker.Track(&m_dc, CPoint(10, 20));
    EXPECT_TRUE(Captured()) << "held for the whole drag";
    EXPECT_NE(m_map.pixel(30, 20), m_before.pixel(30, 20)) << "the band shows while dragging";
    EXPECT_EQ(CountOf(m_map, kPenPixel), 0) << "inverted, not in the pen colour";

    m_tracker.Finish(&m_dc);
    EXPECT_FALSE(Captured());
    EXPECT_FALSE(m_tracker.IsTracking(0));
    EXPECT_FALSE(m_tracker.IsEmpty()) << "the rectangle is kept until End";
    const QRect band = BoundsOf(m_map, kPenPixel);
    EXPECT_TRUE(QRect(8, 18, 44, 44).contains(band)) << SavedAs(m_map, "drag-finished");
    for (const QPoint onBand : {QPoint(30, 20), QPoint(30, 60), QPoint(10, 40), QPoint(50, 40)})
        EXPECT_EQ(m_map.pixel(onBand), kPenPixel) << onBand.x() << "," << onBand.y();
    for (const QPoint off : {QPoint(30, 40), QPoint(35, 25), QPoint(70, 70)})
        EXPECT_EQ(m_map.pixel(off), m_before.pixel(off)) << "nothing else changes at " << off.x() << "," << off.y();

    // A repaint of the map wipes the band; Draw puts the same band back.
    const QImage finished = m_map;
    m_map = m_before;
    m_tracker.Draw(&m_dc);
    EXPECT_TRUE(m_map == finished) << SavedAs(m_map, "drag-redrawn");

    // The capture another window took meanwhile is not the tracker's to let go.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0));
    other.SetCapture();
    CRect rect;
    EXPECT_TRUE(m_tracker.End(&rect));
    EXPECT_EQ(rect, CRect(8, 18, 52, 62));
    EXPECT_EQ(CWnd::GetCapture(), &other);
    EXPECT_TRUE(m_tracker.IsEmpty());
    EXPECT_FALSE(m_tracker.End(&rect)) << "taken once";
    other.DestroyWindow();
}

TEST_F(DragTrackerTest, ACornerOutsideTheWindowIsHeldOnePixelInside)
{
    struct Case {
        CPoint mouse;
        CRect ended;  // the band from (50, 40), normalised and grown by 2
    };
    const Case cases[] = {
        {{120, 90}, {48, 38, 101, 81}},   // beyond right and bottom: 99, 79
        {{-5, -7}, {-1, -1, 52, 42}},     // negative: 1, 1
        {{30, 200}, {28, 38, 52, 81}},    // only y beyond: 30, 79
        {{-1, 20}, {-1, 18, 52, 42}},     // only x negative: 1, 20
        {{100, 80}, {48, 38, 102, 82}},   // on the far edges: kept
        {{0, 0}, {-2, -2, 52, 42}},       // the origin is inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouse.x << "," << c.mouse.y);
        m_tracker.Reset();
        ASSERT_TRUE(m_tracker.Begin(&m_dc, CPoint(50, 40), &m_window));
        m_tracker.Track(&m_dc, c.mouse);
        m_tracker.Finish(&m_dc);
        CRect rect;
        ASSERT_TRUE(m_tracker.End(&rect));
        EXPECT_EQ(rect, c.ended);
        m_map = m_before;
    }
}

TEST_F(DragTrackerTest, EachMoveRemovesTheBandBeforeAndCancelRemovesTheLast)
{
    ASSERT_TRUE(m_tracker.Begin(&m_dc, CPoint(50, 40), &m_window));
    // The origin as a corner is drawn like any other and removed with the next move.
    for (const CPoint mouse : {CPoint(20, 20), CPoint(0, 0), CPoint(30, 10), CPoint(150, 70), CPoint(50, 40)})
        m_tracker.Track(&m_dc, mouse);
    m_tracker.Track(&m_dc, CPoint(70, 65));
    EXPECT_FALSE(MapAsBefore());

    m_tracker.Cancel(&m_dc);
    EXPECT_TRUE(MapAsBefore()) << SavedAs(m_map, "drag-cancel");
    EXPECT_FALSE(Captured());
    EXPECT_FALSE(m_tracker.IsTracking(0)) << "disarmed";
    m_tracker.Track(&m_dc, CPoint(10, 10));
    EXPECT_TRUE(MapAsBefore()) << "a cancelled drag no longer follows the mouse";

    // Cancelling when no drag shows a band draws nothing.
    m_tracker.Reset();
    m_tracker.Cancel(&m_dc);
    EXPECT_TRUE(MapAsBefore());
}

TEST_F(DragTrackerTest, ASecondPressDuringADragDropsItAndStaysArmed)
{
    ASSERT_TRUE(m_tracker.Begin(&m_dc, CPoint(50, 40), &m_window));
    m_tracker.Track(&m_dc, CPoint(20, 10));
    EXPECT_FALSE(m_tracker.Begin(&m_dc, CPoint(60, 60), &m_window)) << "cannot start";
    EXPECT_TRUE(MapAsBefore()) << "the band is removed";
    EXPECT_FALSE(Captured());
    EXPECT_TRUE(m_tracker.IsEmpty());
    EXPECT_TRUE(m_tracker.IsTracking(0));
    EXPECT_FALSE(m_tracker.IsTracking(1));

    // The release of the dropped drag leaves nothing behind.
    m_tracker.Finish(&m_dc);
    EXPECT_TRUE(MapAsBefore()) << SavedAs(m_map, "drag-second-press");
    EXPECT_FALSE(Captured());
    CRect rect;
    EXPECT_FALSE(m_tracker.End(&rect));

    m_tracker.Reset();
    EXPECT_TRUE(m_tracker.Begin(&m_dc, CPoint(60, 60), &m_window)) << "the next press starts again";
    m_tracker.Cancel(&m_dc);
}

TEST_F(DragTrackerTest, DrawsOnTheWindowsOwnContext)
{
    m_window.UpdateWindow();
    const QImage painted = *m_window.GetBackingImage();
    CDC* dc = m_window.GetDC();
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(m_tracker.Begin(dc, CPoint(10, 10), &m_window));
    m_tracker.Track(dc, CPoint(60, 50));
    EXPECT_FALSE(*m_window.GetBackingImage() == painted);
    m_tracker.Finish(dc);
    EXPECT_EQ(m_window.GetBackingImage()->pixel(30, 10), kPenPixel);
    m_tracker.Cancel(dc);  // nothing inverted left to remove
    EXPECT_EQ(m_window.GetBackingImage()->pixel(30, 10), kPenPixel);
    m_window.ReleaseDC(dc);
}

} // namespace
