// The map control's methods as a host calls them, where both editions
// answer alike: the layer steps of Zoom and Wide, what only asks about a
// place leaves the window's map as it was, hosts that close the area or
// destroy the window from inside an event, figures reaching far outside the
// window, properties that change the picture shown at once, and the about
// box.

#include "controlcore/module/mapmethodshost.h"

#include "controlcore/mapviewinput.h"

#include "platform/gdi/dc.h"
#include "support/figurecheck.h"
#include "support/imagecheck.h"
#include "support/automationarrays.h"
#include "support/widgetinput.h"
#include "support/winsupport.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using dispatchtest::Call;
using dispatchtest::LeftOut;

using MapMethodsTest = OverBothModules<MapMethodsHostTest>;

// Zoom goes to the most detailed layer at the centre, Wide to the widest;
// each tells LayerChanged and the host's bound property once, a refused
// step nothing.
TEST_P(MapMethodsTest, ZoomAndWideTellTheChangeOfLayer)
{
    OpenAt(kTokyoStation, 150000);
    const struct {
        DISPID method;
        BOOL done;
        LONG to;
    } steps[] = {
        {m_module.zoom, TRUE, 30000},
        {m_module.zoom, FALSE, 30000},
        {m_module.wide, TRUE, 3000000},
        {m_module.wide, FALSE, 3000000},
    };
    LONG from = 150000;
    for (const auto& s : steps) {
        m_host.Clear();
        EXPECT_EQ(Call<LONG>(m_control, s.method, VT_BOOL, VTS_NONE), s.done) << s.method;
        EXPECT_EQ(GetLayerScale(), s.to);
        const std::vector<std::string> expected =
            s.done ? std::vector<std::string>{"3 I4:" + std::to_string(from) + " I4:" + std::to_string(s.to)}
                   : std::vector<std::string>{};
        EXPECT_EQ(m_host.Of(kLayerChanged), expected) << s.method;
        from = s.to;
    }
}

// A latitude beyond a pole lies on no map, in any layer mode, nor a pole
// on the wide sheets: the move is refused and the view stays where it was.
// (The wide sheets' Mercator answers the origin of its plane for them,
// which one of their pages holds.)
TEST_P(MapMethodsTest, AMoveBeyondAPoleIsRefused)
{
    OpenAt(kTokyoStation, 150000);
    for (const LONG latitude : {Msec(90.0), Msec(-90.0), Msec(135.0), LONG{INT32_MAX}, LONG{INT32_MIN}}) {
        for (const LONG mode : {0, 1, 2, 3}) {
            EXPECT_FALSE(MoveTo(latitude, Msec(kTokyoStation.longitude), mode, 3000000))
                << latitude << " in mode " << mode;
        }
    }
    // lmNoChange shows a place outside every page, but not one beyond a pole,
    // nor a pole on the wide sheets.
    for (const LONG latitude : {Msec(90.001), Msec(-135.0), LONG{INT32_MAX}}) {
        for (const LONG scale : {0, 3000000})
            EXPECT_FALSE(MoveTo(latitude, Msec(kTokyoStation.longitude), 4, scale)) << latitude << " at " << scale;
    }
    for (const LONG latitude : {Msec(90.0), Msec(-90.0)})
        EXPECT_FALSE(MoveTo(latitude, Msec(kTokyoStation.longitude), 4, 3000000)) << latitude << " on the wide sheets";
    EXPECT_EQ(GetLayerScale(), 150000);
    EXPECT_TRUE(m_host.m_events.empty());
}

// Whatever only asks about a place leaves the map the window shows as it
// was: with Tokyo Station at 1:30,000 the window shows the block of central
// Tokyo, and each of these asks about Yokohama, in the same layer's other
// block (the text added there lies outside the window).
TEST_P(MapMethodsTest, AskingAboutAnotherBlockLeavesTheWindowsMapAsItWas)
{
    OpenAt(kTokyoStation, 30000);
    const MapModule& module = m_module;
    const LONG latitude = Msec(kYokohamaStation.latitude);
    const LONG longitude = Msec(kYokohamaStation.longitude);
    const auto streets = CollectionItem(kLayerCollect, 3);
    ASSERT_EQ(Call<LONG>(*streets, 2, VT_I4), 30000);
    const auto area = CollectionItem(kAreaCollect, 0);
    const VARIANT leftOut = LeftOut();
    const LONG south = latitude - 20000, west = longitude - 20000, north = latitude + 20000, east = longitude + 20000;

    struct Case {
        const char* what;
        std::function<LONG()> ask;
        LONG answer;
    };
    const Case cases[] = {
        {"AddText", [&] { return module.addText(m_control, latitude, longitude, "x") != 0; }, 1},
        {"the layer item's Include",
         [&] { return Call<LONG>(*streets, module.layerInclude, VT_BOOL, VTS_I4 VTS_I4, latitude, longitude); }, TRUE},
        {"the layer item's Intersect",
         [&] {
             return Call<LONG>(*streets, module.layerIntersect, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT, south,
                               west, north, east, &leftOut);
         },
         2},
        {"the area item's Include",
         [&] { return Call<LONG>(*area, module.areaInclude, VT_BOOL, VTS_I4 VTS_I4, latitude, longitude); }, TRUE},
        {"the area item's IncludeLayer",
         [&] {
             return Call<LONG>(*area, module.areaIncludeLayer, VT_I4, VTS_I4 VTS_I4 VTS_I2 VTS_I4, latitude, longitude,
                               SHORT{3}, 0L);
         },
         30000},
        {"the area item's IntersectLayer",
         [&] {
             return Call<LONG>(*area, module.areaIntersectLayer, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, south, west,
                               north, east, 0L);
         },
         30000},
        {"GetMapImageWithLatLong at 1:30,000",
         [&] {
             QImage image(200, 150, QImage::Format_RGB32);
             CDC dc(&image);
             return Call<LONG>(m_control, module.getMapImageWithLatLong, module.mapImageAnswer,
                               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                               static_cast<LONG>(dc.GetSafeHdc()), 0L, 0L, 200L, 150L, latitude, longitude, 30000L);
         },
         module.mapImageDone},
        {"a MoveTo that finds no layer", [&] { return MoveTo(latitude, longitude, 1, 5000000); }, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), 4, 30000));
        m_map.UpdateWindow();
        const QImage shown = m_map.GetBackingImage()->copy();
        EXPECT_EQ(c.ask(), c.answer);
        m_map.Invalidate(FALSE);
        m_map.UpdateWindow();
        const QImage now = m_map.GetBackingImage()->copy();
        const int differing = DifferingPixels(now, shown);
        EXPECT_EQ(differing, 0);
        if (differing)
            now.save(QString(KIV_SCREENSHOT_DIR "/asking_%1_%2.png").arg(module.name).arg(&c - cases));
    }
    EXPECT_EQ(GetLayerScale(), 30000);
}

// A latitude at or beyond a pole lies on no map, though the widest layer's
// projection puts every such place at its own origin, amid Japan.
TEST_P(MapMethodsTest, APlaceAtOrBeyondAPoleLiesOnNoMap)
{
    OpenAt(kTokyoStation, 150000);
    const MapModule& module = m_module;
    const auto widest = CollectionItem(kLayerCollect, 0);
    ASSERT_EQ(Call<LONG>(*widest, 2, VT_I4), 3000000);
    const auto area = CollectionItem(kAreaCollect, 0);
    const LONG longitude = Msec(kTokyoStation.longitude);
    for (const LONG latitude : {Msec(90.0), Msec(-90.0), Msec(91.0), Msec(400.0), LONG{0x7FFFFFFF}, LONG{-0x7FFFFFFF - 1}}) {
        SCOPED_TRACE(latitude);
        EXPECT_FALSE(Call<LONG>(*area, module.areaInclude, VT_BOOL, VTS_I4 VTS_I4, latitude, longitude))
            << "the area item's Include";
        EXPECT_EQ(Call<LONG>(*area, module.areaIncludeLayer, VT_I4, VTS_I4 VTS_I4 VTS_I2 VTS_I4, latitude, longitude,
                             SHORT{0}, 0L),
                  0)
            << "the area item's IncludeLayer";
        EXPECT_FALSE(Call<LONG>(*widest, module.layerInclude, VT_BOOL, VTS_I4 VTS_I4, latitude, longitude))
            << "the widest layer item's Include";
        EXPECT_EQ(module.addText(m_control, latitude, longitude, "pole"), 0) << "AddText";
        EXPECT_FALSE(MoveTo(latitude, longitude, 0, 0)) << "MoveTo with lmMostWide";
    }
    // Corners far beyond the south pole, whose middle taken in 32 bits
    // would wrap round to Tokyo's latitude.
    const LONG south = -2021483648;
    const VARIANT leftOut = LeftOut();
    EXPECT_EQ(Call<LONG>(*widest, module.layerIntersect, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT, south,
                         longitude - 36000, south, longitude + 36000, &leftOut),
              0)
        << "the widest layer item's Intersect";
    EXPECT_EQ(Call<LONG>(*area, module.areaIntersectLayer, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, south,
                         longitude - 36000, south, longitude + 36000, 0L),
              0)
        << "the area item's IntersectLayer";
    EXPECT_EQ(GetLayerScale(), 150000) << "the map stays where it was";
}

// A host that closes the area from inside PageChanged or AreaChanged frees
// the book whose layers and pages the call that fired it held: the call
// gives up with its failure, reads nothing freed (AddressSanitizer
// watches) and tells no change of layer or page after the area has gone;
// the control then answers as one without an area.
TEST_P(MapMethodsTest, AHostThatClosesTheAreaInsideAnEvent)
{
    const LONG latitude = Msec(kYokohamaStation.latitude);
    const LONG longitude = Msec(kYokohamaStation.longitude);
    // The area set again after the host closed it.
    const auto setAreaAgain = [&] {
        m_map.SetProperty(kAreaCode, VT_BSTR, "KIV900");
        return FALSE;
    };
    struct Case {
        const char* what;
        DISPID closesIn;
        LONG shownScale;  // at Tokyo Station; 0: no area shown
        std::function<LONG()> call;
        std::vector<std::string> areaEvents;
    };
    const std::vector<std::string> closed{"2 BSTR:KIV900 BSTR:"};
    const Case cases[] = {
        {"MoveTo to another layer and page", kPageChanged, 150000, [&] { return MoveTo(latitude, longitude, 3, 0); },
         closed},
        {"MoveTo to the layer's other block", kPageChanged, 30000, [&] { return MoveTo(latitude, longitude, 4, 0); },
         closed},
        {"LayerScale set", kPageChanged, 150000,
         [&] {
             m_map.SetProperty(kLayerScale, VT_I4, 600000L);
             return FALSE;
         },
         closed},
        {"Zoom", kPageChanged, 150000, [&] { return Call<LONG>(m_control, m_module.zoom, VT_BOOL); }, closed},
        {"Wide", kPageChanged, 150000, [&] { return Call<LONG>(m_control, m_module.wide, VT_BOOL); }, closed},
        {"AreaCode set", kPageChanged, 0, setAreaAgain, closed},
        {"AreaCode set", kAreaChanged, 0, setAreaAgain, {"2 BSTR: BSTR:KIV900", "2 BSTR:KIV900 BSTR:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.closesIn == kPageChanged ? ", closed in PageChanged"
                                                                        : ", closed in AreaChanged"));
        OpenAt(kTokyoStation, c.shownScale ? c.shownScale : 150000);
        if (!c.shownScale) {
            m_map.SetProperty(kAreaCode, VT_BSTR, "");
            m_host.Clear();
        }
        m_host.m_onEvent = [&](DISPID dispid) {
            if (dispid != c.closesIn)
                return;
            m_host.m_onEvent = nullptr;
            m_map.SetProperty(kAreaCode, VT_BSTR, "");
        };
        EXPECT_EQ(c.call(), FALSE);
        m_host.m_onEvent = nullptr;
        EXPECT_EQ(m_host.Of(kPageChanged).size(), 1u) << "the closing forgets the page and tells nothing";
        EXPECT_EQ(m_host.Of(kAreaChanged), c.areaEvents);
        EXPECT_TRUE(m_host.Of(kLayerChanged).empty());
        EXPECT_EQ(GetLayerScale(), 0);
        CString title("-");
        CString area("-");
        m_map.GetProperty(kPageTitle, VT_BSTR, &title);
        m_map.GetProperty(kAreaCode, VT_BSTR, &area);
        EXPECT_EQ(title, "");
        EXPECT_EQ(area, "");
        m_map.UpdateWindow();
    }
}

// Hosts that destroy the control's window from inside an event: a move's
// PageChanged, and PickText of a double click, after which the control
// would go on to pick the figures: each returns, reading nothing freed.
TEST_P(MapMethodsTest, AHostThatDestroysTheWindowInsideAnEvent)
{
    CWnd* map = nullptr;
    const LONG latitude = Msec(kTokyoStation.latitude);
    const LONG longitude = Msec(kTokyoStation.longitude);
    const struct {
        const char* what;
        DISPID destroysIn;
        std::function<void()> act;
    } cases[] = {
        {"MoveTo's PageChanged", kPageChanged,
         [&] { MoveTo(Msec(kYokohamaStation.latitude), Msec(kYokohamaStation.longitude), 3, 0); }},
        {"a double click's PickText", kPickText,
         [&] {
             ASSERT_NE(m_module.addText(m_control, latitude, longitude, "Station"), 0);
             LONG x = 0, y = 0;
             ASSERT_TRUE(Call<LONG>(m_control, m_module.getLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, latitude,
                                    longitude, &x, &y));
             // The label stands right of its point, past the pointer.
             QWidget* widget = CWnd::FromHandle(map->GetSafeHwnd())->GetWidget();
             const QPoint at(x + 20, y);
             wintest::SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
             wintest::SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
             wintest::SendMouse(widget, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        map = &NewMapAt(kTokyoStation, 150000);
        m_host.m_onEvent = [&](DISPID dispid) {
            if (dispid != c.destroysIn)
                return;
            m_host.m_onEvent = nullptr;
            map->DestroyWindow();
        };
        c.act();
        m_host.m_onEvent = nullptr;
        EXPECT_EQ(m_host.Of(c.destroysIn).size(), 1u);
        EXPECT_FALSE(map->GetSafeHwnd());
    }
}

// What a person does to the map with the mouse and the keys, one message
// at a time, while its window stands: a drag with the left button, a
// double click, a notch of the wheel, an arrow key, a notch of the wheel
// with Ctrl held and Page Up (each a step of the layer), and automatic
// scrolling with the middle button for a step of its timer. step tells
// which message is being handled.
void UseTheMap(CWnd& map, int& step)
{
    const QPointer<QWidget> widget = CWnd::FromHandle(map.GetSafeHwnd())->GetWidget();
    const QPoint centre(ControlHostTest::kWidth / 2, ControlHostTest::kHeight / 2);
    const QPoint aside = centre + QPoint(40, 30);
    const auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
        return [&widget, type, button, held, at] { wintest::SendMouse(widget, type, button, held, at); };
    };
    const auto key = [&](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [&widget, type, key, modifiers] {
            QKeyEvent event(type, key, modifiers);
            QCoreApplication::sendEvent(widget, &event);
        };
    };
    const std::function<void()> steps[] = {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre),
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, aside),
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, aside),
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre),
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre),
        mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, centre),
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre),
        [&] {
            QWheelEvent wheel(QPointF(centre), widget->mapToGlobal(QPointF(centre)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(widget, &wheel);
        },
        [&] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &down);
        },
        [&] {
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &up);
        },
        key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier),
        [&] {
            QWheelEvent wheel(QPointF(centre), widget->mapToGlobal(QPointF(centre)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(widget, &wheel);
        },
        key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier),
        key(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier),
        key(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier),
        mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, centre),
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, centre + QPoint(120, 0)),
        [] { EXPECT_TRUE(wintest::PumpPastATimerDueIn(controlcore::kAutoScrollPeriod)); },
        mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, centre + QPoint(120, 0)),
    };
    for (step = 0; step < static_cast<int>(std::size(steps)); ++step) {
        wintest::FlushDeletes();
        if (!widget)
            return;
        steps[step]();
    }
}

// Hosts that destroy the control's window, or close its area, from inside
// each event a person's input fires, for each message that fires it (as a
// first run found them): the handling that fired it goes on and returns,
// reading nothing freed, and nothing more comes of a window that is gone;
// nor does a map that is gone tell of scrolling or moving.
TEST_P(MapMethodsTest, AHostThatDestroysTheWindowOrClosesTheAreaInsideAnEventOfThePersonsInput)
{
    int step = 0;
    std::set<std::pair<int, DISPID>> fired;  // message, event
    CWnd& first = NewMapAt(kTokyoStation, 30000);
    m_host.m_onEvent = [&](DISPID dispid) { fired.emplace(step, dispid); };
    UseTheMap(first, step);
    m_host.m_onEvent = nullptr;
    // Its automatic scrolling ends with its window, so that its steps
    // are not told among another map's events.
    first.DestroyWindow();
    // Each message fires the mouse's stock event at least.
    EXPECT_GE(fired.size(), 12u);
    for (const auto& [at, dispid] : fired)
        for (const bool destroys : {true, false}) {
            SCOPED_TRACE((destroys ? "destroyed inside event " : "area closed inside event ") + std::to_string(dispid) +
                         " of message " + std::to_string(at));
            CWnd& map = NewMapAt(kTokyoStation, 30000);
            size_t closedAt = SIZE_MAX;  // events told before the area closed
            m_host.m_onEvent = [&, at, dispid, destroys](DISPID firing) {
                if (firing != dispid || step != at)
                    return;
                m_host.m_onEvent = nullptr;
                if (destroys)
                    map.DestroyWindow();
                else
                    map.SetProperty(kAreaCode, VT_BSTR, "");
                closedAt = m_host.m_events.size();
            };
            UseTheMap(map, step);
            m_host.m_onEvent = nullptr;
            EXPECT_FALSE(m_host.Of(dispid).empty());
            if (destroys) {
                EXPECT_FALSE(map.GetSafeHwnd());
            } else {
                EXPECT_EQ(GetLayerScale(), 0);
                map.UpdateWindow();
                // MapScroll (10), and the 98 edition's MapMoved (11; the
                // second edition's PickFigure, which no map without an
                // area fires either).
                for (size_t i = closedAt; i < m_host.m_events.size(); ++i)
                    for (const char* told : {"10 ", "11 "})
                        EXPECT_NE(m_host.m_events[i].rfind(told, 0), 0u) << m_host.m_events[i];
                map.DestroyWindow();
            }
        }
}

// Figures and texts far out at the corners of the range of positions, on
// the most detailed layer at the largest magnification, lie billions of
// pixels off the window, at the ends of what a window position holds: a
// double click at each corner of the window and at its centre tests them
// all (UndefinedBehaviorSanitizer watches every sum and difference of
// their window positions).
TEST_P(MapMethodsTest, FiguresAtTheFarCornersPickedAtTheWindowsCorners)
{
    OpenAt(kTokyoStation, 30000);
    m_map.SetProperty(19, VT_R8, 4.0);
    constexpr LONG kNorth = 90 * 3600000, kSouth = -kNorth, kEast = 180 * 3600000, kWest = -kEast;
    struct Figure {
        const char* what;
        std::vector<LONG> latitudes;
        std::vector<LONG> longitudes;
    };
    const Figure figures[] = {
        {"across the globe at 29.9 degrees west", {Msec(35.0), Msec(-30.0)}, {Msec(-29.9), Msec(-29.9)}},
        {"the whole range's diagonal", {kSouth, kNorth}, {kWest, kEast}},
        {"the other diagonal", {kNorth, kSouth}, {kWest, kEast}},
        {"round the four corners", {kSouth, kNorth, kNorth, kSouth}, {kWest, kWest, kEast, kEast}},
        {"a short stroke at the north-east corner", {kNorth, kNorth - 1}, {kEast, kEast - 1}},
        {"a short stroke at the south-west corner", {kSouth, kSouth + 1}, {kWest, kWest + 1}},
        {"from Tokyo Station to the far west", {Msec(kTokyoStation.latitude), Msec(35.0)},
         {Msec(kTokyoStation.longitude), Msec(-29.9)}},
    };
    CArrays arrays;
    const VARIANT leftOut = LeftOut();
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.what);
        const SHORT points = static_cast<SHORT>(f.latitudes.size());
        for (DISPID add : {m_module.addPolyline, m_module.addPolygon}) {
            const VARIANT latitudes = arrays.Longs(f.latitudes);
            const VARIANT longitudes = arrays.Longs(f.longitudes);
            EXPECT_NE(Call<LONG>(m_control, add, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT, &latitudes,
                                 &longitudes, points, &leftOut),
                      0);
        }
        for (size_t i = 0; i < f.latitudes.size(); ++i)
            m_module.addText(m_control, f.latitudes[i], f.longitudes[i], "far");
    }
    m_map.UpdateWindow();
    m_host.Clear();
    QWidget* widget = CWnd::FromHandle(m_map.GetSafeHwnd())->GetWidget();
    for (const QPoint at : {QPoint(0, 0), QPoint(kWidth - 1, 0), QPoint(0, kHeight - 1),
                            QPoint(kWidth - 1, kHeight - 1), QPoint(kWidth / 2, kHeight / 2)}) {
        wintest::SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        wintest::SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        wintest::SendMouse(widget, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
        wintest::SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        m_map.UpdateWindow();
    }
    EXPECT_EQ(m_host.Of(-601).size(), 5u) << "each double click reached the host";
}

// Figures reaching far outside the window are drawn along their true
// lines: at 1:30,000 Osaka Station lies about 130,000 pixels west of Tokyo
// Station, the polygon's and the rectangle's far corners and the circle's
// centre tens of thousands of pixels off (the circle's arc in the window
// lies halfway between its top and its side, where an ellipse bent into
// four Bezier curves strays furthest). Each drawn pixel lies within 2
// pixels of the figure as QPainter draws it through the same window points
// in floating point, the line shows all along its true course in the
// window, and the fill covers the window's part of the true inside.
TEST_P(MapMethodsTest, LongFiguresAreDrawnAlongTheirTrueLines)
{
    constexpr SamplePlace kOsakaStation{"Osaka Station", 34.702485, 135.495951};
    constexpr QRgb kLine = 0xFFFF0000, kFill = 0xFF00FF00;
    enum Kind { kPolyline, kPolygon, kCircle, kRect };
    struct LongFigure {
        const char* what;
        Kind kind;
        std::vector<QPointF> positions;  // latitude, longitude (degrees), or...
        std::vector<QPoint> at;          // ...the window points they are at
    };
    const QPointF tokyo(kTokyoStation.latitude, kTokyoStation.longitude);
    const LongFigure figures[] = {
        {"Tokyo Station to Osaka Station", kPolyline, {tokyo, {kOsakaStation.latitude, kOsakaStation.longitude}}, {}},
        {"a line through the window's centre from far north-west to far south-east", kPolyline, {},
         {{-44000, -30000}, {44640, 30480}}},
        {"a polygon spanning the window with far corners", kPolygon,
         {{36.9, 138.9}, tokyo + QPointF(0.002, 0.001), {34.6, 141.3}}, {}},
        {"a circle whose centre lies 80 km north-west", kCircle, {tokyo + QPointF(0.7, -0.85)}, {}},
        {"a rectangle from far north-west to near the centre", kRect,
         {{36.9, 138.9}, tokyo + QPointF(-0.001, 0.001)}, {}},
    };
    CArrays arrays;
    const VARIANT leftOut = LeftOut();
    for (const LongFigure& f : figures) {
        SCOPED_TRACE(f.what);
        if ((f.kind == kCircle || f.kind == kRect) && !m_module.addCircle)
            continue;
        CWnd& map = NewMapAt(kTokyoStation, 30000);
        map.SetProperty(14, VT_I4, LONG{0x0000FF});  // LineColor
        map.SetProperty(15, VT_I4, LONG{0x00FF00});  // FillColor
        map.SetProperty(13, VT_I2, SHORT{0});        // FillStyle: solid
        map.Invalidate(FALSE);
        map.UpdateWindow();
        const QImage before = map.GetBackingImage()->copy();

        const auto windowPoint = [&](QPointF position) {
            LONG x = 0, y = 0;
            EXPECT_TRUE(Call<LONG>(m_control, m_module.getLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4,
                                   Msec(position.x()), Msec(position.y()), &x, &y));
            return QPointF(x, y);
        };
        std::vector<QPointF> positions = f.positions;
        for (const QPoint& point : f.at) {
            LONG latitude = 0, longitude = 0;
            EXPECT_TRUE(Call<LONG>(m_control, m_module.getLatLongPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4,
                                   static_cast<LONG>(point.x()), static_cast<LONG>(point.y()), &latitude, &longitude));
            positions.emplace_back(latitude / 3600000.0, longitude / 3600000.0);
        }
        std::vector<LONG> latitudes, longitudes;
        QPolygonF points;
        for (const QPointF& position : positions) {
            latitudes.push_back(Msec(position.x()));
            longitudes.push_back(Msec(position.y()));
            points << windowPoint(position);
        }
        const QSize size = before.size();
        figurecheck::TrueFigure truth;
        LONG added = 0;
        if (f.kind == kPolyline || f.kind == kPolygon) {
            const VARIANT lats = arrays.Longs(latitudes);
            const VARIANT longs = arrays.Longs(longitudes);
            added = Call<LONG>(m_control, f.kind == kPolyline ? m_module.addPolyline : m_module.addPolygon, VT_I4,
                               VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT, &lats, &longs,
                               static_cast<SHORT>(latitudes.size()), &leftOut);
            truth = figurecheck::Chain(size, points, f.kind == kPolygon);
        } else if (f.kind == kRect) {
            added = Call<LONG>(m_control, m_module.addRect, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT,
                               latitudes[0], longitudes[0], latitudes[1], longitudes[1], &leftOut);
            const QRectF corners = QRectF(points[0], points[1]).normalized();
            truth = figurecheck::Chain(size, QPolygonF(corners.adjusted(0, 0, -1, -1)), true);
        } else {
            // The radius reaches to 150 metres short of Tokyo Station, so
            // that the circle passes through the window above its centre.
            double cx = 0, cy = 0, tx = 0, ty = 0;
            ASSERT_TRUE(Call<LONG>(m_control, m_module.latLongToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8,
                                   latitudes[0], longitudes[0], &cx, &cy));
            ASSERT_TRUE(Call<LONG>(m_control, m_module.latLongToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8,
                                   Msec(tokyo.x()), Msec(tokyo.y()), &tx, &ty));
            const double radius = std::hypot(tx - cx, ty - cy) - 150.0;
            added = Call<LONG>(m_control, m_module.addCircle, VT_I4, VTS_I4 VTS_I4 VTS_R8 VTS_VARIANT, latitudes[0],
                               longitudes[0], radius, &leftOut);
            LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            ASSERT_TRUE(Call<LONG>(m_control, m_module.meterToLog, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4,
                                   cx - radius, cy - radius, &x1, &y1));
            ASSERT_TRUE(Call<LONG>(m_control, m_module.meterToLog, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4,
                                   cx + radius, cy + radius, &x2, &y2));
            const QRect bounds = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
            truth = figurecheck::Ellipse(size, bounds.adjusted(0, 0, -1, -1));
        }
        ASSERT_NE(added, 0);
        map.Invalidate(FALSE);
        map.UpdateWindow();
        const QImage after = map.GetBackingImage()->copy();
        CRect client;
        map.GetClientRect(&client);
        const figurecheck::Differences d = figurecheck::Compare(
            before, after, truth, kLine, kFill, QRect(client.left, client.top, client.Width(), client.Height()));
        EXPECT_GT(d.shown, 0) << "the true figure passes through the window";
        EXPECT_EQ(d.stray, 0);
        EXPECT_EQ(d.missing, 0);
        EXPECT_EQ(d.unfilled, 0);
        if (d.stray || d.missing || d.unfilled)
            ADD_FAILURE() << SavedAs(after, std::string("longfigure_") + m_module.name + "_" +
                                                std::to_string(&f - figures));
    }
}

// A host that sets a style property sees the figures drawn in the
// control's style take it at once, as a fresh paint of the window shows
// them; so too the other properties that change the picture.
TEST_P(MapMethodsTest, WhatAHostSetsThatChangesThePictureShowsAtOnce)
{
    // At 1:150,000, where the street maps of 1:30,000 are detailed areas.
    OpenAt(kTokyoStation, 150000);
    const LONG latitude = Msec(kTokyoStation.latitude), longitude = Msec(kTokyoStation.longitude);
    const LONG step = Msec(0.02);
    CArrays arrays;
    const VARIANT noStyle = LeftOut();  // drawn in the control's style
    const VARIANT lineLatitudes = arrays.Longs({latitude - step, latitude + step});
    const VARIANT lineLongitudes = arrays.Longs({longitude - 2 * step, longitude + 2 * step});
    ASSERT_NE(Call<LONG>(m_control, m_module.addPolyline, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT,
                         &lineLatitudes, &lineLongitudes, SHORT{2}, &noStyle),
              0);
    const VARIANT areaLatitudes = arrays.Longs({latitude - step, latitude - step, latitude + step, latitude + step});
    const VARIANT areaLongitudes =
        arrays.Longs({longitude - step, longitude + step, longitude + step, longitude - step});
    ASSERT_NE(Call<LONG>(m_control, m_module.addPolygon, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT,
                         &areaLatitudes, &areaLongitudes, SHORT{4}, &noStyle),
              0);
    m_map.UpdateWindow();

    const struct {
        const char* what;
        std::function<void(CWnd& map)> set;
        bool secondEditionOnly = false;
    } kChanges[] = {
        {"LineColor", [](CWnd& map) { map.SetProperty(14, VT_I4, LONG{0x0000FF}); }},
        {"LineWidth", [](CWnd& map) { map.SetProperty(12, VT_I2, SHORT{7}); }},
        {"FillColor", [](CWnd& map) { map.SetProperty(15, VT_I4, LONG{0x00FF00}); }},
        {"FillStyle", [](CWnd& map) { map.SetProperty(13, VT_I2, SHORT{6}); }},  // crossed hatching
        {"HatchColor", [](CWnd& map) { map.SetProperty(16, VT_I4, LONG{0xFF0000}); }},
        {"DetailedArea", [](CWnd& map) { map.SetProperty(22, VT_BOOL, TRUE); }},
        {"LimitMagnify", [](CWnd& map) { map.SetProperty(28, VT_R8, 0.25); }, true},
    };
    for (const auto& change : kChanges) {
        SCOPED_TRACE(change.what);
        if (change.secondEditionOnly && &m_module != &kVstrnct2)
            continue;
        const QImage before = m_map.GetBackingImage()->copy();
        change.set(m_map);
        m_map.UpdateWindow();
        const QImage shown = m_map.GetBackingImage()->copy();
        m_map.Invalidate(FALSE);
        m_map.UpdateWindow();
        const QImage fresh = m_map.GetBackingImage()->copy();
        EXPECT_NE(fresh, before) << "the property changes the picture";
        const int differing = DifferingPixels(shown, fresh);
        EXPECT_EQ(differing, 0);
        if (differing)
            ADD_FAILURE() << SavedAs(shown, std::string("stale_") + m_module.name + "_" + change.what);
    }
}

TEST_P(MapMethodsTest, TheAboutBoxShowsTheControlsName)
{
    EXPECT_EQ(TitleOfModal([&] { m_control.InvokeHelper(DISPID_ABOUTBOX, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }),
              m_module.aboutTitle);
}

INSTANTIATE_OVER_BOTH_MAP_MODULES(MapMethodsTest);

} // namespace
