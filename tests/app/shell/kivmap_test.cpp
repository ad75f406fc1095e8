// The map control wrapper against the fake map control: each member is one
// call with the control's dispatch identifier and its argument types; and
// the coordinate adapter over it.

#include "app/fakemap/fakemap.h"

#include "app/shell/kivdoc.h"
#include "app/map/kivmap.h"
#include "app/map/mapcoordadapter.h"
#include "app/shell/mapdrivers.h"
#include "platform/com/cocreate.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "support/controlmodule.h"
#include "support/messageboxrecorder.h"
#include "support/tempfolder.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;
using Calls = std::vector<std::string>;

// Gives a test a live map wrapper on the fake control. SetUp registers the fake module, opens a
// host window and creates m_map in it as a child. A test then feeds answers in through FakeScript,
// calls the wrapper, and compares either the returned values or the trace that FakeCalls reads
// back. The control is made by plain Create here, not by CreateMapControl, whose own property
// settings have a separate test.
class KivMapTest : public ::testing::Test {
protected:
    // The order is fixed: the module must be registered before Create can find the control, and
    // the host must exist before it can be a parent. A failed ASSERT here makes the framework skip
    // the test body, yet TearDown still runs.
    void SetUp() override
    {
        ASSERT_EQ(CallEntry(kFakeMapModule, "DllRegisterServer"), S_OK);
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 320, 240, 0, 0));
        ASSERT_TRUE(m_map.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 300, 200), &m_parent, kMapControlID));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        m_map.DestroyWindow();
        // Runs the deletions that deleteLater has queued, which would otherwise wait for an event
        // loop that these tests do not run. It comes before CoFreeUnusedLibraries so that objects
        // still queued are gone when the module is asked whether it can be unloaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoFreeUnusedLibraries();
    }

    // The calls the action makes, and only those.
    Calls CallsOf(const std::function<void()>& action)
    {
        // Drops what was recorded earlier, so the returned list holds the action's calls alone and
        // a test can compare it whole; one call too many fails as surely as a wrong one.
        FakeReset(m_map);
        action();
        return FakeCalls(m_map);
    }

    // Declared first so that it is built before SetUp registers the module and, as members die in
    // reverse order, outlives the map and its host.
    ScopedRegistryFolder m_registry;
    CWnd m_parent;
    CKivMapEx m_map;
};

TEST_F(KivMapTest, PropertiesGoToTheirDispatchIdentifiersWithTheirTypes)
{
    // The expected text reads object, dispatch identifier, kind of access, then type and value of
    // an argument. SetLayerScale(150000) gives "map 4 put I4:150000". A property's get and put
    // share one identifier.
    struct Case { const char* what; std::function<void(const CKivMap&)> call; const char* expect; };
    // TRUE must arrive as the automation value -1, not as 1, hence "BOOL:-1" in the puts. The hWnd
    // row uses -515, the standard identifier for a control's window handle, so it lies outside the
    // control's own numbering.
    const Case cases[] = {
        {"AreaCode", [](const CKivMap& m) { m.GetAreaCode(); }, "map 1 get"},
        {"AreaCode put", [](const CKivMap& m) { m.SetAreaCode("13"); }, "map 1 put BSTR:13"},
        {"LayerScale", [](const CKivMap& m) { m.GetLayerScale(); }, "map 4 get"},
        {"LayerScale put", [](const CKivMap& m) { m.SetLayerScale(150000); }, "map 4 put I4:150000"},
        {"ScrollBar put", [](const CKivMap& m) { m.SetScrollBar(TRUE); }, "map 5 put BOOL:-1"},
        {"MouseScroll", [](const CKivMap& m) { m.GetMouseScroll(); }, "map 6 get"},
        {"MouseScroll put", [](const CKivMap& m) { m.SetMouseScroll(FALSE); }, "map 6 put BOOL:0"},
        {"hWnd", [](const CKivMap& m) { m.GetHWnd(); }, "map -515 get"},
        {"IsScrolling", [](const CKivMap& m) { m.GetIsScrolling(); }, "map 8 get"},
        {"VisibleText", [](const CKivMap& m) { m.GetVisibleText(); }, "map 9 get"},
        {"VisibleText put", [](const CKivMap& m) { m.SetVisibleText(TRUE); }, "map 9 put BOOL:-1"},
        {"PaletteID", [](const CKivMap& m) { m.GetPaletteID(); }, "map 18 get"},
        {"PaletteID put", [](const CKivMap& m) { m.SetPaletteID(2); }, "map 18 put I2:2"},
        {"BitmapMagnify", [](const CKivMap& m) { m.GetBitmapMagnify(); }, "map 19 get"},
        {"BitmapMagnify put", [](const CKivMap& m) { m.SetBitmapMagnify(1.5); }, "map 19 put R8:1.5"},
        {"DetailedArea", [](const CKivMap& m) { m.GetDetailedArea(); }, "map 22 get"},
        {"DetailedArea put", [](const CKivMap& m) { m.SetDetailedArea(TRUE); }, "map 22 put BOOL:-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallsOf([&] { c.call(m_map); }), Calls{c.expect}) << c.what;
}

// Checks the way back: the script sets a property's answer as name=value, one to a line, and the
// wrapper must hand it over in its own type, so "MouseScroll=1" reads as TRUE and
// "BitmapMagnify=2.5" as a double.
TEST_F(KivMapTest, PropertiesReturnWhatTheControlAnswers)
{
    FakeScript(m_map, "AreaCode=13\nLayerScale=600000\nMouseScroll=1\nIsScrolling=1\nPaletteID=3\n"
                      "BitmapMagnify=2.5\nDetailedArea=1\nVisibleText=1");
    EXPECT_EQ(m_map.GetAreaCode(), CString("13"));
    EXPECT_EQ(m_map.GetLayerScale(), 600000);
    EXPECT_TRUE(m_map.GetMouseScroll());
    EXPECT_TRUE(m_map.GetIsScrolling());
    EXPECT_EQ(m_map.GetPaletteID(), 3);
    EXPECT_EQ(m_map.GetBitmapMagnify(), 2.5);
    EXPECT_TRUE(m_map.GetDetailedArea());
    EXPECT_TRUE(m_map.GetVisibleText());
    // The script says nothing of hWnd: the handle the control reports over automation must be the
    // same window the wrapper is attached to.
    EXPECT_EQ(static_cast<HWND>(m_map.GetHWnd()), m_map.GetSafeHwnd());
    // Replaces the scripted "13" and reads it back through the control, so text of two-byte
    // characters has to survive the conversion in both directions.
    m_map.SetAreaCode(Cp932Literal("関東").c_str());
    EXPECT_EQ(m_map.GetAreaCode(), CString(Cp932Literal("関東")));
}

TEST_F(KivMapTest, MethodsGoToTheirDispatchIdentifiersWithTheirTypes)
{
    // Targets for the out arguments. They are traced as a bare "I4&" or "R8&" with no value, so
    // what they hold from one case to the next does not affect the comparison.
    LONG a = 0;
    LONG b = 0;
    double x = 0;
    double y = 0;
    struct Case { const char* what; std::function<void()> call; const char* expect; };
    // Arguments are given distinct values within a call so that two swapped ones show up in the
    // trace. Whole numbers passed for a double must still go as R8, as the 2 of IncludeMeterPoint
    // does.
    const Case cases[] = {
        {"MoveTo", [&] { m_map.MoveTo(1, 2, 3, 4); }, "map 23 call I4:1 I4:2 I4:3 I4:4"},
        {"DeleteText", [&] { m_map.DeleteText(77); }, "map 25 call I4:77"},
        {"GetMouseLatLong", [&] { m_map.GetMouseLatLong(&a, &b); }, "map 26 call I4& I4&"},
        {"GetMousePoint", [&] { m_map.GetMousePoint(&a, &b); }, "map 29 call I4& I4&"},
        {"GetLogPoint", [&] { m_map.GetLogPoint(5, 6, &a, &b); }, "map 30 call I4:5 I4:6 I4& I4&"},
        {"GetLatLongPoint", [&] { m_map.GetLatLongPoint(7, 8, &a, &b); }, "map 31 call I4:7 I4:8 I4& I4&"},
        {"LatLongToMeter", [&] { m_map.LatLongToMeter(9, 10, &x, &y); }, "map 39 call I4:9 I4:10 R8& R8&"},
        {"MeterToLatLong", [&] { m_map.MeterToLatLong(1.5, -2.5, &a, &b); }, "map 40 call R8:1.5 R8:-2.5 I4& I4&"},
        {"GetDistance", [&] { m_map.GetDistance(1, 2, 3, 4); }, "map 41 call I4:1 I4:2 I4:3 I4:4"},
        {"GetAngle", [&] { m_map.GetAngle(5, 6, 7, 8); }, "map 42 call I4:5 I4:6 I4:7 I4:8"},
        {"GetMapImage", [&] { m_map.GetMapImage(11, 1, 2, 3, 4, 5, 6); },
         "map 43 call I4:11 I4:1 I4:2 I4:3 I4:4 I4:5 I4:6"},
        {"AddTextEx", [&] { m_map.AddTextEx(1, 2, "Tokyo", 3, TRUE, 4, 5); },
         "map 44 call I4:1 I4:2 BSTR:Tokyo I2:3 BOOL:-1 I4:4 I4:5"},
        {"MeterToLog", [&] { m_map.MeterToLog(0.5, 0.25, &a, &b); }, "map 45 call R8:0.5 R8:0.25 I4& I4&"},
        {"LogToMeter", [&] { m_map.LogToMeter(3, 4, &x, &y); }, "map 46 call I4:3 I4:4 R8& R8&"},
        {"GetMouseMeter", [&] { m_map.GetMouseMeter(&x, &y); }, "map 47 call R8& R8&"},
        {"IncludeMeterPoint", [&] { m_map.IncludeMeterPoint(1.25, 2); }, "map 48 call R8:1.25 R8:2"},
        {"GetLayerBlockScale", [&] { m_map.GetLayerBlockScale(); }, "map 49 call"},
        {"GetMapImageWithLatLong", [&] { m_map.GetMapImageWithLatLong(11, 1, 2, 3, 4, 5, 6, 7); },
         "map 50 call I4:11 I4:1 I4:2 I4:3 I4:4 I4:5 I4:6 I4:7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallsOf(c.call), Calls{c.expect}) << c.what;
}

TEST_F(KivMapTest, MethodsReturnTheControlsResultAndOutValues)
{
    // For a method with out arguments the first number is the result and the rest fill them in
    // order: "GetLogPoint=1 120 80" returns TRUE with x = 120 and y = 80. For the others the
    // single number is the result.
    FakeScript(m_map, "MoveTo=1\nGetLogPoint=1 120 80\nGetLatLongPoint=0 5 6\nLatLongToMeter=1 -12.5 30.25\n"
                      "GetDistance=1234.5\nGetAngle=-45.5\nAddTextEx=42\nGetLayerBlockScale=600000\n"
                      "GetMapImage=2\nIncludeMeterPoint=1");
    EXPECT_TRUE(m_map.MoveTo(1, 2, 3, 4));
    LONG x = 0;
    LONG y = 0;
    EXPECT_TRUE(m_map.GetLogPoint(1, 2, &x, &y));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 80);
    // A FALSE result leaves the out values as the control left them.
    EXPECT_FALSE(m_map.GetLatLongPoint(1, 2, &x, &y));
    // x and y still held 120 and 80 from the call before, so 5 and 6 prove that the values were
    // written through although the result was FALSE.
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    double east = 0;
    double north = 0;
    EXPECT_TRUE(m_map.LatLongToMeter(1, 2, &east, &north));
    EXPECT_EQ(east, -12.5);
    EXPECT_EQ(north, 30.25);
    EXPECT_EQ(m_map.GetDistance(1, 2, 3, 4), 1234.5);
    EXPECT_EQ(m_map.GetAngle(1, 2, 3, 4), -45.5);
    EXPECT_EQ(m_map.AddTextEx(1, 2, "t", 0, FALSE, 3, 4), 42);
    EXPECT_EQ(m_map.GetLayerBlockScale(), 600000);
    EXPECT_EQ(m_map.GetMapImage(0, 0, 0, 1, 1, 0, 0), 2);
    EXPECT_TRUE(m_map.IncludeMeterPoint(0, 0));
}

// Walks from the map to its collections and on to their items, checking the answers on the way and
// the complete trace at the end. A call added, dropped or moved in these blocks has to be matched
// in the expected list.
TEST_F(KivMapTest, CollectionsAndTheirItemsThroughTheirDrivers)
{
    // Items are separated by semicolons and their fields by bars: an area is title and code, a
    // layer is title, scale and enabled flag. Items count from 0, so GetItem(1) on
    // "Japan|JP;Kanto|13" is Kanto with code 13.
    FakeScript(m_map, "Areas=Japan|JP;Kanto|13\nUserAreas=Cut|U1\nLayers=Wide|3000000|1;Town|30000|0\n"
                      "Palettes=Normal|0;Night|1\nIntersectLayer=2\nInclude=1\nAppend=1\nDelete=1");
    {
        CAreaCollect areas(m_map.GetAreaCollect());
        EXPECT_EQ(areas.GetCount(), 2);
        CDispArea area(areas.GetItem(1));
        EXPECT_EQ(area.GetTitle(), CString("Kanto"));
        EXPECT_EQ(area.GetAreaCode(), CString("13"));
        EXPECT_EQ(area.IntersectLayer(1, 2, 3, 4, 5), 2);
    }
    {
        CUserAreaCollection userAreas(m_map.GetUserAreaCollect());
        EXPECT_EQ(userAreas.GetCount(), 1);
        // User areas are read through the same driver class as the built-in ones, so the code is
        // again identifier 2, traced on "userarea0" instead of "area1".
        CDispArea area(userAreas.GetItem(0));
        EXPECT_EQ(area.GetAreaCode(), CString("U1"));
        EXPECT_TRUE(userAreas.Append("U2", "C:\\CUT\\Kiv.ini"));
        EXPECT_TRUE(userAreas.Delete("U2"));
    }
    {
        CLayerCollect layers(m_map.GetLayerCollect());
        EXPECT_EQ(layers.GetCount(), 2);
        CDispLayer layer(layers.GetItem(1));
        EXPECT_EQ(layer.GetTitle(), CString("Town"));
        EXPECT_EQ(layer.GetLayerScale(), 30000);
        EXPECT_FALSE(layer.GetEnabled());
        EXPECT_TRUE(layer.Include(7, 8));
    }
    {
        CPaletteCollection palettes(m_map.GetPaletteCollect());
        EXPECT_EQ(palettes.GetCount(), 2);
        CDispPalette palette(palettes.GetItem(1));
        EXPECT_EQ(palette.GetTitle(), CString("Night"));
        EXPECT_EQ(palette.GetPaletteID(), 1);
    }
    {
        CContextMenu menu(m_map.GetContextMenu());
        menu.SetEnabled(FALSE);
    }
    const Calls expect = {
        "map 2 get", "areas 1 get", "areas 2 get I4:1", "area1 1 get", "area1 2 get",
        "area1 5 call I4:1 I4:2 I4:3 I4:4 I4:5",
        "map 20 get", "userareas 1 get", "userareas 4 get I4:0", "userarea0 2 get",
        "userareas 2 call BSTR:U2 BSTR:C:\\CUT\\Kiv.ini", "userareas 3 call BSTR:U2",
        "map 3 get", "layers 1 get", "layers 2 get I4:1", "layer1 1 get", "layer1 2 get", "layer1 3 get",
        "layer1 4 call I4:7 I4:8",
        "map 17 get", "palettes 1 get", "palettes 2 get I4:1", "palette1 1 get", "palette1 2 get",
        "map 7 get", "menu 1 put BOOL:0",
    };
    EXPECT_EQ(FakeCalls(m_map), expect);
}

// Does not use the fixture, because that would register the control whose absence is tested here.
TEST(KivMapWithoutControl, FailsOnceWithAMessageAndAnswersNothing)
{
    ScopedRegistryFolder registry;  // nothing registered
    const wintest::MessageBoxRecorder shown;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 320, 240, 0, 0));
    // Two separate wrappers, so that the single message is shown to hold across maps and not just
    // for repeated tries on one.
    CKivMapEx first;
    CKivMapEx second;
    EXPECT_FALSE(first.CreateMapControl(&parent));
    EXPECT_FALSE(second.CreateMapControl(&parent));
    // Stops the test when the count is wrong, since the next check indexes the first message.
    ASSERT_EQ(shown.Texts().size(), 1u) << "told once";
    EXPECT_NE(shown.Texts()[0].find("VSTRN98.OCX"), std::string::npos);
    EXPECT_EQ(parent.GetDlgItem(kMapControlID), nullptr);

    // Nothing is called: the map reads as no area open.
    EXPECT_EQ(first.GetAreaCode(), CString());
    LONG x = 9;
    LONG y = 9;
    EXPECT_FALSE(first.GetLogPoint(1, 2, &x, &y));
    EXPECT_EQ(first.GetAreaCollect(), nullptr);
    // With no control the put is dropped and not remembered by the wrapper: the scale reads 0
    // afterwards, not 100.
    first.SetLayerScale(100);
    EXPECT_EQ(first.GetLayerScale(), 0);
    parent.DestroyWindow();
}

// Covers CreateMapControl when the control is registered. It uses a control of its own beside the
// fixture's, in a separate host window.
TEST_F(KivMapTest, TheMapControlOfTheProgramScrollsByBarsAndMouseAndStaysHidden)
{
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, 320, 240, 0, 0));
    CKivMapEx hosted;
    ASSERT_TRUE(hosted.CreateMapControl(&view));
    EXPECT_EQ(view.GetDlgItem(kMapControlID)->GetSafeHwnd(), hosted.GetSafeHwnd());
    EXPECT_FALSE(hosted.GetStyle() & WS_VISIBLE);
    CRect client;
    hosted.GetClientRect(&client);
    // The size comes from the host's client area, 320 by 240; the caller passes no rectangle.
    EXPECT_EQ(client, CRect(0, 0, 320, 240));
    EXPECT_EQ(FakeCalls(hosted), (Calls{"map 5 put BOOL:-1", "map 6 put BOOL:-1"}));
    view.DestroyWindow();
    hosted.DestroyWindow();
}

} // namespace

// The adapter that overlay code converts through: degrees rounded half up
// to milliseconds of arc on the way in, the longitude folded on the way
// out, and (0, 0) when the control cannot convert.
TEST_F(KivMapTest, CoordAdapterConvertsThroughTheControl)
{
    const CMapCoordAdapter adapter(&m_map);
    struct Case { double latitude; double longitude; const char* expect; };
    // A degree is 3,600,000 milliseconds of arc, so 35 becomes 126000000. In the second row the
    // extra 0.36 is rounded away. In the third, -0.72 plus a half is -0.22, and dropping the
    // fraction toward zero leaves 0.
    const Case cases[] = {
        {35.0, 139.0, "map 30 call I4:126000000 I4:500400000 I4& I4&"},
        {35.0000001, 139.0, "map 30 call I4:126000000 I4:500400000 I4& I4&"},
        {-0.0000002, 0.0, "map 30 call I4:0 I4:0 I4& I4&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallsOf([&] { adapter.LatLongToPoint(CLatLong(c.latitude, c.longitude)); }), Calls{c.expect})
            << c.latitude;

    // The scripted longitude is one millisecond past 180 degrees (648000000), so it must come back
    // from the other side: about 180.0000003 less 360 is -179.9999997.
    FakeScript(m_map, "GetLogPoint=1 120 80\nGetLatLongPoint=1 126000000 648000001\nLayerScale=600000\n"
                      "BitmapMagnify=1.5");
    EXPECT_EQ(adapter.LatLongToPoint(CLatLong(35, 139)), CPoint(120, 80));
    const CLatLong folded = adapter.PointToLatLong(CPoint(3, 4));
    EXPECT_DOUBLE_EQ(folded.latitude, 35.0);
    EXPECT_NEAR(folded.longitude, -179.9999997, 1e-7);
    EXPECT_EQ(adapter.GetLayerScale(), 600000);
    EXPECT_DOUBLE_EQ(adapter.GetBitmapMagnify(), 1.5);

    // The refused calls still carry plausible out values, so (0, 0) can come back only if the
    // adapter looks at the result before using them.
    FakeScript(m_map, "GetLogPoint=0 120 80\nGetLatLongPoint=0 126000000 500400000");
    EXPECT_EQ(adapter.LatLongToPoint(CLatLong(35, 139)), CPoint(0, 0));
    const CLatLong refused = adapter.PointToLatLong(CPoint(3, 4));
    EXPECT_EQ(refused.latitude, 0.0);
    EXPECT_EQ(refused.longitude, 0.0);
}

// Positions no map holds reach the control held inside its 32-bit range,
// never as an undefined conversion: a value too large for it as its
// largest, one that is not a number as 0; the longitude folded once first.
TEST_F(KivMapTest, CoordAdapterHoldsPositionsOutsideTheRangeAtItsEnds)
{
    const CMapCoordAdapter adapter(&m_map);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case { double latitude; double longitude; const char* expect; };
    // The fold applies beyond 180 degrees, not at it: 180 and -180 go through unchanged, while 181
    // becomes -179. That is -644400000, and adding a half and dropping the fraction gives
    // -644399999. Latitude is not folded: 596 degrees is 2145600000, just under the 32-bit limit
    // of 2147483647, and passes as it is. 1000 folds once to 640, or 2304000000, and is held at
    // the limit.
    const Case cases[] = {
        {90.0, 180.0, "map 30 call I4:324000000 I4:648000000 I4& I4&"},
        {-90.0, -180.0, "map 30 call I4:-323999999 I4:-647999999 I4& I4&"},  // halves round up
        {1e300, -1e300, "map 30 call I4:2147483647 I4:-2147483648 I4& I4&"},
        {infinity, -infinity, "map 30 call I4:2147483647 I4:-2147483648 I4& I4&"},
        {nan, nan, "map 30 call I4:0 I4:0 I4& I4&"},
        {0.0, 1000.0, "map 30 call I4:0 I4:2147483647 I4& I4&"},  // 640 after the fold
        {596.0, 181.0, "map 30 call I4:2145600000 I4:-644399999 I4& I4&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallsOf([&] { adapter.LatLongToPoint(CLatLong(c.latitude, c.longitude)); }), Calls{c.expect})
            << c.latitude << " " << c.longitude;
}

// The document's map: scrolling by bars and mouse, the control's own menu
// off, and the user areas added one by one, an area the control refuses
// with an automation error not keeping the others out.
TEST(KivDocMap, MadeWithoutTheControlsMenuAndWithEveryUserArea)
{
    ScopedRegistryFolder registry;
    ASSERT_EQ(CallEntry(kFakeMapModule, "DllRegisterServer"), S_OK);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 320, 240, 0, 0));
    CKivDoc doc;
    // The document is a local variable here, so it must not delete itself.
    doc.m_bAutoDelete = FALSE;
    // An empty list of user areas: the trace below still shows the collection being fetched (map
    // 20), with no append after it. The menu is switched off through its own object, fetched as
    // map 7 and then set to FALSE.
    ASSERT_TRUE(doc.CreateMapControl(&parent, {}));
    ASSERT_NE(doc.m_map.GetSafeHwnd(), 0u);
    EXPECT_EQ(FakeCalls(doc.m_map), (Calls{"map 5 put BOOL:-1", "map 6 put BOOL:-1", "map 7 get",
                                          "menu 1 put BOOL:0", "map 20 get"}));

    FakeScript(doc.m_map, "AppendRefuses=BAD\nAppend=1");
    FakeReset(doc.m_map);
    // The refused area stands in the middle, so the call for U2 shows that the loop goes on after
    // the error. The collection is fetched once and serves the three appends.
    doc.AppendUserAreas({{"U1", "C:\\U1\\Kiv.ini"}, {"BAD", "C:\\BAD\\Kiv.ini"}, {"U2", "C:\\U2\\Kiv.ini"}});
    EXPECT_EQ(FakeCalls(doc.m_map),
              (Calls{"map 20 get", "userareas 2 call BSTR:U1 BSTR:C:\\U1\\Kiv.ini",
                     "userareas 2 call BSTR:BAD BSTR:C:\\BAD\\Kiv.ini", "userareas 2 call BSTR:U2 BSTR:C:\\U2\\Kiv.ini"}));
    doc.m_map.DestroyWindow();
    parent.DestroyWindow();
    // The same closing steps as the fixture's TearDown, repeated because this test stands outside
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CoFreeUnusedLibraries();
}
