// A user at the map control of a host that has only vstrn98.ocx's
// registration: mouse, wheel, keys and the context menu given to the
// control's window as the window system gives them, and the events the
// host's sink receives for each, in order.

#include "vstrn98host.h"

#include "platform/com/olevariant.h"
#include "platform/com/safearray.h"
#include "platform/win/menu.h"
#include "resources/vstrn98ocx/controldispids.h"
#include "support/dispatchcalls.h"
#include "support/menuchooser.h"
#include "support/sampleatlas.h"
#include "support/widgetinput.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using dispatchtest::Call;
using wintest::ChooseWhenShown;
using wintest::MenuItem;

constexpr LONG kMsec = 3600000;

LONG Msec(double degrees) { return std::lround(degrees * kMsec); }

class Vstrn98MapInputTest : public Vstrn98HostTest {
protected:
    Vstrn98MapInputTest() : m_map(NewMap())
    {
        void* dispatch = nullptr;
        EXPECT_EQ(m_map.GetControlUnknown()->QueryInterface(IID_IDispatch, &dispatch), S_OK);
        m_control.AttachDispatch(static_cast<IDispatch*>(dispatch));
    }

    void OpenAt(const SamplePlace& place, LONG scale)
    {
        m_map.SetProperty(dispidAreaCode, VT_BSTR, kSampleArea);
        ASSERT_TRUE(Call<LONG>(m_control, dispidMoveTo, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4, Msec(place.latitude),
                               Msec(place.longitude), 4L, scale));
        m_map.UpdateWindow();
        m_host.Clear();
        // With a map the window has its scroll bars.
        m_map.GetClientRect(&m_client);
        m_centre = CPoint(m_client.Width() / 2, m_client.Height() / 2);
    }

    // The control's own window, as the window system knows it.
    QWidget* Widget() const { return CWnd::FromHandle(m_map.GetSafeHwnd())->GetWidget(); }
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
    {
        wintest::SendMouse(Widget(), type, button, held, at);
    }
    void Click(Qt::MouseButton button, QPoint at)
    {
        Mouse(QEvent::MouseButtonPress, button, button, at);
        Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, at);
    }
    void DoubleClick(QPoint at)
    {
        Click(Qt::LeftButton, at);
        Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    }
    void Wheel(int delta)
    {
        const QPointF at(m_centre.x, m_centre.y);
        QWheelEvent event(at, Widget()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Widget(), &event);
    }
    void Key(int key) { wintest::SendKey(Widget(), key); }

    POINT GroundAt(POINT pixel) const
    {
        POINT ground{0, 0};
        EXPECT_TRUE(Call<LONG>(m_control, dispidGetLatLongPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, pixel.x,
                               pixel.y, &ground.x, &ground.y));
        return ground;
    }
    POINT PixelOf(POINT ground) const
    {
        POINT pixel{0, 0};
        EXPECT_TRUE(Call<LONG>(m_control, dispidGetLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, ground.x,
                               ground.y, &pixel.x, &pixel.y));
        return pixel;
    }
    void ExpectAt(POINT ground, POINT pixel, const char* what) const
    {
        const POINT now = PixelOf(ground);
        EXPECT_LE(std::abs(now.x - pixel.x), 1) << what;
        EXPECT_LE(std::abs(now.y - pixel.y), 1) << what;
    }
    // MapMoved as the host receives it for the window centre now.
    std::string CentreMoved(bool layerStep) const
    {
        const POINT centre = GroundAt(m_centre);
        return "11 I4:" + std::to_string(centre.x) + " I4:" + std::to_string(centre.y) + " BOOL:" +
               (layerStep ? "-1" : "0");
    }
    // The host's events of the dispatch identifiers, in order.
    std::vector<std::string> Events(std::initializer_list<DISPID> dispids) const
    {
        std::vector<std::string> found;
        for (const std::string& line : m_host.m_events)
            for (const DISPID dispid : dispids)
                if (line == std::to_string(dispid) || line.rfind(std::to_string(dispid) + " ", 0) == 0)
                    found.push_back(line);
        return found;
    }
    // The window centres MapScroll told, world metres.
    std::vector<std::array<double, 2>> Scrolls() const
    {
        std::vector<std::array<double, 2>> centres;
        for (const std::string& line : m_host.Of(eventidMapScroll)) {
            std::array<double, 2> centre{};
            EXPECT_EQ(std::sscanf(line.c_str(), "10 R8:%lf R8:%lf", &centre[0], &centre[1]), 2) << line;
            centres.push_back(centre);
        }
        return centres;
    }

    CWnd& m_map;
    COleDispatchDriver m_control;
    CRect m_client;
    CPoint m_centre;
};

// A stock mouse event as the host receives it.
std::string MouseEvent(DISPID event, int button, POINT at)
{
    return std::to_string(event) + " I2:" + std::to_string(button) + " I2:0 I4:" + std::to_string(at.x) +
           " I4:" + std::to_string(at.y);
}

// The session of a user: a drag, automatic scrolling up to the window's
// edge, the wheel, an arrow key, a step of the layer, and double clicks on
// a text and on a figure.
TEST_F(Vstrn98MapInputTest, AUsersSessionAndTheEventsItFires)
{
    OpenAt(kTokyoStation, 150000);

    // The drag: the ground under the press follows the mouse.
    const POINT pressed{200, 150};
    const POINT ground = GroundAt(pressed);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(200, 150));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(260, 190));
    EXPECT_TRUE(Call<LONG>(m_control, dispidIsScrolling, VT_BOOL)) << "while dragged";
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(300, 230));
    ExpectAt(ground, POINT{300, 230}, "dragged");
    EXPECT_FALSE(Call<LONG>(m_control, dispidIsScrolling, VT_BOOL));
    EXPECT_EQ(Events({eventidPreMouseDown, DISPID_MOUSEDOWN, DISPID_MOUSEMOVE, DISPID_MOUSEUP, eventidMapMoved}),
              (std::vector<std::string>{"5 I2:0 I2:0 I4:0 I4:0", MouseEvent(DISPID_MOUSEDOWN, 1, pressed),
                                        MouseEvent(DISPID_MOUSEMOVE, 1, POINT{260, 190}), CentreMoved(false),
                                        MouseEvent(DISPID_MOUSEUP, 1, POINT{300, 230})}));

    // Automatic scrolling, the mouse at the right edge of the window: the
    // map moves east at every tick of the timer, and the control's mouse
    // point stays where the middle button was pressed.
    m_host.Clear();
    Click(Qt::MiddleButton, QPoint(m_centre.x, m_centre.y));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(m_client.right - 1, m_centre.y));
    ASSERT_TRUE(wintest::PumpUntil([&] { return m_host.Of(eventidMapScroll).size() >= 2; }));
    const std::vector<std::array<double, 2>> steps = Scrolls();
    EXPECT_GT(steps[1][0], steps[0][0]) << "eastwards";
    EXPECT_NEAR(steps[1][1], steps[0][1], 1.0);
    LONG x = 0;
    LONG y = 0;
    EXPECT_TRUE(Call<LONG>(m_control, dispidGetMousePoint, VT_BOOL, VTS_PI4 VTS_PI4, &x, &y));
    EXPECT_EQ(x, m_centre.x);
    EXPECT_EQ(y, m_centre.y);
    Click(Qt::MiddleButton, QPoint(m_client.right - 1, m_centre.y));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // The wheel: a notch forward moves the centre 32 pixels up.
    m_host.Clear();
    POINT from = GroundAt(POINT{m_centre.x, m_centre.y - 32});
    Wheel(120);
    ExpectAt(from, m_centre, "the wheel");
    EXPECT_EQ(Events({eventidMapScroll, eventidMapMoved}).size(), 2u);
    EXPECT_EQ(m_host.Of(eventidMapMoved), std::vector<std::string>{CentreMoved(false)});

    // An arrow: 6 % of the window's width.
    m_host.Clear();
    from = GroundAt(POINT{m_centre.x + m_client.Width() * 6 / 100, m_centre.y});
    Key(Qt::Key_Right);
    ExpectAt(from, m_centre, "the arrow");
    EXPECT_EQ(m_host.Of(eventidMapScroll).size(), 1u);
    EXPECT_EQ(m_host.Of(eventidMapMoved), std::vector<std::string>{CentreMoved(false)});

    // Page Up: the next wider layer, told once, and MapMoved as a layer step.
    m_host.Clear();
    Key(Qt::Key_PageUp);
    EXPECT_EQ(m_host.Of(eventidLayerChanged), std::vector<std::string>{"3 I4:150000 I4:600000"});
    EXPECT_EQ(m_host.Of(eventidMapMoved), std::vector<std::string>{CentreMoved(true)});
    Key(Qt::Key_PageDown);

    // A text and a polyline; each picked by a double click on it.
    const POINT place = GroundAt(POINT{150, 300});
    const LONG text = Call<LONG>(m_control, dispidAddText, VT_I4, VTS_I4 VTS_I4 VTS_BSTR, place.x, place.y, "Text");
    const POINT a = GroundAt(POINT{350, 350});
    const POINT b = GroundAt(POINT{550, 350});
    const POINT c = GroundAt(POINT{550, 420});
    COleVariant latitudes;
    COleVariant longitudes;
    for (auto& [array, values] : {std::pair<COleVariant*, std::vector<LONG>>{&latitudes, {a.x, b.x, c.x}},
                                  std::pair<COleVariant*, std::vector<LONG>>{&longitudes, {a.y, b.y, c.y}}}) {
        array->vt = VT_ARRAY | VT_I4;
        array->parray = SafeArrayCreateVector(VT_I4, 0, 3);
        for (LONG i = 0; i < 3; ++i)
            SafeArrayPutElement(array->parray, &i, &values[static_cast<size_t>(i)]);
    }
    const LONG polyline = Call<LONG>(m_control, dispidAddPolyline, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT,
                                     latitudes, longitudes, SHORT{3}, COleVariant(static_cast<LONG>(0)));
    ASSERT_NE(text, 0);
    ASSERT_NE(polyline, 0);
    m_map.UpdateWindow();

    // The text's box lies right of its pointer, 12 pixels right of its place.
    m_host.Clear();
    const POINT label = PixelOf(place);
    DoubleClick(QPoint(label.x + 20, label.y));
    EXPECT_EQ(Events({eventidPickText, eventidPickPolyline, eventidPickPolygon, DISPID_DBLCLICK}),
              (std::vector<std::string>{"7 I4:" + std::to_string(text), "-601"}));
    m_host.Clear();
    DoubleClick(QPoint(450, 352));
    EXPECT_EQ(Events({eventidPickText, eventidPickPolyline, eventidPickPolygon, DISPID_DBLCLICK}),
              (std::vector<std::string>{"8 I4:" + std::to_string(polyline), "-601"}));
    m_host.Clear();
    DoubleClick(QPoint(20, 20));
    EXPECT_EQ(Events({eventidPickText, eventidPickPolyline, eventidPickPolygon, DISPID_DBLCLICK}),
              std::vector<std::string>{"-601"});
}

// A layer item of the context menu changes the layer; a host that closes
// the area from inside the PageChanged it fires frees the book whose layer
// the item made current: nothing freed is read (AddressSanitizer watches)
// and no change of layer is told after the area has gone.
TEST_F(Vstrn98MapInputTest, ALayerItemWithAHostThatClosesTheAreaInsidePageChanged)
{
    OpenAt(kTokyoStation, 150000);
    m_host.m_onEvent = [&](DISPID dispid) {
        if (dispid != eventidPageChanged)
            return;
        m_host.m_onEvent = nullptr;
        m_map.SetProperty(dispidAreaCode, VT_BSTR, "");
    };
    std::vector<MenuItem> shown;
    ChooseWhenShown(41001, shown);
    const QPoint at(m_centre.x, m_centre.y);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, Widget()->mapToGlobal(at));
    QCoreApplication::sendEvent(Widget(), &event);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !m_host.Of(eventidAreaChanged).empty(); }));
    m_host.m_onEvent = nullptr;
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(m_host.Of(eventidAreaChanged), std::vector<std::string>{"2 BSTR:KIV900 BSTR:"});
    EXPECT_TRUE(m_host.Of(eventidLayerChanged).empty());
    m_map.UpdateWindow();
}

// The origin's mark of automatic scrolling belongs to the control's picture
// while scrolling is on: a repaint of the whole window after the map moved
// and the mouse came back to rest where the middle button went down keeps
// it. Once scrolling ends the mark goes.
TEST_F(Vstrn98MapInputTest, TheScrollOriginMarkOutlastsARepaintWhileScrolling)
{
    OpenAt(kTokyoStation, 150000);
    const QImage icon =
        QImage(KIV_SOURCE_DIR "/resources/vstrn98ocx/icons/216.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    // The window painted whole, as when another window passed over it: how
    // many of the mark's opaque pixels miss at the origin.
    const auto missingAfterRepaint = [&] {
        m_map.Invalidate(FALSE);
        m_map.UpdateWindow();
        const QImage shown = m_map.GetBackingImage()->copy();
        int missing = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                missing += qAlpha(icon.pixel(x, y)) == 255 &&
                           (shown.pixel(m_centre.x - 16 + x, m_centre.y - 16 + y) & 0xFFFFFF) !=
                               (icon.pixel(x, y) & 0xFFFFFF);
        return missing;
    };
    ASSERT_GT(missingAfterRepaint(), 0) << "the map alone";

    const QPoint origin(m_centre.x, m_centre.y);
    Click(Qt::MiddleButton, origin);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, origin + QPoint(23, 0));
    ASSERT_TRUE(wintest::PumpUntil([&] { return m_host.Of(eventidMapScroll).size() >= 2; }));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, origin);
    EXPECT_EQ(missingAfterRepaint(), 0) << "scrolling, the mouse at rest";

    Click(Qt::MiddleButton, origin);
    EXPECT_GT(missingAfterRepaint(), 0) << "scrolling ended";
}

} // namespace
