// The map view's input over the sample atlas in a window of 500 x 400
// pixels, its handlers called as the control forwards the window's
// messages: the drag with the left button (also across a change of layer),
// automatic scrolling with the middle button and its timer, the wheel and
// the keys, the layer steps, the texts and figures picked under the mouse,
// and what the view tells the control of each.

#include "mapviewsupport.h"

#include "control98/controlbitmap.h"
#include "control98/mapobject.h"

#include "foundation/arcmsec.h"
#include "platform/win/cursor.h"
#include "platform/win/keyboard.h"
#include "support/winsupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace control98;
using namespace maptest;

constexpr int kWidth = 500;
constexpr int kHeight = 400;
constexpr POINT kCentre{kWidth / 2, kHeight / 2};
constexpr UINT kTimer = 1;

class MapInputTest : public MapViewFixture {
protected:
    MapInputTest() : MapViewFixture(std::make_unique<SampleAtlasMachine>(), kWidth, kHeight) {}

    void TearDown() override
    {
        SetKeyDown(VK_CONTROL, false);
        ReleaseCapture();
        MapViewFixture::TearDown();
    }

    // Where a window pixel lies on the ground, thousandths of a second.
    POINT GroundAt(int x, int y) const
    {
        POINT ground{0, 0};
        EXPECT_TRUE(m_engine->GetLatLongPoint(x, y, &ground.x, &ground.y));
        return ground;
    }
    // The window pixel that shows the place on the ground now.
    POINT PixelOfGround(POINT ground) const
    {
        POINT pixel{0, 0};
        EXPECT_TRUE(m_engine->GetLogPoint(ground.x, ground.y, &pixel.x, &pixel.y));
        return pixel;
    }
    void ExpectAt(POINT ground, POINT pixel, const std::string& what) const
    {
        const POINT now = PixelOfGround(ground);
        EXPECT_LE(std::abs(now.x - pixel.x), 1) << what;
        EXPECT_LE(std::abs(now.y - pixel.y), 1) << what;
    }
    void Clear()
    {
        m_control.m_scrolls.clear();
        m_control.m_moves.clear();
        m_control.m_layerChanges.clear();
        m_control.m_mousePoints.clear();
    }
    // The latitude and longitude of the window centre, as MapMoved tells them.
    std::array<LONG, 3> CentreMove(BOOL layerStep) const
    {
        CLatLong centre;
        EXPECT_TRUE(m_engine->PointToLatLong(kCentre, centre));
        return {DegreesToMsec(centre.latitude), DegreesToMsec(centre.longitude), layerStep};
    }
};

TEST_F(MapInputTest, TheMapFollowsADragWithTheLeftButton)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    Clear();
    const HCURSOR before = SetCursor(LoadStandardCursor(IDC_ARROW));
    const POINT ground = GroundAt(200, 150);

    m_view->OnLButtonDown(MK_LBUTTON, 200, 150);
    EXPECT_TRUE(m_view->IsScrolling());
    EXPECT_EQ(CWnd::GetCapture(), &m_window);
    EXPECT_EQ(GetCursor(), LoadControlCursor(210)) << "the hand";
    const CDblPoint origin = m_engine->GetMapCoord()->GetPlaneOrigin();

    // A jitter of a pixel moves nothing.
    m_view->OnMouseMove(MK_LBUTTON, 201, 149);
    EXPECT_EQ(m_engine->GetMapCoord()->GetPlaneOrigin().x, origin.x);
    EXPECT_EQ(m_engine->GetMapCoord()->GetPlaneOrigin().y, origin.y);

    m_view->OnMouseMove(MK_LBUTTON, 260, 190);
    ExpectAt(ground, POINT{260, 190}, "while dragged");
    EXPECT_TRUE(m_control.m_moves.empty()) << "reported when the drag ends";
    m_view->OnLButtonUp(0, 300, 230);
    ExpectAt(ground, POINT{300, 230}, "where it was let go");
    EXPECT_FALSE(m_view->IsScrolling());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(GetCursor(), LoadStandardCursor(IDC_ARROW)) << "the cursor before the drag is back";
    EXPECT_EQ(m_control.m_moves, (std::vector<std::array<LONG, 3>>{CentreMove(FALSE)}));
    SetCursor(before);

    // Without mouse scrolling a press only picks.
    m_engine->SetMouseScroll(FALSE);
    m_view->OnLButtonDown(MK_LBUTTON, 200, 150);
    m_view->OnMouseMove(MK_LBUTTON, 260, 190);
    EXPECT_FALSE(m_view->IsScrolling());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    ExpectAt(ground, POINT{300, 230}, "not dragged");
    m_view->OnLButtonUp(0, 260, 190);
}

// A key switches the layer halfway: the drag goes on from the same place
// on the ground, and the layer step tells LayerChanged once.
TEST_F(MapInputTest, ADragGoesOnFromTheSameGroundAcrossAChangeOfLayer)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    Clear();
    const POINT ground = GroundAt(200, 150);
    m_view->OnLButtonDown(MK_LBUTTON, 200, 150);
    m_view->OnMouseMove(MK_LBUTTON, 230, 170);
    m_view->OnKeyDown(VK_PRIOR, 1, 0);
    EXPECT_EQ(CurrentScale(*m_engine), 600000);
    EXPECT_EQ(m_control.m_layerChanges, (std::vector<std::array<LONG, 2>>{{150000, 600000}}));
    m_view->OnMouseMove(MK_LBUTTON, 260, 190);
    ExpectAt(ground, POINT{260, 190}, "after the change of layer");
    m_view->OnLButtonUp(0, 260, 190);
    ExpectAt(ground, POINT{260, 190}, "let go");
}

TEST_F(MapInputTest, AutomaticScrollingFollowsTheMouseAtEveryTick)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    Clear();
    m_view->OnMButtonDown(MK_MBUTTON, kCentre.x, kCentre.y);
    ASSERT_TRUE(m_view->IsAutoScrolling());
    POINT origin{0, 0};
    ASSERT_TRUE(m_view->GetAutoScrollPoint(origin));
    EXPECT_EQ(origin.x, kCentre.x);
    EXPECT_EQ(origin.y, kCentre.y);

    // Without moving, and 4 pixels away, the speed is 0: nothing moves.
    const CDblPoint still = m_engine->GetMapCoord()->GetPlaneOrigin();
    for (const int dx : {0, 4}) {
        m_view->OnMouseMove(0, kCentre.x + dx, kCentre.y);
        m_view->OnTimer(kTimer);
        EXPECT_EQ(GetCursor(), LoadControlCursor(215)) << dx;
        EXPECT_EQ(m_engine->GetMapCoord()->GetPlaneOrigin().x, still.x) << dx;
        EXPECT_EQ(CWnd::GetCapture(), &m_window) << "every tick holds the mouse";
    }
    EXPECT_TRUE(m_control.m_scrolls.empty());

    // 10 pixels to the right: 2 pixels a tick.
    m_view->OnMouseMove(0, kCentre.x + 10, kCentre.y);
    const POINT ground = GroundAt(kCentre.x + 2, kCentre.y);
    m_view->OnTimer(kTimer);
    ExpectAt(ground, kCentre, "one tick");
    EXPECT_EQ(m_control.m_scrolls.size(), 1u);
    ASSERT_EQ(m_control.m_mousePoints.size(), 1u) << "the control's mouse point is the origin";
    EXPECT_EQ(m_control.m_mousePoints[0].x, kCentre.x);
    EXPECT_EQ(m_control.m_mousePoints[0].y, kCentre.y);
    EXPECT_FALSE(m_view->IsScrolling()) << "the step has ended";

    // The origin's mark over the map, centred on the origin.
    const QImage mark = QImage(QStringLiteral(":/vstrn98ocx/icons/216.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage* window = m_window.GetBackingImage();
    int drawn = 0;
    int opaque = 0;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x) {
            if (qAlpha(mark.pixel(x, y)) < 128)
                continue;
            ++opaque;
            drawn += window->pixel(kCentre.x - 16 + x, kCentre.y - 16 + y) == (mark.pixel(x, y) | 0xFF000000u);
        }
    EXPECT_EQ(drawn, opaque);

    // The cursor shows the direction: steep ones up or down, flat ones
    // left or right.
    const struct {
        int dx;
        int dy;
        UINT cursor;
    } directions[] = {
        {0, -20, 219},   {0, 20, 222},   {-20, 0, 217},  {20, 0, 224},  {-20, -20, 220},
        {20, -20, 218},  {-20, 20, 223}, {20, 20, 221},  {-5, -20, 219}, {-20, -5, 217},
        {20, 5, 224},    {5, 20, 222},
    };
    for (const auto& d : directions) {
        m_view->OnMouseMove(0, kCentre.x + d.dx, kCentre.y + d.dy);
        m_view->OnTimer(kTimer);
        EXPECT_EQ(GetCursor(), LoadControlCursor(d.cursor)) << d.dx << "," << d.dy;
    }

    // The window's own timer runs the steps.
    const size_t before = m_control.m_scrolls.size();
    ASSERT_TRUE(wintest::PumpUntil([&] { return m_control.m_scrolls.size() > before; }));

    // A press of the middle button ends it: the timer's ticks move nothing.
    m_view->OnMButtonDown(MK_MBUTTON, kCentre.x, kCentre.y);
    EXPECT_FALSE(m_view->IsAutoScrolling());
    EXPECT_FALSE(m_view->GetAutoScrollPoint(origin));
    const size_t ended = m_control.m_scrolls.size();
    m_view->OnTimer(kTimer);
    EXPECT_EQ(m_control.m_scrolls.size(), ended);
}

TEST_F(MapInputTest, PressesAndKeysEndAutomaticScrolling)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    const struct {
        const char* what;
        std::function<void(CKivMapView&)> end;
        bool reports;
    } enders[] = {
        {"left button", [](CKivMapView& view) { view.OnLButtonDown(MK_LBUTTON, 10, 10); }, false},
        {"right button", [](CKivMapView& view) { view.OnRButtonDown(MK_RBUTTON, 10, 10); }, true},
        {"a key", [](CKivMapView& view) { view.OnKeyDown(VK_SHIFT, 1, 0); }, false},
    };
    for (const auto& e : enders) {
        SCOPED_TRACE(e.what);
        m_view->OnMButtonDown(MK_MBUTTON, kCentre.x, kCentre.y);
        m_view->OnMouseMove(0, kCentre.x + 30, kCentre.y);
        m_view->OnTimer(kTimer);
        ASSERT_EQ(CWnd::GetCapture(), &m_window);
        Clear();
        const CDblPoint origin = m_engine->GetMapCoord()->GetPlaneOrigin();
        e.end(*m_view);
        EXPECT_FALSE(m_view->IsAutoScrolling());
        EXPECT_FALSE(m_view->IsScrolling()) << "no drag begins";
        EXPECT_EQ(m_engine->GetMapCoord()->GetPlaneOrigin().x, origin.x);
        EXPECT_EQ(m_control.m_moves.size(), e.reports ? 1u : 0u);
        m_view->OnKeyUp(VK_SHIFT, 1, 0);
        m_view->OnLButtonUp(0, 10, 10);
        m_view->OnRButtonUp(0, 10, 10);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

TEST_F(MapInputTest, TheWheelMovesTheCentreANotchAtATime)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    const struct {
        const char* what;
        short delta;
        UINT held;  // a key held down while the wheel turns, or 0
        POINT from;
    } cases[] = {
        {"forward", 120, 0, {kCentre.x, kCentre.y - 32}},
        {"back", -120, 0, {kCentre.x, kCentre.y + 32}},
        {"two notches at once", -240, 0, {kCentre.x, kCentre.y + 32}},
        {"forward with a key held", 120, VK_SHIFT, {kCentre.x - 32, kCentre.y}},
        {"back with a key held", -120, VK_SHIFT, {kCentre.x + 32, kCentre.y}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.held)
            m_view->OnKeyDown(c.held, 1, 0);
        Clear();
        const POINT ground = GroundAt(c.from.x, c.from.y);
        m_view->OnMouseWheel(0, c.delta, kCentre.x, kCentre.y);
        ExpectAt(ground, kCentre, "the new centre");
        EXPECT_EQ(m_control.m_scrolls.size(), 1u);
        EXPECT_EQ(m_control.m_moves, (std::vector<std::array<LONG, 3>>{CentreMove(FALSE)}));
        EXPECT_FALSE(m_view->IsScrolling());
        if (c.held)
            m_view->OnKeyUp(c.held, 1, 0);
    }

    // With Ctrl held the wheel steps the layer, and MapMoved tells so.
    m_view->OnKeyDown(VK_CONTROL, 1, 0);
    Clear();
    m_view->OnMouseWheel(0, 120, kCentre.x, kCentre.y);
    EXPECT_EQ(m_control.m_layerChanges, (std::vector<std::array<LONG, 2>>{{150000, 600000}}));
    EXPECT_EQ(m_control.m_scrolls.size(), 1u);
    EXPECT_EQ(m_control.m_moves, (std::vector<std::array<LONG, 3>>{CentreMove(TRUE)}));
    // The widest layer has none wider: the layer stays, and MapMoved is
    // told all the same.
    ShowAt(kTokyoStation, 3000000);
    Clear();
    m_view->OnMouseWheel(0, 120, kCentre.x, kCentre.y);
    EXPECT_TRUE(m_control.m_layerChanges.empty());
    EXPECT_EQ(m_control.m_moves, (std::vector<std::array<LONG, 3>>{CentreMove(TRUE)}));
    m_view->OnKeyUp(VK_CONTROL, 1, 0);

    // Without mouse scrolling the wheel does nothing.
    m_engine->SetMouseScroll(FALSE);
    Clear();
    m_view->OnMouseWheel(0, 120, kCentre.x, kCentre.y);
    EXPECT_TRUE(m_control.m_scrolls.empty());
}

// A window of 500 x 400 pixels: the arrows move the centre by 30 and 24
// pixels, with Ctrl by 120 and 96.
TEST_F(MapInputTest, TheArrowKeysMoveTheCentre)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    const struct {
        UINT key;
        bool ctrl;
        POINT from;
    } cases[] = {
        {VK_LEFT, false, {kCentre.x - 30, kCentre.y}}, {VK_UP, false, {kCentre.x, kCentre.y - 24}},
        {VK_RIGHT, false, {kCentre.x + 30, kCentre.y}}, {VK_DOWN, false, {kCentre.x, kCentre.y + 24}},
        {VK_LEFT, true, {kCentre.x - 120, kCentre.y}}, {VK_UP, true, {kCentre.x, kCentre.y - 96}},
        {VK_RIGHT, true, {kCentre.x + 120, kCentre.y}}, {VK_DOWN, true, {kCentre.x, kCentre.y + 96}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + (c.ctrl ? " with Ctrl" : ""));
        SetKeyDown(VK_CONTROL, c.ctrl);
        Clear();
        const POINT ground = GroundAt(c.from.x, c.from.y);
        m_view->OnKeyDown(c.key, 1, 0);
        ExpectAt(ground, kCentre, "the new centre");
        EXPECT_EQ(m_control.m_scrolls.size(), 1u);
        EXPECT_TRUE(m_control.m_moves.empty()) << "told when the key goes up";
        m_view->OnKeyUp(c.key, 1, 0);
        EXPECT_EQ(m_control.m_moves, (std::vector<std::array<LONG, 3>>{CentreMove(FALSE)}));
    }
    SetKeyDown(VK_CONTROL, false);

    // Other keys move nothing, and a centre told before is not told again.
    Clear();
    m_view->OnKeyDown('A', 1, 0);
    m_view->OnKeyUp('A', 1, 0);
    EXPECT_TRUE(m_control.m_scrolls.empty());
    EXPECT_TRUE(m_control.m_moves.empty());
}

// Page Up steps to the next wider layer that has a page under the centre,
// Page Down to the next more detailed one; each step tells LayerChanged
// once, and the key's release tells MapMoved as a layer step.
TEST_F(MapInputTest, PageUpAndPageDownStepTheLayer)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    const struct {
        UINT key;
        LONG from;
        LONG to;  // the same when there is no layer to step to
    } steps[] = {
        {VK_PRIOR, 150000, 600000}, {VK_PRIOR, 600000, 3000000}, {VK_PRIOR, 3000000, 3000000},
        {VK_NEXT, 3000000, 600000}, {VK_NEXT, 600000, 150000},   {VK_NEXT, 150000, 30000},
        {VK_NEXT, 30000, 30000},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.key) + " from " + std::to_string(s.from));
        ASSERT_EQ(CurrentScale(*m_engine), s.from);
        const POINT centre = GroundAt(kCentre.x, kCentre.y);
        Clear();
        m_view->OnKeyDown(s.key, 1, 0);
        EXPECT_EQ(CurrentScale(*m_engine), s.to);
        if (s.to != s.from) {
            EXPECT_EQ(m_control.m_layerChanges, (std::vector<std::array<LONG, 2>>{{s.from, s.to}}));
            ExpectAt(centre, kCentre, "the centre stays");
        } else {
            EXPECT_TRUE(m_control.m_layerChanges.empty());
        }
        m_view->OnKeyUp(s.key, 1, 0);
        EXPECT_EQ(m_control.m_moves, (std::vector<std::array<LONG, 3>>{CentreMove(TRUE)}));
    }
    // Choshi lies beyond the bay's and the city's pages: from the Kanto map
    // there is nothing more detailed to step to.
    ShowAt(kChoshi, 600000);
    EXPECT_FALSE(m_view->StepLayer(FALSE));
    EXPECT_EQ(CurrentScale(*m_engine), 600000);
}

// On the projection's central meridian a move along the parallel keeps the
// latitude to the thousandth of a second; the move is told all the same.
TEST_F(MapInputTest, AMoveAlongTheParallelIsTold)
{
    OpenSample();
    const POINT meridian = MsecOf(kTokyoStation);
    ASSERT_TRUE(m_engine->MoveTo(meridian.x, (139 * 3600 + 50 * 60) * 1000, lmNoChange, 30000));
    m_view->OnKeyDown(VK_LEFT, 1, 0);
    m_view->OnKeyUp(VK_LEFT, 1, 0);
    Clear();
    m_view->OnKeyDown(VK_RIGHT, 1, 0);
    m_view->OnKeyUp(VK_RIGHT, 1, 0);
    ASSERT_EQ(m_control.m_moves.size(), 1u);
    const std::array<LONG, 3> east = m_control.m_moves[0];
    Clear();
    m_view->OnKeyDown(VK_RIGHT, 1, 0);
    m_view->OnKeyUp(VK_RIGHT, 1, 0);
    ASSERT_EQ(m_control.m_moves.size(), 1u);
    EXPECT_EQ(m_control.m_moves[0][0], east[0]) << "the same latitude";
    EXPECT_GT(m_control.m_moves[0][1], east[1]) << "further east";
}

TEST_F(MapInputTest, TextsAndFiguresPickedUnderTheMouse)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    // A polyline along the top and down the right of the window; its first
    // edge runs along row 100.
    const POINT a = GroundAt(100, 100);
    const POINT b = GroundAt(400, 100);
    const POINT c = GroundAt(400, 300);
    ASSERT_EQ(PixelOfGround(a).y, 100);
    ASSERT_EQ(PixelOfGround(b).y, 100);
    CArrays arrays;
    VARIANT left{};
    left.vt = VT_ERROR;
    left.scode = DISP_E_PARAMNOTFOUND;
    const LONG polyline = m_engine->AddPolyline(arrays.Longs({a.x, b.x, c.x}), arrays.Longs({a.y, b.y, c.y}), 3, left);
    ASSERT_NE(polyline, 0);
    const POINT p = GroundAt(150, 250);
    const POINT q = GroundAt(250, 250);
    const POINT r = GroundAt(200, 350);
    const LONG polygon = m_engine->AddPolygon(arrays.Longs({p.x, q.x, r.x}), arrays.Longs({p.y, q.y, r.y}), 3, left);
    ASSERT_NE(polygon, 0);
    const POINT station = MsecOf(kTokyoStation);
    const LONG text = m_engine->AddText(station.x, station.y, "Tokyo", 1, FALSE, 0, 0);
    ASSERT_NE(text, 0);

    // A polyline is picked where its box is hit, up to 9 pixels from its
    // lines.
    const struct {
        int x;
        int y;
        LONG id;
    } polylinePicks[] = {
        {250, 100, polyline}, {250, 109, polyline}, {250, 110, 0}, {391, 200, polyline}, {390, 200, 0},
        {150, 250, 0},  // inside its box, far from its lines
        {250, 91, 0},   // near its line, outside its box
    };
    for (const auto& pick : polylinePicks)
        EXPECT_EQ(m_view->PickPolyline(pick.x, pick.y), pick.id) << pick.x << "," << pick.y;
    EXPECT_EQ(m_engine->GetSelectedPolyline(), m_engine->GetPolylineList().FromObjectId(static_cast<DWORD>(polyline)));

    EXPECT_EQ(m_view->PickPolygon(200, 280), polygon);
    EXPECT_EQ(m_view->PickPolygon(50, 380), 0);
    EXPECT_EQ(m_engine->GetSelectedPolygon(), m_engine->GetPolygonList().FromObjectId(static_cast<DWORD>(polygon)));

    // The text: somewhere near its position its box is hit.
    CMapObject* const label = m_engine->GetTextList().FromObjectId(static_cast<DWORD>(text));
    const POINT at = PixelOfGround(station);
    POINT hit{-1, -1};
    for (int y = at.y - 40; y < at.y + 40 && hit.x < 0; ++y)
        for (int x = at.x - 60; x < at.x + 60 && hit.x < 0; ++x)
            if (label->HitTest(CPoint(x, y), &m_window, m_engine->GetProjection(), m_engine->GetMapCoord()))
                hit = POINT{x, y};
    ASSERT_GE(hit.x, 0);
    EXPECT_EQ(m_view->PickText(hit.x, hit.y), text);
    EXPECT_EQ(m_engine->GetSelectedText(), label);
    EXPECT_EQ(m_view->PickText(5, 395), 0);
    EXPECT_EQ(m_engine->GetSelectedText(), label) << "a miss keeps the selection";

    // Hidden kinds are not picked.
    m_engine->SetVisiblePolyline(FALSE);
    m_engine->SetVisiblePolygon(FALSE);
    m_engine->SetVisibleText(FALSE);
    EXPECT_EQ(m_view->PickPolyline(250, 100), 0);
    EXPECT_EQ(m_view->PickPolygon(200, 280), 0);
    EXPECT_EQ(m_view->PickText(hit.x, hit.y), 0);

    // A press elsewhere clears every selection.
    m_view->OnLButtonDown(MK_LBUTTON, 5, 395);
    m_view->OnLButtonUp(0, 5, 395);
    EXPECT_EQ(m_engine->GetSelectedText(), nullptr);
    EXPECT_EQ(m_engine->GetSelectedPolyline(), nullptr);
    EXPECT_EQ(m_engine->GetSelectedPolygon(), nullptr);
}

// Without an area the handlers move nothing and tell nothing.
TEST_F(MapInputTest, WithoutAnAreaNothingHappens)
{
    Clear();
    m_view->OnLButtonDown(MK_LBUTTON, 10, 10);
    m_view->OnMouseMove(MK_LBUTTON, 100, 100);
    m_view->OnLButtonUp(0, 100, 100);
    m_view->OnMButtonDown(MK_MBUTTON, 10, 10);
    EXPECT_FALSE(m_view->IsAutoScrolling());
    m_view->OnMouseWheel(0, 120, 10, 10);
    m_view->OnKeyDown(VK_LEFT, 1, 0);
    m_view->OnKeyUp(VK_LEFT, 1, 0);
    m_view->OnKeyDown(VK_PRIOR, 1, 0);
    m_view->OnKeyUp(VK_PRIOR, 1, 0);
    EXPECT_EQ(m_view->PickText(10, 10), 0);
    EXPECT_EQ(m_view->PickPolyline(10, 10), 0);
    EXPECT_EQ(m_view->PickPolygon(10, 10), 0);
    EXPECT_FALSE(m_view->StepLayer(TRUE));
    EXPECT_TRUE(m_control.m_scrolls.empty());
    EXPECT_TRUE(m_control.m_moves.empty());
    EXPECT_TRUE(m_control.m_layerChanges.empty());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

} // namespace
