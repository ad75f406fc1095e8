// The second-edition scroller: its arithmetic without a window (scrollable
// area, clamping, snapping, box positions, the SB_ codes with the vertical
// axis inverted) and its bars on a real window. 4 window pixels make one
// sheet unit; a window of 200 x 100 pixels shows 50 x 25 units.

#include "control/engine/mapscroller.h"

#include "platform/win/sysmetrics.h"
#include "platform/win/wnd.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using vstrnct2::CMapScroller;

// One pixel is a quarter of a sheet unit, so the centres expected below are multiples of 0.25.
constexpr int kResolution = 4;
// The highest position of a scroll box, the largest signed 16-bit value; the lowest is 0.
constexpr int kMaxPos = 32767;

// One UINT carries a code for each bar: the low byte for the horizontal one, the high byte for the
// vertical. 0xFF is no SB_ code, so the other axis stays where it is.
UINT Horizontal(UINT code) { return MAKEWORD(code, 0xFF); }
UINT Vertical(UINT code) { return MAKEWORD(0xFF, code); }

// Without a window: the extent 500 x 250 units, centres from (25, 12.5) to (475, 237.5).
class MapScrollerArithmeticTest : public ::testing::Test {
protected:
    MapScrollerArithmeticTest()
    {
        // Half the window is 25 x 12.5 units, and a centre keeps that distance from each edge of
        // the extent: 500 - 25 = 475 and 250 - 12.5 = 237.5.
        m_scroller.OnSize(0, 200, 100);
        // The larger corner comes first on purpose: the scroller has to put the corners in order
        // before it derives an area from them.
        m_scroller.SetExtent(CDblRect({500.0, 250.0}, {0.0, 0.0}));
    }

    CDblPoint Center() const { return m_scroller.GetMapCoord()->GetCenter(); }

    // The null window leaves the arithmetic and the centre to work on, with no bars to show.
    CMapScroller m_scroller{nullptr, 1000.0, kResolution, 1.0, nullptr, nullptr};
};

TEST_F(MapScrollerArithmeticTest, CentresStayInsideTheScrollableAreaOnWholePixels)
{
    CDblRect area;
    m_scroller.GetScrollableArea(area);
    // The top of this rectangle is its smallest y and the bottom its largest, although the largest
    // y is shown uppermost in the window.
    EXPECT_EQ((std::array{area.left, area.top, area.right, area.bottom}), (std::array{25.0, 12.5, 475.0, 237.5}));

    // Limits and rounding together: 100.13 is 400.52 pixels, rounded to 401, which is 100.25;
    // 100.124 is 400.496 pixels, rounded to 400, which is 100.0. The last row has an exact half,
    // 400.5, and a y below the area.
    const struct {
        CDblPoint asked;
        CDblPoint expect;
    } kCases[] = {
        {{100.0, 100.0}, {100.0, 100.0}},
        {{-1000.0, 1000.0}, {25.0, 237.5}},
        {{1000.0, -1000.0}, {475.0, 12.5}},
        {{100.13, 100.124}, {100.25, 100.0}},  // the nearest quarter, halves away from zero
        {{100.125, -0.0}, {100.25, 12.5}},
    };
    for (const auto& test : kCases) {
        CDblPoint center = test.asked;
        // ClampCenter changes the point it is given; the scroller's own centre does not move.
        m_scroller.ClampCenter(center);
        EXPECT_EQ(center.x, test.expect.x) << test.asked.x;
        EXPECT_EQ(center.y, test.expect.y) << test.asked.y;
    }
    // -0.125 is -0.5 pixel and goes to -1, not to 0, so halves round alike on both sides of zero.
    EXPECT_EQ(m_scroller.SnapToPixel(-0.125), -0.25);
    EXPECT_EQ(m_scroller.SnapToPixel(0.124), 0.0);
}

TEST_F(MapScrollerArithmeticTest, ScrollCodesMoveTheCentreWithTheVerticalAxisInverted)
{
    // A line is 5 units and a page 25 on both axes, although the window is twice as wide as it is
    // high. Up adds to y and down subtracts from it, and position 0 of the vertical bar stands for
    // the largest y.
    const struct {
        const char* name;
        UINT code;
        UINT pos;
        // SB_THUMBTRACK moves the centre only with live tracking; SB_THUMBPOSITION moves it
        // without.
        BOOL live;
        CDblPoint expect;
    } kCases[] = {
        {"line left", Horizontal(SB_LINELEFT), 0, FALSE, {95.0, 100.0}},
        {"line right", Horizontal(SB_LINERIGHT), 0, FALSE, {105.0, 100.0}},
        {"page left", Horizontal(SB_PAGELEFT), 0, FALSE, {75.0, 100.0}},
        {"page right", Horizontal(SB_PAGERIGHT), 0, FALSE, {125.0, 100.0}},
        {"left edge", Horizontal(SB_LEFT), 0, FALSE, {25.0, 100.0}},
        {"right edge", Horizontal(SB_RIGHT), 0, FALSE, {475.0, 100.0}},
        {"box at the start", Horizontal(SB_THUMBPOSITION), 0, FALSE, {25.0, 100.0}},
        {"box at the end", Horizontal(SB_THUMBPOSITION), kMaxPos, FALSE, {475.0, 100.0}},
        {"box dragged, not live", Horizontal(SB_THUMBTRACK), kMaxPos, FALSE, {100.0, 100.0}},
        {"box dragged, live", Horizontal(SB_THUMBTRACK), kMaxPos, TRUE, {475.0, 100.0}},
        {"line up", Vertical(SB_LINEUP), 0, FALSE, {100.0, 105.0}},
        {"line down", Vertical(SB_LINEDOWN), 0, FALSE, {100.0, 95.0}},
        {"page up", Vertical(SB_PAGEUP), 0, FALSE, {100.0, 125.0}},
        {"page down", Vertical(SB_PAGEDOWN), 0, FALSE, {100.0, 75.0}},
        {"top", Vertical(SB_TOP), 0, FALSE, {100.0, 237.5}},
        {"bottom", Vertical(SB_BOTTOM), 0, FALSE, {100.0, 12.5}},
        {"box at the top", Vertical(SB_THUMBPOSITION), 0, FALSE, {100.0, 237.5}},
        {"box at the bottom", Vertical(SB_THUMBPOSITION), kMaxPos, FALSE, {100.0, 12.5}},
        {"box dragged up, not live", Vertical(SB_THUMBTRACK), 0, FALSE, {100.0, 100.0}},
        {"box dragged up, live", Vertical(SB_THUMBTRACK), 0, TRUE, {100.0, 237.5}},
        {"both bars", MAKEWORD(SB_LINERIGHT, SB_PAGEDOWN), 0, FALSE, {105.0, 75.0}},
        {"end of scrolling", Vertical(SB_ENDSCROLL), 0, FALSE, {100.0, 100.0}},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        // Each case starts from (100, 100). ScrollMapWindow returns FALSE when the centre is there
        // already, as after a drag that is not live, so a FALSE is accepted if x is 100.
        ASSERT_TRUE(m_scroller.ScrollMapWindow({100.0, 100.0}, FALSE, FALSE) || Center().x == 100.0);
        m_scroller.SetLiveTracking(test.live);
        // The answer is TRUE even for codes that move nothing, such as SB_ENDSCROLL.
        EXPECT_EQ(m_scroller.OnScroll(test.code, test.pos, TRUE), TRUE);
        EXPECT_EQ(Center().x, test.expect.x);
        EXPECT_EQ(Center().y, test.expect.y);
    }
}

TEST_F(MapScrollerArithmeticTest, BoxPositionsAndCentresMapOntoEachOther)
{
    // The middle of the horizontal area, 250, is (250 - 25) / 450 = 0.5 of the range. Values
    // outside the area give the nearer end of the bar, not a position out of range.
    const struct {
        int bar;
        double value;
        int pos;
    } kCases[] = {
        {CMapScroller::HORIZONTAL, 25.0, 0},         {CMapScroller::HORIZONTAL, 475.0, kMaxPos},
        {CMapScroller::HORIZONTAL, 250.0, 16384},     // 16383.5, half away from zero
        {CMapScroller::HORIZONTAL, -100.0, 0},        {CMapScroller::HORIZONTAL, 900.0, kMaxPos},
        {CMapScroller::VERTICAL, 237.5, 0},           {CMapScroller::VERTICAL, 12.5, kMaxPos},
        {CMapScroller::VERTICAL, 125.0, 16383},       // 32767 - 16383.5 taken away from zero
    };
    for (const auto& test : kCases) {
        EXPECT_EQ(m_scroller.CenterToThumb(test.bar, test.value), test.pos) << test.bar << " " << test.value;
    }
    // 32767 / 2 is 16383 in integers, a little short of the middle: 25 + 450 * 16383 / 32767 is
    // about 249.993. Snapping to the quarter unit makes it 250 again, and 125.003 becomes 125 on
    // the vertical axis.
    EXPECT_EQ(m_scroller.ThumbToCenter(CMapScroller::HORIZONTAL, kMaxPos / 2), 250.0);
    EXPECT_EQ(m_scroller.ThumbToCenter(CMapScroller::VERTICAL, kMaxPos / 2), 125.0);
}

TEST_F(MapScrollerArithmeticTest, AnExtentSmallerThanTheWindowKeepsItsMiddle)
{
    // 30 x 16 units in a window of 50 x 25: the limits for the centre would cross, so both axes
    // are held at the middle, (25, 12).
    m_scroller.SetExtent(CDblRect({10.0, 4.0}, {40.0, 20.0}));
    for (const UINT code : {Horizontal(SB_LINERIGHT), Horizontal(SB_LEFT), Vertical(SB_PAGEUP), Vertical(SB_TOP),
                            Horizontal(SB_THUMBPOSITION)}) {
        m_scroller.OnScroll(code, kMaxPos, TRUE);
        EXPECT_EQ(Center().x, 25.0) << code;
        EXPECT_EQ(Center().y, 12.0) << code;
    }
    // With no room to scroll the fraction is 0, which is position 0 horizontally and, with the
    // axis inverted, 32767 vertically.
    EXPECT_EQ(m_scroller.CenterToThumb(CMapScroller::HORIZONTAL, 25.0), 0);
    EXPECT_EQ(m_scroller.CenterToThumb(CMapScroller::VERTICAL, 12.0), kMaxPos);
}

TEST_F(MapScrollerArithmeticTest, ScrollingToTheCurrentCentreChangesNothing)
{
    ASSERT_TRUE(m_scroller.ScrollMapWindow({100.0, 100.0}, TRUE, TRUE));
    EXPECT_FALSE(m_scroller.ScrollMapWindow({100.0, 100.0}, TRUE, TRUE));
    // 100.1 is 400.4 pixels and 99.9 is 399.6; both round to 400, so the comparison has to be made
    // after snapping.
    EXPECT_FALSE(m_scroller.ScrollMapWindow({100.1, 99.9}, TRUE, TRUE)) << "the same whole pixel";
}

// The bars on a window of its own.
class MapScrollerWindowTest : public ::testing::Test {
protected:
    // Passes size changes on to the scroller, since a bar that appears or goes changes the client
    // area the scroller has to reckon with.
    class CMapWnd : public CWnd {
    public:
        CMapScroller* m_pScroller = nullptr;

    protected:
        void OnSize(UINT nType, int cx, int cy) override
        {
            // The pointer is null while the window is created and again while it is destroyed.
            if (m_pScroller)
                m_pScroller->OnSize(nType, cx, cy);
        }
    };

    void SetUp() override
    {
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "map", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0));
        m_scroller = std::make_unique<CMapScroller>(&m_window, 1000.0, kResolution, 1.0, nullptr, nullptr);
        m_window.m_pScroller = m_scroller.get();
        // The scroller did not exist when the window got its first size, so it is told here.
        m_scroller->OnSize(0, 200, 100);
    }
    void TearDown() override
    {
        // The window lets go of the scroller before the scroller is freed; a size message during
        // DestroyWindow would otherwise reach a dead object.
        m_window.m_pScroller = nullptr;
        m_scroller.reset();
        m_window.DestroyWindow();
    }

    // A visible scroll bar is a style bit of its window.
    bool Shows(DWORD bar) const { return (m_window.GetStyle() & bar) != 0; }

    CMapWnd m_window;
    std::unique_ptr<CMapScroller> m_scroller;
};

TEST_F(MapScrollerWindowTest, BarsShowWhereTheExtentIsLargerThanTheWindow)
{
    ASSERT_GT(GetSystemMetrics(SM_CXVSCROLL), kResolution) << "a bar is wider than a sheet unit";
    // 49 units are 196 of the 200 pixels and fit alone. The height of 60 units needs a vertical
    // bar, which takes more than the 4 pixels left over, so a horizontal bar follows. One bar can
    // thus call for the other.
    const struct {
        double width;
        double height;
        bool horizontal;
        bool vertical;
    } kCases[] = {
        {40.0, 20.0, false, false},
        {100.0, 20.0, true, false},
        {40.0, 60.0, false, true},
        {100.0, 60.0, true, true},
        {49.0, 60.0, true, true},  // fits beside no vertical bar
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(testing::Message() << test.width << " x " << test.height);
        // The same scroller goes through all sizes, so bars left from the case before have to go
        // as well.
        m_scroller->SetExtent(CDblRect({0.0, 0.0}, {test.width, test.height}));
        EXPECT_EQ(Shows(WS_HSCROLL), test.horizontal);
        EXPECT_EQ(Shows(WS_VSCROLL), test.vertical);
        // Starting from -1 shows that the range was really written.
        int low = -1;
        int high = -1;
        if (test.horizontal) {
            m_window.GetScrollRange(SB_HORZ, &low, &high);
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, kMaxPos);
        }
        const CDblPoint& center = m_scroller->GetMapCoord()->GetCenter();
        // An axis without a bar rests on the middle of the extent.
        if (!test.horizontal) {
            EXPECT_EQ(center.x, test.width / 2);
        }
        if (!test.vertical) {
            EXPECT_EQ(center.y, test.height / 2);
        }
    }
}

TEST_F(MapScrollerWindowTest, TheBoxesFollowTheCentre)
{
    m_scroller->SetExtent(CDblRect({0.0, 0.0}, {500.0, 250.0}));
    ASSERT_TRUE(Shows(WS_HSCROLL) && Shows(WS_VSCROLL));
    CDblRect area;
    // Read once the bars are up, because they narrow the client area and so move the limits of the
    // centre.
    m_scroller->GetScrollableArea(area);
    m_scroller->OnScroll(Horizontal(SB_RIGHT), 0, TRUE);
    m_scroller->OnScroll(Vertical(SB_TOP), 0, TRUE);
    EXPECT_EQ(m_window.GetScrollPos(SB_HORZ), kMaxPos);
    EXPECT_EQ(m_window.GetScrollPos(SB_VERT), 0) << "the largest y shows at the top of the bar";
    EXPECT_EQ(m_scroller->GetMapCoord()->GetCenter().y, area.bottom);

    // The extent is still larger than the window, so it is the switch alone that takes the bars
    // away.
    m_scroller->SetBarsEnabled(FALSE);
    m_scroller->UpdateScrollBars();
    EXPECT_FALSE(Shows(WS_HSCROLL) || Shows(WS_VSCROLL));
}

} // namespace
