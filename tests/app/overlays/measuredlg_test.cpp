// The measurement dialog over the fake map: points from clicks, the
// results the foundation's geodesy gives, areas closing on the screen and
// the buttons.

#include "fakemapfixture.h"

#include "support/dialogdriver.h"

#include "app/overlays/measuredlg.h"
#include "app/overlays/measurefigures.h"
#include "foundation/geodesic.h"
#include "platform/text/cp932.h"

#include <QtWidgets/QRadioButton>

#include <cmath>
#include <string>

namespace {

using platform::text::Cp932ToUtf8;

// Holds the dialog together with the two figures it is given by pointer. The figures are declared
// before the dialog, so they are destroyed after it.
class MeasureDlgTest : public FakeMapTest {
protected:
    void SetUp() override
    {
        FakeMapTest::SetUp();
        ASSERT_TRUE(m_dlg.Create(&m_parent, &m_map, &m_line, &m_arrow));
    }
    void TearDown() override
    {
        // A test may already have closed the dialog, as the last one does with Cancel; the handle
        // is then null and there is no window left to destroy.
        if (m_dlg.GetSafeHwnd())
            m_dlg.DestroyWindow();
        FakeMapTest::TearDown();
    }
    // Dialog texts are in code page 932; they are turned into UTF-8 to compare with the literals
    // here.
    std::string Text(int nID) const
    {
        CString text;
        m_dlg.GetDlgItemText(nID, text);
        return Cp932ToUtf8(text.str());
    }
    void Click(int nID) { wintest::Click(m_dlg.GetWidget(), nID); }
    void ChooseMode(int nID) { wintest::Find<QRadioButton>(m_dlg.GetWidget(), nID)->click(); }
    // Takes window pixels and passes the matching latitude and longitude, as a click on the map
    // would give. AddPoint must answer 1.
    void AddAt(double x, double y)
    {
        const CLatLong position = At(x, y);
        EXPECT_EQ(m_dlg.AddPoint(position.latitude, position.longitude), 1);
    }
    bool Enabled(int nID) const { return m_dlg.GetDlgItem(nID)->IsWindowEnabled(); }

    CMeasureLine m_line;
    CMeasureArrow m_arrow;
    CMeasureDlg m_dlg;
};

// The expected distance comes from the geodesic routine itself, which takes radians; the two
// azimuths it also returns are dropped.
double Metres(const CLatLong& a, const CLatLong& b)
{
    double distance = 0, forward = 0, backward = 0;
    GeodesicDistance(a.latitude * M_PI / 180, a.longitude * M_PI / 180, b.latitude * M_PI / 180,
                     b.longitude * M_PI / 180, &distance, &forward, &backward, 0);
    return distance;
}

TEST_F(MeasureDlgTest, ADistanceSumsTheStepsBetweenThePoints)
{
    EXPECT_TRUE(m_line.IsVisible());
    EXPECT_FALSE(Enabled(CMeasureDlg::IDC_CLEAR));
    EXPECT_EQ(Text(CMeasureDlg::IDC_EXPLANATION), "測定点間の距離を測定し合計します。");
    AddAt(10, 10);
    // One point makes no step yet, so there is no result, but it can already be taken back.
    EXPECT_EQ(Text(CMeasureDlg::IDC_RESULT), "");
    EXPECT_TRUE(Enabled(CMeasureDlg::IDC_BACK));
    AddAt(210, 10);
    AddAt(210, 160);
    const double metres = Metres(At(10, 10), At(210, 10)) + Metres(At(210, 10), At(210, 160));
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.1f (m)", metres);
    // Only the metre figure is searched for, since the result holds a heading and may hold more
    // around it.
    EXPECT_NE(Text(CMeasureDlg::IDC_RESULT).find(expected), std::string::npos) << Text(CMeasureDlg::IDC_RESULT);
    EXPECT_EQ(m_line.GetPointCount(), 3);
}

TEST_F(MeasureDlgTest, TwoEqualPointsMeasureNothing)
{
    AddAt(50, 50);
    AddAt(50, 50);
    // Finding the text at position 0 means the result starts with it. Equal points are a valid
    // distance of zero, but they have no direction, so the second half expects an empty result.
    EXPECT_EQ(Text(CMeasureDlg::IDC_RESULT).rfind("\n［距離］\n  0.0 (m)", 0), 0u);
    ChooseMode(CMeasureDlg::IDC_DIRECTION);
    AddAt(50, 50);
    AddAt(50, 50);
    EXPECT_EQ(Text(CMeasureDlg::IDC_RESULT), "");
}

// A shape closes when its last click lies within 9 pixels of the first;
// at 10 it stays open, and a crossing ring has no area.
TEST_F(MeasureDlgTest, AnAreaClosesWithinTenPixelsOfItsFirstPoint)
{
    struct Case {
        double x, y;
        const char* result;
    };
    // The limit holds for each axis by itself: (109, 109) is about 12.7 pixels from (100, 100) in
    // a straight line and still closes, while 10 pixels along one axis does not.
    const Case cases[] = {
        {109, 109, "\n［面積］"},
        {110, 100, "\n面積を測定できません\n"},
        {100, 110, "\n面積を測定できません\n"},
    };
    for (const Case& c : cases) {
        ChooseMode(CMeasureDlg::IDC_AREA);
        // Going by way of the distance mode makes the next choice a real change of mode even after
        // an earlier case, and the points must be gone after it.
        ChooseMode(CMeasureDlg::IDC_DISTANCE);
        ChooseMode(CMeasureDlg::IDC_AREA);
        EXPECT_EQ(m_line.GetPointCount(), 0);
        AddAt(100, 100);
        AddAt(300, 100);
        AddAt(300, 200);
        AddAt(c.x, c.y);
        // Compares only the beginning, because a measured area has its figures after the heading.
        EXPECT_EQ(Text(CMeasureDlg::IDC_RESULT).substr(0, std::string(c.result).size()), c.result) << c.x;
    }
    // After a closed area the next click starts a new line.
    ChooseMode(CMeasureDlg::IDC_DISTANCE);
    ChooseMode(CMeasureDlg::IDC_AREA);
    AddAt(100, 100);
    AddAt(300, 100);
    AddAt(300, 200);
    AddAt(100, 200);
    AddAt(105, 95);
    EXPECT_NE(Text(CMeasureDlg::IDC_RESULT).find("(平方m)"), std::string::npos);
    EXPECT_EQ(Text(CMeasureDlg::IDC_EXPLANATION), "測定点入力で、面積を測定します。");
    // The closing click is kept where it was made, 5 pixels off on each axis, and is not moved
    // onto the first point.
    EXPECT_EQ(m_line.GetPoint(4).latitude, At(105, 95).latitude);
    AddAt(20, 20);
    EXPECT_EQ(m_line.GetPointCount(), 1);
    EXPECT_EQ(Text(CMeasureDlg::IDC_RESULT), "");

    // A bow tie crosses itself.
    m_dlg.AddPoint(At(300, 20).latitude, At(300, 20).longitude);
    AddAt(20, 120);
    AddAt(300, 120);
    // One pixel from the first point (20, 20), so the ring does close; it fails because its second
    // and fourth sides cross near (160, 70).
    AddAt(21, 21);
    EXPECT_EQ(Text(CMeasureDlg::IDC_RESULT), "\n面積を測定できません\n");
}

TEST_F(MeasureDlgTest, DirectionTakesAReferenceThenMeasuredPoints)
{
    // This point belongs to the distance mode. After the switch the dialog asks for a reference
    // point, so it was not carried over.
    AddAt(10, 10);
    ChooseMode(CMeasureDlg::IDC_DIRECTION);
    EXPECT_FALSE(m_line.IsVisible());
    EXPECT_TRUE(m_arrow.IsVisible());
    EXPECT_EQ(Text(CMeasureDlg::IDC_INPUT_LABEL), "基準点入力");
    AddAt(100, 200);
    EXPECT_EQ(Text(CMeasureDlg::IDC_INPUT_LABEL), "測定点入力");
    EXPECT_EQ(Text(CMeasureDlg::IDC_EXPLANATION), "次の入力点から測定点となります。");
    // Window y grows southwards, so this point lies due north of the reference at (100, 200), and
    // the way back is exactly 180 degrees.
    AddAt(100, 100);
    EXPECT_NE(Text(CMeasureDlg::IDC_RESULT).find("(北)\n・測定点から見た基準点\n［向き］  180度 0分 0.00秒 (南)"),
              std::string::npos)
        << Text(CMeasureDlg::IDC_RESULT);
    // Back takes the measured point, then the reference point.
    Click(CMeasureDlg::IDC_BACK);
    // The reference point is still there after one step back, so the result is empty but Back
    // stays enabled.
    EXPECT_EQ(Text(CMeasureDlg::IDC_RESULT), "");
    EXPECT_TRUE(Enabled(CMeasureDlg::IDC_BACK));
    Click(CMeasureDlg::IDC_BACK);
    EXPECT_FALSE(Enabled(CMeasureDlg::IDC_BACK));
    EXPECT_FALSE(m_arrow.IsSet());
}

// The point about 500 m from the reference in the direction whose azimuth
// (degrees, -180..180) the geodesic routine gives, found by correcting the
// heading until the routine answers the azimuth.
CLatLong InDirection(const CLatLong& reference, double azimuth)
{
    // A rough length is enough: it only sets how far away the point lies, and the loop corrects
    // the direction.
    const double metresPerDegree = 111000.0;
    double heading = azimuth;
    CLatLong point;
    for (int step = 0; step < 20; ++step) {
        const double radians = heading * M_PI / 180.0;
        // A degree of longitude shrinks with the cosine of the latitude, so the eastward step is
        // divided by it. Due north, 500 m is about 0.0045 degrees.
        point = CLatLong(reference.latitude + 500.0 / metresPerDegree * std::cos(radians),
                         reference.longitude + 500.0 / metresPerDegree * std::sin(radians) /
                                                   std::cos(reference.latitude * M_PI / 180.0));
        double distance = 0, forward = 0, backward = 0;
        GeodesicDistance(reference.latitude * M_PI / 180, reference.longitude * M_PI / 180, point.latitude * M_PI / 180,
                         point.longitude * M_PI / 180, &distance, &forward, &backward, 0);
        double found = forward * 180.0 / M_PI;
        // Brings the routine's azimuth into the range of the wanted one: 359.691 becomes -0.309,
        // so the correction below is not a whole turn off.
        if (found > 180.0)
            found -= 360.0;
        // Adds what the azimuth still lacks, so the next step starts from a better heading.
        heading += azimuth - found;
    }
    return point;
}

// A direction less than a degree west of north keeps its minus sign, and
// seconds a hair under the next minute show as that minute, not as 60.00.
TEST_F(MeasureDlgTest, DirectionsShowTheirSignAndNoSixtySeconds)
{
    ChooseMode(CMeasureDlg::IDC_DIRECTION);
    const CLatLong reference = At(200, 150);
    // 0.309 degrees is 18.54 minutes, or 18 minutes 32.40 seconds; the whole degrees are 0, which
    // has no sign of its own. 45.4999997 degrees is 45 degrees 29 minutes 59.999 seconds, which
    // two decimals would round to 60.00, so it must carry into 30 minutes.
    const struct {
        double azimuth;
        const char* shown;
    } kDirections[] = {
        {-0.309, "［向き］   -0度18分32.40秒 (北)"},
        {45.4999997, "［向き］   45度30分 0.00秒 (北東)"},
        {-45.4999997, "［向き］  -45度30分 0.00秒 (北西)"},
        {0.309, "［向き］    0度18分32.40秒 (北)"},
    };
    for (const auto& direction : kDirections) {
        // Drops the last case's reference as well, so that the next point is taken as a reference
        // and not as a further measured point.
        Click(CMeasureDlg::IDC_CLEAR);
        EXPECT_EQ(m_dlg.AddPoint(reference.latitude, reference.longitude), 1);
        const CLatLong measured = InDirection(reference, direction.azimuth);
        EXPECT_EQ(m_dlg.AddPoint(measured.latitude, measured.longitude), 1);
        const std::string result = Text(CMeasureDlg::IDC_RESULT);
        // The result must start with the view from the reference; the line break after the
        // direction makes sure nothing follows the compass name.
        EXPECT_EQ(result.rfind(std::string("\n・基準点から見た測定点\n") + direction.shown + "\n", 0), 0u) << result;
    }
}

TEST_F(MeasureDlgTest, ClearAndCloseDropThePoints)
{
    AddAt(10, 10);
    AddAt(20, 20);
    Click(CMeasureDlg::IDC_CLEAR);
    EXPECT_EQ(m_line.GetPointCount(), 0);
    EXPECT_EQ(Text(CMeasureDlg::IDC_RESULT), "測定点をクリアしました。");
    EXPECT_FALSE(Enabled(CMeasureDlg::IDC_CLEAR));
    // Gives the dialog a point again, so that the zero count below is the work of closing it.
    AddAt(10, 10);
    Click(IDCANCEL);
    // Cancel destroys the window, yet both figures live on in the fixture and must be left hidden.
    EXPECT_EQ(m_dlg.GetSafeHwnd(), HWND(0));
    EXPECT_EQ(m_line.GetPointCount(), 0);
    EXPECT_FALSE(m_line.IsVisible());
    EXPECT_FALSE(m_arrow.IsVisible());
}

} // namespace
