// The scroller on a real window with its own scroll bars: which bars a
// sheet needs, where the origin may go, the scroll messages, the boxes and
// the picture moving with the sheet. 4 pixels make one sheet millimetre;
// the window is 200 x 100 pixels before any bar shows.

#include "control98/mapscroller.h"

#include "platform/win/sysmetrics.h"
#include "platform/win/wnd.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

using control98::CMapScroller;

constexpr int kPixelsPerMillimetre = 4;
// Bar positions run from 0 to this value whatever the sheet's size, so the scroller scales between
// them and sheet millimetres.
constexpr int kMaxPos = 32767;

// The map view as far as scrolling goes: the scroller hears of the
// window's size and scroll bars.
class CMapWnd : public CWnd {
public:
    // Null while the window is created and destroyed; the handlers test it because messages can
    // arrive at those times too.
    CMapScroller* m_pScroller = nullptr;

protected:
    // A bar that comes or goes changes the client area, so sizes can arrive here while the
    // scroller is still at work on a new extent.
    void OnSize(UINT nType, int cx, int cy) override
    {
        if (m_pScroller)
            m_pScroller->OnSize(nType, cx, cy);
    }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) override
    {
        if (m_pScroller)
            m_pScroller->OnHScroll(nSBCode, nPos);
    }
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) override
    {
        if (m_pScroller)
            m_pScroller->OnVScroll(nSBCode, nPos);
    }
};

class MapScrollerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "map", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0));
        m_scroller = std::make_unique<CMapScroller>(&m_window, 1000.0, kPixelsPerMillimetre, 1.0, nullptr, nullptr);
        m_window.m_pScroller = m_scroller.get();
        CRect client;
        m_window.GetClientRect(&client);
        // The window was created before it had a scroller, so the first size has to be handed over
        // here.
        m_scroller->OnSize(0, client.Width(), client.Height());
    }
    void TearDown() override
    {
        // Detached first, so that messages sent while the window is destroyed don't reach a
        // deleted scroller. The scroller goes before the window because it holds the window's
        // address.
        m_window.m_pScroller = nullptr;
        m_scroller.reset();
        m_window.DestroyWindow();
    }

    void SetExtent(double width, double height) { m_scroller->SetExtent(CDblRect({0.0, 0.0}, {width, height})); }
    // Returns a reference into the mapper, which changes as the map moves. Copy it to compare a
    // position before and after a move.
    const CDblPoint& Origin() const { return m_scroller->GetMapCoord()->GetPlaneOrigin(); }
    CDblRect Scrollable() const
    {
        CDblRect rect;
        m_scroller->GetScrollableArea(rect);
        return rect;
    }
    // With several bits in the mask this is true as soon as one of the bars shows.
    bool Shows(DWORD bar) const { return (m_window.GetStyle() & bar) != 0; }

    CMapWnd m_window;
    std::unique_ptr<CMapScroller> m_scroller;
};

TEST_F(MapScrollerTest, BarsShowWhereTheSheetIsLargerThanTheWindow)
{
    struct Case {
        double width, height;  // millimetres; the window is 50 x 25
        bool horizontal, vertical;
    };
    // 200 x 100 pixels at 4 to the millimetre are 50 x 25. A sheet 49 wide fits until the vertical
    // bar takes more than the 1 mm to spare. The cases run on one scroller, so bars must also
    // disappear again from one case to the next.
    const Case cases[] = {
        {20.0, 10.0, false, false},
        {500.0, 10.0, true, false},
        {20.0, 400.0, false, true},
        {500.0, 400.0, true, true},
        {49.0, 400.0, true, true},  // the vertical bar leaves too little width
        {49.0, 10.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SetExtent(c.width, c.height);
        EXPECT_EQ(Shows(WS_HSCROLL), c.horizontal);
        EXPECT_EQ(Shows(WS_VSCROLL), c.vertical);
        // -1 is no valid limit, so a range that was never filled in fails the checks.
        int low = -1;
        int high = -1;
        if (c.horizontal) {
            m_window.GetScrollRange(SB_HORZ, &low, &high);
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, kMaxPos);
        }
        // The mapper shows the client area the bars leave.
        CRect client;
        m_window.GetClientRect(&client);
        const RECT& shown = m_scroller->GetMapCoord()->GetRect();
        EXPECT_EQ(shown.right, client.Width());
        EXPECT_EQ(shown.bottom, client.Height());
    }

    // Without scroll bars in the view none shows, however large the sheet.
    EXPECT_TRUE(m_scroller->SetBarsEnabled(FALSE));
    // The last case needed no bars, so a large extent is set again; otherwise the check would pass
    // for the wrong reason.
    SetExtent(500.0, 400.0);
    EXPECT_FALSE(Shows(WS_HSCROLL | WS_VSCROLL));
}

TEST_F(MapScrollerTest, ASheetSmallerThanTheWindowStaysCentredWhateverArrives)
{
    SetExtent(20.0, 10.0);
    // The origin is the point in the middle of the window, here half of 20 x 10.
    EXPECT_EQ(Origin().x, 10.0);
    EXPECT_EQ(Origin().y, 5.0);
    EXPECT_EQ(m_scroller->CenterToThumb(0, 3.0), 0) << "no width to scroll: the start";
    EXPECT_EQ(m_scroller->CenterToThumb(1, 3.0), kMaxPos) << "the vertical bar starts at its bottom";

    // The horizontal names have the same values as the vertical ones (SB_LINELEFT is SB_LINEUP,
    // SB_LEFT is SB_TOP), so one list serves both bars.
    const UINT codes[] = {SB_LINELEFT, SB_LINERIGHT, SB_PAGELEFT, SB_PAGERIGHT, SB_THUMBPOSITION, SB_LEFT, SB_RIGHT};
    for (UINT code : codes) {
        SCOPED_TRACE(code);
        m_scroller->OnHScroll(code, 30000);
        m_scroller->OnVScroll(code, 30000);
        EXPECT_EQ(Origin().x, 10.0);
        EXPECT_EQ(Origin().y, 5.0);
    }
    // FALSE means that the origin, once held in range, is where it was before.
    EXPECT_FALSE(m_scroller->ScrollMapWindow(CDblPoint(0.0, 0.0), TRUE, TRUE));
}

TEST_F(MapScrollerTest, LinePageAndEdgeCodesMoveTheOriginWithinTheScrollableRectangle)
{
    SetExtent(500.0, 400.0);
    // These are limits for the window's middle, not for its edges, so they lie inside the extent:
    // half a window must still fit beyond them.
    const CDblRect scrollable = Scrollable();
    EXPECT_GT(scrollable.left, 0.0);
    EXPECT_LT(scrollable.right, 500.0);

    struct Step {
        bool horizontal;
        UINT code;
        double dx, dy;
    };
    // A line is 5 mm and a page 25 mm. Each step is undone by a later one, x going 250, 255, 280,
    // 275, 250, so no step comes near a limit and is cut short.
    const Step steps[] = {
        {true, SB_LINERIGHT, 5.0, 0.0},
        {true, SB_PAGERIGHT, 25.0, 0.0},
        {true, SB_LINELEFT, -5.0, 0.0},
        {true, SB_PAGELEFT, -25.0, 0.0},
        {false, SB_LINEUP, 0.0, 5.0},  // up the sheet
        {false, SB_PAGEUP, 0.0, 25.0},
        {false, SB_LINEDOWN, 0.0, -5.0},
        {false, SB_PAGEDOWN, 0.0, -25.0},
    };
    m_scroller->ScrollMapWindow(CDblPoint(250.0, 200.0), TRUE, TRUE);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        // A copy, since Origin() itself changes with the scroll below.
        const CDblPoint before = Origin();
        if (s.horizontal)
            m_scroller->OnHScroll(s.code, 0);
        else
            m_scroller->OnVScroll(s.code, 0);
        EXPECT_DOUBLE_EQ(Origin().x, before.x + s.dx);
        EXPECT_DOUBLE_EQ(Origin().y, before.y + s.dy);
    }

    // The extent's edges, held inside the scrollable rectangle, with the
    // boxes at the ends of their bars.
    m_scroller->OnHScroll(SB_LEFT, 0);
    EXPECT_EQ(Origin().x, scrollable.left);
    EXPECT_EQ(m_window.GetScrollPos(SB_HORZ), 0);
    m_scroller->OnHScroll(SB_RIGHT, 0);
    EXPECT_EQ(Origin().x, scrollable.right);
    EXPECT_EQ(m_window.GetScrollPos(SB_HORZ), kMaxPos);
    m_scroller->OnVScroll(SB_TOP, 0);
    // Sheet y grows upwards, so the rectangle's bottom member holds the largest y, while position
    // 0 is the upper end of the bar. The vertical bar therefore runs against y.
    EXPECT_EQ(Origin().y, scrollable.bottom) << "the top of the sheet";
    EXPECT_EQ(m_window.GetScrollPos(SB_VERT), 0);
    m_scroller->OnVScroll(SB_BOTTOM, 0);
    EXPECT_EQ(Origin().y, scrollable.top);
    EXPECT_EQ(m_window.GetScrollPos(SB_VERT), kMaxPos);

    // A step past the edge stops there and changes nothing.
    m_scroller->OnVScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(Origin().y, scrollable.top);
    // -100 is first held to scrollable.top, where the origin already is, so nothing is left to
    // move.
    EXPECT_FALSE(m_scroller->ScrollMapWindow(CDblPoint(Origin().x, -100.0), TRUE, TRUE));
}

TEST_F(MapScrollerTest, TheBoxMovesTheMapOnlyWhenReleasedUnlessTrackingIsLive)
{
    SetExtent(500.0, 400.0);
    const CDblRect scrollable = Scrollable();
    m_scroller->OnHScroll(SB_LEFT, 0);
    m_scroller->OnHScroll(SB_THUMBTRACK, kMaxPos);
    EXPECT_EQ(Origin().x, scrollable.left) << "dragging alone moves nothing";
    m_scroller->OnHScroll(SB_THUMBPOSITION, kMaxPos);
    EXPECT_EQ(Origin().x, scrollable.right);

    EXPECT_FALSE(m_scroller->SetLiveTracking(TRUE));
    // The same message that was ignored above now moves the map at once, without a release.
    m_scroller->OnHScroll(SB_THUMBTRACK, 0);
    EXPECT_EQ(Origin().x, scrollable.left);

    // Halfway, on a whole pixel; the vertical bar runs down the sheet.
    m_scroller->OnHScroll(SB_THUMBPOSITION, kMaxPos / 2);
    const double middle = Origin().x * kPixelsPerMillimetre;
    EXPECT_EQ(middle, static_cast<int>(middle));
    // kMaxPos / 2 is 16383 in whole numbers, a little short of half, and the result is snapped, so
    // one pixel (0.25 mm) of difference is allowed.
    EXPECT_NEAR(Origin().x, (scrollable.left + scrollable.right) / 2, 0.25);
    m_scroller->OnVScroll(SB_THUMBPOSITION, 0);
    EXPECT_EQ(Origin().y, scrollable.bottom);
    EXPECT_EQ(m_scroller->ThumbToCenter(1, kMaxPos), scrollable.top);
}

TEST_F(MapScrollerTest, ScrollingUpTheSheetMovesThePictureDown)
{
    SetExtent(500.0, 400.0);
    m_scroller->ScrollMapWindow(CDblPoint(250.0, 200.0), TRUE, TRUE);
    m_window.UpdateWindow();  // what the window painted is valid from here on
    QImage* picture = m_window.GetBackingImage();
    ASSERT_NE(picture, nullptr);
    picture->fill(Qt::white);
    // A single black pixel on white serves as the marker whose movement is followed.
    picture->setPixel(60, 30, qRgb(0, 0, 0));
    const int box = m_window.GetScrollPos(SB_VERT);

    m_scroller->OnVScroll(SB_LINEUP, 0);  // 5 mm, 20 pixels
    // The image is fetched again after each scroll, so the test doesn't depend on the window
    // keeping the same one.
    picture = m_window.GetBackingImage();
    EXPECT_EQ(picture->pixel(60, 50), qRgb(0, 0, 0));
    // This row now holds what was 20 pixels higher, which was white.
    EXPECT_EQ(picture->pixel(60, 30), qRgb(255, 255, 255));
    EXPECT_LT(m_window.GetScrollPos(SB_VERT), box) << "the box goes up with the view";

    m_scroller->OnHScroll(SB_LINERIGHT, 0);  // the picture goes left
    // 5 mm to the right moves the marker from x = 60 to 40.
    EXPECT_EQ(m_window.GetBackingImage()->pixel(40, 50), qRgb(0, 0, 0));

    // A move that changes nothing leaves the picture.
    m_scroller->OnVScroll(SB_TOP, 0);
    picture = m_window.GetBackingImage();
    // The jump to the top moved the picture, so the marker is set anew. The line up that follows
    // is already at the limit and must leave it in place.
    picture->fill(Qt::white);
    picture->setPixel(60, 30, qRgb(0, 0, 0));
    m_scroller->OnVScroll(SB_LINEUP, 0);
    EXPECT_EQ(m_window.GetBackingImage()->pixel(60, 30), qRgb(0, 0, 0));
}

TEST_F(MapScrollerTest, PositionsSnapToWholePixelsHalvesAwayFromZero)
{
    struct Case {
        double value, snapped;
    };
    // Values are rounded in pixels: 1.13 * 4 = 4.52 becomes 5, or 1.25 mm; 1.12 * 4 = 4.48 becomes
    // 4, or 1.0. Exactly half a pixel, 0.125 * 4 = 0.5, goes to 1, and its negative to -1.
    const Case cases[] = {{1.13, 1.25}, {1.12, 1.0}, {0.125, 0.25}, {-0.125, -0.25}, {-1.13, -1.25}, {0.0, 0.0}};
    for (const Case& c : cases)
        EXPECT_EQ(m_scroller->SnapToPixel(c.value), c.snapped) << c.value;
    CDblRect rect;
    // The x values are given in reverse, yet the result has the smaller one on the left. Each side
    // is snapped by itself, and 2.0 is already a whole 8 pixels.
    m_scroller->SnapRect(&rect, CDblRect({1.13, 0.125}, {-1.13, 2.0}));
    EXPECT_EQ(rect.left, -1.25);
    EXPECT_EQ(rect.top, 0.25);
    EXPECT_EQ(rect.right, 1.25);
    EXPECT_EQ(rect.bottom, 2.0);
}

} // namespace
