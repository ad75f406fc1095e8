// The scale rulers: the scale chosen for the map, the distance texts, and
// a ruler in a frame over the fake map: dragging, the tip on the map
// window, and the markers going back to the ends.

#include "fakemapfixture.h"

#include "support/widgetinput.h"
#include "support/winsupport.h"

#include "app/overlays/measurefigures.h"
#include "app/overlays/rulerbar.h"
#include "app/overlays/rulerhost.h"
#include "platform/win/framewnd.h"

namespace {

TEST(RulerScaleTest, TheUnitFollowsTheMetresOfTenPixels)
{
    struct Case {
        double distance;
        double metresPer10;
        double unit;
        int pixelsPerUnit;
        int minorStep;
        const char* label;
        long firstLabel;
    };
    // The distance is taken without its sign, rounded, and raised to at least 1. The pixels per
    // unit follow from it: 50 m at 20 m per 10 pixels are 25 pixels, and 3000 m at 2600 are 11.5,
    // rounded to 12. The tenth unit of 500 m is labelled 5, because that scale counts in
    // kilometres.
    const Case cases[] = {
        {20.2, 20, 50, 25, 2, " m", 500},      {-199.6, 200, 500, 25, 2, " km", 5},
        {0.3, 1, 10, 100, 1, " m", 100},       {0.0, 1, 10, 100, 1, " m", 100},
        {10.0, 10, 10, 10, 1, " m", 100},      {1200.0, 1200, 1000, 8, 5, " km", 10},
        {2600.0, 2600, 3000, 12, 5, " km", 30},
    };
    for (const Case& c : cases) {
        const CRulerScale scale = RulerScaleFor(c.distance);
        EXPECT_EQ(scale.dMetresPer10, c.metresPer10) << c.distance;
        EXPECT_EQ(scale.dUnit, c.unit) << c.distance;
        EXPECT_EQ(scale.nPixelsPerUnit, c.pixelsPerUnit) << c.distance;
        EXPECT_EQ(scale.nMinorStep, c.minorStep) << c.distance;
        EXPECT_EQ(scale.strUnitLabel.str(), c.label) << c.distance;
        EXPECT_EQ(RulerLabelValue(10, scale), c.firstLabel) << c.distance;
    }
    const CRulerScale twenty = RulerScaleFor(20);
    EXPECT_EQ(RulerUnitOffset(10, twenty), 250);
    EXPECT_EQ(RulerLabelValue(30, twenty), 1500);
}

TEST(RulerScaleTest, DistancesAreMetresUpTo999AndThenKilometres)
{
    struct Case {
        double metres;
        const char* text;
    };
    // Metres are cut, not rounded, so 999.9 still reads 999 m; from 1000 on the text has
    // kilometres with one decimal.
    const Case cases[] = {{300.0, " 300 m "}, {1500.0, " 1.5 km "}, {999.9, " 999 m "},
                          {1000.0, " 1.0 km "}, {0.0, " 0 m "}};
    for (const Case& c : cases)
        EXPECT_EQ(RulerDistanceText(c.metres).str(), c.text) << c.metres;
}

// Stands in for the owner of the ruler. It holds the map by reference, so the map must outlive it,
// and it has four guide lines, so the index must be 0 to 3.
class CTestRulerHost : public CRulerHost {
public:
    explicit CTestRulerHost(CKivMap& map) : m_map(map) {}
    CKivMap* GetRulerMap() override { return &m_map; }
    CRulerGuideLine* GetRulerGuideLine(int nIndex) override { return &m_guides[nIndex]; }
    // Requests are counted and the map is left untouched, so a test decides for itself when the
    // map window repaints.
    void InvalidateMapView() override { ++m_nRepaints; }

    CKivMap& m_map;
    CRulerGuideLine m_guides[4];
    int m_nRepaints = 0;
};

// Puts a real ruler bar into a frame window of its own, next to the fake map. The base fixture is
// set up first and torn down last, so the map is there for as long as the ruler's window is.
class RulerBarTest : public FakeMapTest {
protected:
    void SetUp() override
    {
        FakeMapTest::SetUp();
        m_parent.ShowWindow(SW_SHOW);
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "rulers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        m_ruler.SetHost(&m_host);
        ASSERT_TRUE(m_ruler.Create(m_frame, CBRS_TOP, 102));
        m_frame->RecalcLayout();
        // The layout reaches the widgets through the event loop. The tests drag markers up to 200
        // pixels along the track, so they need it at its full width before they start.
        ASSERT_TRUE(wintest::PumpUntil([&] { return GetTrackRect().Width() > 300; }));
        Update();
        // Setting up may already have asked for repaints; from here on the count belongs to the
        // test alone.
        m_host.m_nRepaints = 0;
    }
    void TearDown() override
    {
        m_frame->DestroyWindow();
        FakeMapTest::TearDown();
    }
    CRect GetTrackRect() const { return m_ruler.GetTrackRect(); }
    // The idle update and a paint of the ruler.
    void Update()
    {
        m_ruler.OnUpdateCmdUI(m_frame, FALSE);
        m_ruler.GetFace()->UpdateWindow();
    }
    void Mouse(QEvent::Type type, CPoint at)
    {
        // Qt reports the buttons still held after the event, so a release carries none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        wintest::SendMouse(m_ruler.GetFace()->GetWidget(), type, Qt::LeftButton, held, QPoint(at.x, at.y));
    }
    void Drag(CPoint from, CPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from);
        Mouse(QEvent::MouseMove, to);
        Mouse(QEvent::MouseButtonRelease, to);
    }
    bool MarkersAtTheEnds() const
    {
        const CRect track = GetTrackRect();
        // A missing marker 1 counts as not being at the ends.
        return m_ruler.GetMarker(1) && m_ruler.GetMarker(1)->GetPosition().x == track.left &&
               m_ruler.GetMarker(2)->GetPosition().x == track.right;
    }

    CTestRulerHost m_host{m_map};
    CFrameWnd* m_frame = nullptr;
    CRulerBar m_ruler;
};

TEST_F(RulerBarTest, TheScaleFollowsTheMapAndAChangeBringsTheMarkersBack)
{
    // 10 pixels east at 36 N are 1000 milliseconds of longitude, 25 m.
    EXPECT_EQ(m_ruler.GetScale().dMetresPer10, 25);
    EXPECT_EQ(m_ruler.GetScale().dUnit, 50);
    ASSERT_TRUE(MarkersAtTheEnds());
    const CRect track = GetTrackRect();
    Drag(m_ruler.GetMarker(1)->GetRect().CenterPoint(), CPoint(track.left + 100, 0));
    // Without this check, markers that had not moved at all would pass the last one.
    EXPECT_FALSE(MarkersAtTheEnds());

    // The same corner at 1000 milliseconds a pixel in place of 100: ten pixels now span ten times
    // the ground, about 250 m, and the unit goes from 50 to 500.
    FakeScript(m_map, "Projection=129600000 500400000 1000");
    Update();
    EXPECT_EQ(m_ruler.GetScale().dUnit, 500);
    // The drag above is counted as well, so it must not have asked for a repaint itself.
    EXPECT_EQ(m_host.m_nRepaints, 1);
    EXPECT_TRUE(MarkersAtTheEnds());
}

TEST_F(RulerBarTest, MarkerOneStopsAtMarkerTwoAndTheTipMeasuresTheGround)
{
    const CRect track = GetTrackRect();
    const CPoint second = m_ruler.GetMarker(2)->GetPosition();
    Drag(m_ruler.GetMarker(2)->GetRect().CenterPoint(), CPoint(track.left + 150, 5));
    // Marker 2 was moved inward first, so that marker 1, pulled 40 pixels past the end of the
    // track, is stopped by the other marker and not by the track.
    Drag(m_ruler.GetMarker(1)->GetRect().CenterPoint(), CPoint(track.right + 40, 5));
    EXPECT_EQ(m_ruler.GetMarker(1)->GetPosition().x, track.left + 150);
    EXPECT_NE(m_ruler.GetMarker(2)->GetPosition(), second);
    // The picture of marker 2 lies left of its position, that of marker 1
    // right of it: their left edges are one picture apart.
    const int offset = m_ruler.GetMarker(2)->GetRect().left - m_ruler.GetMarker(1)->GetRect().left;
    // The scale is 25 m for 10 pixels, so each pixel of offset counts 2.5 m.
    EXPECT_EQ(m_ruler.GetTip().m_strText, RulerDistanceText(offset * 25 * 0.1));
    // Marker 1 has a guide line across the map through it.
    CPoint first, last;
    m_host.m_guides[0].GetPoints(first, last);
    EXPECT_TRUE(m_host.m_guides[0].IsVisible());
    EXPECT_EQ(first.x, last.x);
}

TEST_F(RulerBarTest, TheTipIsDrawnOnTheMapWindowUntilItRepaints)
{
    // Any paint still pending is done now, as it could otherwise wipe out the tip before it is
    // looked at.
    m_map.UpdateWindow();
    const CRect track = GetTrackRect();
    Drag(m_ruler.GetMarker(2)->GetRect().CenterPoint(), CPoint(track.left + 200, 5));
    const CRect tip = m_ruler.GetTip().m_rect;
    ASSERT_FALSE(tip.IsRectEmpty());
    EXPECT_EQ(tip.top, 5);
    const QPoint inside(tip.left + 2, tip.CenterPoint().y);
    // The tip's background colour is looked for in the map's own image, since the tip is painted
    // over the map and is no window of its own.
    EXPECT_EQ(m_map.GetBackingImage()->pixel(inside), qRgb(255, 255, 183));
    m_map.Invalidate(FALSE);
    m_map.UpdateWindow();
    EXPECT_NE(m_map.GetBackingImage()->pixel(inside), qRgb(255, 255, 183));
}

TEST_F(RulerBarTest, TheButtonPutsTheMarkersBackAndHidesTheGuideLines)
{
    const CRect track = GetTrackRect();
    Drag(m_ruler.GetMarker(1)->GetRect().CenterPoint(), CPoint(track.left + 80, 5));
    // The guide line has to be showing first, or finding it hidden after the click would prove
    // nothing.
    ASSERT_TRUE(m_host.m_guides[0].IsVisible());
    const CPoint button = m_ruler.GetButtonRect().CenterPoint();
    Mouse(QEvent::MouseButtonPress, button);
    Mouse(QEvent::MouseButtonRelease, button);
    EXPECT_TRUE(MarkersAtTheEnds());
    EXPECT_FALSE(m_host.m_guides[0].IsVisible());
    EXPECT_EQ(m_host.m_nRepaints, 1);
}

} // namespace
