// The GPS trail on the fake map: a pixel north-south is 100 milliseconds of
// arc, about 3.09 map-distance units (metres on the fake's sphere), so one
// pixel lies under the mark's 5.0 and two above, 32 pixels under the
// trail's 100.0 and 33 above.

#include "fakemapfixture.h"
#include "support/winsupport.h"

#include "app/overlays/mapiconmark.h"
#include "app/points/trackpointlist.h"
#include "platform/core/exceptions.h"
#include "platform/win/winapp.h"

namespace {

constexpr UINT kRefreshViewMessage = WM_USER + 32;

// Gives the trail two recording windows: m_window goes in with the fixes, m_main is reached
// through the application object. Refresh requests can so be told apart by the window they arrive
// at.
class TrackPointListTest : public FakeMapTest {
protected:
    void SetUp() override
    {
        FakeMapTest::SetUp();
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, 400, 300, 0, 0));
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 400, 300, 0, 0));
        m_app.m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        // Cleared first, so that the application does not point at a destroyed window.
        m_app.m_pMainWnd = nullptr;
        m_main.DestroyWindow();
        m_window.DestroyWindow();
        FakeMapTest::TearDown();
    }

    // A fix at the window point of the fake map.
    int Fix(int x, int y)
    {
        // A smaller y lies further north. The result is 1 when the fix was far enough to add a
        // trail point, otherwise 0.
        const CLatLong position = At(x, y);
        return m_trail.AddPosition(position.latitude, position.longitude, &m_window);
    }
    CPoint MarkAt() const
    {
        CPoint point;
        const_cast<CMapGraphic*>(m_trail.GetMark())->GetWindowPoint(point, const_cast<CKivMapEx*>(&m_map));
        return point;
    }
    const CMapSymbolMark& TrailPoint(int nIndex) const
    {
        // Index 0 is the newest point. A point of another type makes the reference cast throw
        // std::bad_cast.
        return dynamic_cast<const CMapSymbolMark&>(*m_trail.GetAt(nIndex));
    }
    // Refreshes the main window was asked for; the map window given to
    // the trail has no handler for them.
    int Refreshes()
    {
        // Posted messages have to be delivered before they can be counted. The count runs from the
        // start of the test, not from the last call.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(m_window.Of(kRefreshViewMessage).empty());
        return static_cast<int>(m_main.Of(kRefreshViewMessage).size());
    }

    CWinApp m_app{"trail"};
    wintest::CRecorderWnd m_window{{kRefreshViewMessage}};
    wintest::CRecorderWnd m_main{{kRefreshViewMessage}};
    TempFolder m_folder;
    CTrackPointList m_trail{&m_map};
};

TEST_F(TrackPointListTest, TheMarkFollowsFromFiveAndTheTrailGrowsFromAHundred)
{
    struct Case {
        int pixelsNorth;
        int added;
        bool markMoved;
        int trailPoints;
    };
    const Case cases[] = {
        {1, 0, false, 1},   // 3.09: under the mark's threshold, nothing changes
        {2, 0, true, 1},    // 6.18: the mark moves, the trail does not grow
        {32, 0, true, 1},   // 98.8
        {33, 1, true, 2},   // 101.9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsNorth);
        // Starts the trail anew, so that a case measures from (200, 200) and not from where the
        // previous one ended; the first fix after it adds a point again.
        m_trail.Reset(nullptr);
        ASSERT_EQ(Fix(200, 200), 1);
        EXPECT_EQ(Fix(200, 200 - c.pixelsNorth), c.added);
        EXPECT_EQ(MarkAt(), CPoint(200, c.markMoved ? 200 - c.pixelsNorth : 200));
        EXPECT_EQ(m_trail.GetCount(), c.trailPoints);
    }
}

TEST_F(TrackPointListTest, HeadingsPointWhereTheUnitWent)
{
    ASSERT_EQ(Fix(200, 200), 1);
    // Angles run anticlockwise from east, so 0.0 stands both for east and for no heading yet.
    EXPECT_EQ(*m_trail.GetMark()->GetDirection(), 0.0) << "no heading before the second fix";

    // Ten pixels are about 31 units: enough to turn the mark, too few for a trail point.
    EXPECT_EQ(Fix(200, 190), 0);
    EXPECT_NEAR(*m_trail.GetMark()->GetDirection(), 90.0, 0.1) << "north";
    EXPECT_EQ(*TrailPoint(0).GetDirection(), 0.0) << "the first trail point waits for the second";

    // 50 pixels, about 154 units, add a point. New points enter at index 0, so the first one is
    // now at index 1, and at index 2 after the next fix.
    ASSERT_EQ(Fix(200, 150), 1);
    EXPECT_NEAR(*TrailPoint(1).GetDirection(), 90.0, 0.1) << "the first point learns its heading";
    EXPECT_NEAR(*TrailPoint(0).GetDirection(), 90.0, 0.1);

    ASSERT_EQ(Fix(300, 150), 1);
    EXPECT_NEAR(*m_trail.GetMark()->GetDirection(), 0.0, 0.5) << "east";
    EXPECT_NEAR(*TrailPoint(0).GetDirection(), 0.0, 0.5);
    EXPECT_NEAR(*TrailPoint(2).GetDirection(), 90.0, 0.1) << "only the first point is turned afterwards";
}

TEST_F(TrackPointListTest, TheLimitKeepsTheNewestAndRefusesValuesOutsideItsRange)
{
    ASSERT_EQ(m_trail.SetLimit(2, nullptr), 1);
    // Steps of 50 pixels are long enough to add a point. With a limit of 2 the points at 250 and
    // 200 drop out, leaving 100 at index 0 and 150 at index 1.
    for (int y : {250, 200, 150, 100})
        ASSERT_EQ(Fix(200, y), 1);
    ASSERT_EQ(m_trail.GetCount(), 2);
    CPoint newest;
    const_cast<CMapSymbolMark&>(TrailPoint(0)).GetWindowPoint(newest, &m_map);
    EXPECT_EQ(newest, CPoint(200, 100));

    // The nearest values outside the range of 0 to 1000; a refusal returns 0 and changes neither
    // the trail nor the limit.
    for (int refused : {-1, 1001}) {
        EXPECT_EQ(m_trail.SetLimit(refused, &m_window), 0);
        EXPECT_EQ(m_trail.GetCount(), 2) << "the trail stays";
        EXPECT_EQ(m_trail.GetLimit(), 2);
    }
    EXPECT_EQ(m_trail.SetLimit(0, &m_window), 1);
    EXPECT_EQ(m_trail.GetCount(), 0);
    EXPECT_TRUE(wintest::WholeClientInvalid(m_window)) << "the cleared trail is repainted";
    EXPECT_EQ(Fix(200, 50), 1) << "added, and removed at once";
    EXPECT_EQ(m_trail.GetCount(), 0);
    EXPECT_EQ(MarkAt(), CPoint(200, 50)) << "the mark still follows";
    EXPECT_EQ(m_trail.SetLimit(1000, nullptr), 1);
}

TEST_F(TrackPointListTest, TheFirstFixAndEveryTenthAfterItRefreshTheView)
{
    ASSERT_EQ(Fix(200, 290), 1);
    EXPECT_EQ(Refreshes(), 1);
    EXPECT_EQ(Fix(200, 290), 0) << "ignored, so not counted";
    // n = 2 goes to y = 270 and n = 10 to y = 190, the second to the tenth counted fix. A step of
    // 10 pixels alone adds no trail point, yet it counts towards the ten.
    for (int n = 2; n <= 10; ++n)
        Fix(200, 290 - 10 * n);
    EXPECT_EQ(Refreshes(), 1);
    Fix(200, 180);
    EXPECT_EQ(Refreshes(), 2) << "the eleventh";
}

TEST_F(TrackPointListTest, AMissingIconFileThrowsAfterTheOldMarkIsGone)
{
    m_trail.SetLabel("unit 1");
    ASSERT_EQ(Fix(200, 200), 1);
    ASSERT_NE(m_trail.GetMark(), nullptr);
    EXPECT_THROW(m_trail.SetMarkIcon(1, (m_folder / "missing.bmp").c_str(), 8), CFileException);
    EXPECT_EQ(m_trail.GetMark(), nullptr);
    EXPECT_EQ(m_trail.GetMarkKind(), 0) << "nothing else changed";

    // The file must exist, but its content does not matter yet: text in place of a bitmap is
    // accepted with 1. The mark itself is made by the next fix and takes over the label set at the
    // start.
    m_folder.Write("arrows.bmp", "not a bitmap");
    const std::string strip = m_folder / "arrows.bmp";
    EXPECT_EQ(m_trail.SetMarkIcon(1, strip.c_str(), 8), 1);
    Fix(200, 150);
    const auto* icon = dynamic_cast<const CMapIconMark*>(m_trail.GetMark());
    ASSERT_NE(icon, nullptr) << "the next fix makes the icon mark";
    EXPECT_EQ(icon->m_strLabel, CString("unit 1"));
    EXPECT_EQ(MarkAt(), CPoint(200, 150));
}

TEST_F(TrackPointListTest, TheTrailIsDrawnInItsColourOnlyWhileShown)
{
    // COLORREF is 0x00BBGGRR and the image pixel 0xAARRGGBB; green sits in the same byte in both.
    // The mark's 0xFF0000 is blue and cannot pass for a trail point.
    const COLORREF green = 0x00FF00;
    m_trail.ApplyPointStyle(green);
    m_trail.SetShowMode(CMapSymbolMark::kCircle);
    ASSERT_EQ(Fix(100, 200), 1);
    ASSERT_EQ(Fix(100, 100), 1);
    m_trail.SetMarkColor(0xFF0000);
    const auto greenAt = [this](int x, int y) {
        // Wiped before drawing, or the pixels of an earlier call would still count.
        m_image.fill(kWhite);
        m_trail.Draw(&m_dc);
        return m_image.pixel(x, y) == 0xFF00FF00;
    };
    EXPECT_TRUE(greenAt(100, 200)) << "the older point, beside no mark";
    m_trail.SetVisible(FALSE);
    EXPECT_FALSE(greenAt(100, 200));
    // Hiding stops the drawing; the points stay in the trail and keep their kind.
    EXPECT_EQ(TrailPoint(1).GetKind(), CMapSymbolMark::kCircle);
}

} // namespace
