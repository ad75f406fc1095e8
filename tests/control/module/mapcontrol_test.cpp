// The second-edition map control as a host that has only vstrnct2.ocx's
// registration sees it, where it differs from the 98 edition (what both do
// alike: controlcore/module/mapcontrol_test.cpp): the ready state its host
// hears, the search object's two names, the events of paints and pages,
// two controls while one changes its special use, what it loads, and the
// events a user's input at the control fires, as the host's sink receives
// them.

#include "vstrnct2host.h"

#include "platform/com/comfakes.h"
#include "platform/com/iconnectionpoint.h"
#include "platform/com/ipersist.h"
#include "platform/com/propertybag.h"
#include "resources/vstrnct2ocx/controldispids.h"
#include "support/controlproperties.h"
#include "support/widgetinput.h"

#include <QtGui/QImage>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using controltest::GetText;
using controltest::PutText;
using controltest::kAreaRefused;
using namespace vstrnct2;

IPersistPropertyBag* Persistence(const CWnd& map)
{
    void* persist = nullptr;
    EXPECT_EQ(map.GetControlUnknown()->QueryInterface(IID_IPersistPropertyBag, &persist), S_OK);
    return static_cast<IPersistPropertyBag*>(persist);
}

using Vstrnct2MapControlTest = Vstrnct2HostTest;

// The host that makes the control hears, once, that it is ready: its sink
// is connected before the control starts from its defaults.
TEST_F(Vstrnct2MapControlTest, AHostThatMakesTheControlHearsItIsReady)
{
    NewMap();
    EXPECT_EQ(m_host.Of(-609), std::vector<std::string>{"-609 I4:4"});
    const auto ready = std::find(m_host.m_events.begin(), m_host.m_events.end(), "-609 I4:4");
    ASSERT_NE(ready, m_host.m_events.end());
    EXPECT_EQ(m_host.m_controls[static_cast<size_t>(ready - m_host.m_events.begin())], 1012u) << "from child 1012";
}

// Property 25 answers to both of its names.
TEST_F(Vstrnct2MapControlTest, TheSearchObjectAnswersToBothOfItsNames)
{
    CWnd& map = NewMap();
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(map.GetControlUnknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    for (const char16_t* name : {u"SearchCollect", u"SearchObject", u"searchobject"}) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID dispid = 0;
        EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), S_OK);
        EXPECT_EQ(dispid, 25);
    }
    dispatch->Release();
}

// The view paints without an area too; the first page's event tells the
// page's text, as PageTitle has it, and then its title (the events both
// editions fire alike: controlcore/module/mapcontrol_test.cpp).
TEST_F(Vstrnct2MapControlTest, EventsOfPaintsWithoutAnAreaAndOfTheFirstPage)
{
    CWnd& map = NewMap();
    map.UpdateWindow();
    EXPECT_EQ(m_host.Of(eventidPaint), std::vector<std::string>{"1"}) << "the view paints without an area too";
    m_host.Clear();

    PutText(map, 1, VT_BSTR, "kiv900");
    ASSERT_EQ(m_host.m_events.size(), 2u);
    // PageTitle is the page's text, PageChanged's new page, not its title.
    const std::string page = GetText(map, 21, VT_BSTR);
    EXPECT_FALSE(page.empty());
    const std::string opened = "6 BSTR: BSTR: BSTR:" + page + " BSTR:";
    EXPECT_EQ(m_host.m_events[0].substr(0, opened.size()), opened);
    EXPECT_GT(m_host.m_events[0].size(), opened.size()) << "the page has a title besides its text";
}

// Two controls in one process share the module's books and palettes: a
// change of SpecUse on one builds them afresh, and the other keeps its area
// and its palette, now from the new list, and paints as before
// (AddressSanitizer watches for the old ones).
TEST_F(Vstrnct2MapControlTest, TwoControlsWhileOneChangesItsSpecialUse)
{
    CWnd& first = NewMap();
    CWnd& second = NewMap();
    PutText(first, 1, VT_BSTR, "kiv900");
    PutText(second, 1, VT_BSTR, "kiv900");
    PutText(second, 18, VT_I2, "1");
    second.UpdateWindow();
    const QImage before = second.GetBackingImage()->copy();

    PutText(first, 27, VT_BSTR, "WGZM23");
    EXPECT_EQ(GetText(first, 27, VT_BSTR), "WGZM23");
    EXPECT_EQ(GetText(second, 1, VT_BSTR), "KIV900");
    EXPECT_EQ(GetText(second, 18, VT_I2), "1");
    second.Invalidate(FALSE);
    second.UpdateWindow();
    EXPECT_TRUE(second.GetBackingImage()->copy() == before);

    PutText(first, 27, VT_BSTR, "");
    second.Invalidate(FALSE);
    second.UpdateWindow();
    EXPECT_TRUE(second.GetBackingImage()->copy() == before);

    // A reload that ends without a shelf, the installations gone from the
    // registry meanwhile: the other control shows no area. With them back
    // and its area set again it paints with its own palette as before.
    SetInstallations(false);
    PutText(first, 27, VT_BSTR, "WGZM23");
    EXPECT_EQ(GetText(second, 1, VT_BSTR), "");
    second.Invalidate(FALSE);
    second.UpdateWindow();
    SetInstallations(true);
    PutText(first, 27, VT_BSTR, "");
    PutText(second, 1, VT_BSTR, "kiv900");
    EXPECT_EQ(GetText(second, 18, VT_I2), "1");
    second.UpdateWindow();
    EXPECT_TRUE(second.GetBackingImage()->copy() == before);
    first.UpdateWindow();
}

// Controls whose host turned their scroll bars, or the map's following of
// a dragged thumb, off keep them off when their areas open again after a
// change of SpecUse on another control.
TEST_F(Vstrnct2MapControlTest, ScrollBarsAndMouseScrollTurnedOffStayOffAcrossAReload)
{
    CWnd& first = NewMap();
    CWnd& withoutBars = NewMap();
    CWnd& withoutFollowing = NewMap();
    PutText(withoutBars, 5, VT_BOOL, "0");
    PutText(withoutFollowing, 6, VT_BOOL, "0");
    for (CWnd* map : {&withoutBars, &withoutFollowing})
        PutText(*map, 1, VT_BSTR, "kiv900");
    CRect before;
    withoutBars.GetClientRect(&before);
    ASSERT_EQ(before, CRect(0, 0, kWidth, kHeight)) << "no bars";

    PutText(first, 27, VT_BSTR, "WGZM23");
    ASSERT_EQ(GetText(withoutBars, 1, VT_BSTR), "KIV900");
    ASSERT_EQ(GetText(withoutFollowing, 1, VT_BSTR), "KIV900");
    CRect after;
    withoutBars.GetClientRect(&after);
    EXPECT_EQ(after, before);

    // The picture stays while the person drags the thumb, and follows at
    // its release.
    QScrollBar* bar = nullptr;
    for (QScrollBar* child : CWnd::FromHandle(withoutFollowing.GetSafeHwnd())->GetWidget()->findChildren<QScrollBar*>())
        if (child->orientation() == Qt::Horizontal)
            bar = child;
    ASSERT_NE(bar, nullptr);
    withoutFollowing.UpdateWindow();
    const QImage still = withoutFollowing.GetBackingImage()->copy();
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->sliderPosition() + bar->pageStep());
    withoutFollowing.UpdateWindow();
    EXPECT_TRUE(withoutFollowing.GetBackingImage()->copy() == still) << "while the thumb is dragged";
    bar->setSliderDown(false);
    withoutFollowing.UpdateWindow();
    EXPECT_FALSE(withoutFollowing.GetBackingImage()->copy() == still) << "released";
}

// Two controls while a host changes the special use from inside the
// PageChanged that one fires as the reload of another change reopens its
// area: the second reload finds the other control's area still closed,
// and both controls show their areas again after it.
TEST_F(Vstrnct2MapControlTest, TwoControlsWhenTheSpecialUseChangesAsTheAreasReopen)
{
    CWnd& first = NewMap();
    CWnd& second = NewMap();
    PutText(first, 1, VT_BSTR, "kiv900");
    PutText(second, 1, VT_BSTR, "kiv900");
    bool changed = false;
    m_host.m_onEvent = [&](DISPID dispid) {
        if (dispid != 6)
            return;
        m_host.m_onEvent = nullptr;
        changed = true;
        PutText(first, 27, VT_BSTR, "");
    };
    PutText(first, 27, VT_BSTR, "WGZM23");
    m_host.m_onEvent = nullptr;
    EXPECT_TRUE(changed);
    EXPECT_EQ(GetText(first, 27, VT_BSTR), "");
    EXPECT_EQ(GetText(first, 1, VT_BSTR), "KIV900");
    EXPECT_EQ(GetText(second, 1, VT_BSTR), "KIV900");
    EXPECT_NE(GetText(second, 4, VT_I4), "0");
    first.UpdateWindow();
    second.UpdateWindow();
}

// A ScrollBar stored as -1 comes back as 1; a refused area keeps the
// area, takes the rest, and is raised (what both editions save and load:
// controlcore/module/mapcontrol_test.cpp).
TEST_F(Vstrnct2MapControlTest, AScrollBarStoredAsMinusOneLoadsAsOne)
{
    CWnd& second = NewMap();
    PutText(second, 1, VT_BSTR, kSampleArea);
    PutText(second, 5, VT_BOOL, "0");
    IPersistPropertyBag* persist = Persistence(second);
    CPropertyBag odd;
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = -1;
    ASSERT_EQ(odd.Write(u"ScrollBar", &value), S_OK);
    value.vt = VT_BSTR;
    value.bstrVal = platform::com::BstrFromCString("KIV20");
    ASSERT_EQ(odd.Write(u"AreaCode", &value), S_OK);
    VariantClear(&value);
    value.vt = VT_I2;
    value.iVal = 5;
    ASSERT_EQ(odd.Write(u"LineWidth", &value), S_OK);
    EXPECT_EQ(persist->Load(&odd), kAreaRefused);
    EXPECT_EQ(GetText(second, 5, VT_BOOL), "1");
    EXPECT_EQ(GetText(second, 1, VT_BSTR), kSampleArea);
    EXPECT_EQ(GetText(second, 12, VT_I2), "5");
    persist->Release();
}

// A host's sink of the control's events, noting each event's identifier
// and first argument.
class CEventSink : public CCountedObject {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == DIID__DVstrnMap2Events) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return CCountedObject::QueryInterface(iid, object);
    }
    HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        m_events.push_back({dispid, params && params->cArgs == 1 && params->rgvarg[0].vt == VT_I4
                                        ? params->rgvarg[0].lVal
                                        : 0});
        return S_OK;
    }
    std::vector<std::pair<DISPID, LONG>> m_events;
};

// Made without a window and loaded from a bag, the control tells its sink
// once that it is ready (4, complete).
TEST_F(Vstrnct2MapControlTest, LoadedPropertiesMakeItReady)
{
    IUnknown* control = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_VstrnMap2, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(DIID__DVstrnMap2Events, &point), S_OK);
    CEventSink sink;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    IPersistPropertyBag* persist = nullptr;
    ASSERT_EQ(control->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&persist)), S_OK);

    CPropertyBag bag;
    ASSERT_EQ(persist->Load(&bag), S_OK);
    ASSERT_EQ(persist->Load(&bag), S_OK);
    EXPECT_EQ(sink.m_events, (std::vector<std::pair<DISPID, LONG>>{{-609, 4}}));

    point->Unadvise(cookie);
    point->Release();
    container->Release();
    persist->Release();
    control->Release();
    EXPECT_EQ(sink.m_nRefs, 0u);
}

// A user at the control: the drag, middle-button automatic scrolling, the
// wheel both ways, the keys with and without ScrollBar, and layer steps,
// with the events the host receives for each.
class Vstrnct2MapInputTest : public Vstrnct2MapControlTest {
protected:
    Vstrnct2MapInputTest() : m_map(NewMap())
    {
        PutText(m_map, dispidAreaCode, VT_BSTR, kSampleArea);
        m_map.UpdateWindow();
        m_map.GetClientRect(&m_client);
        m_centre = QPoint(m_client.Width() / 2, m_client.Height() / 2);
        m_host.Clear();
    }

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
    void Wheel(int delta, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const QPointF at(m_centre);
        QWheelEvent event(at, Widget()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Widget(), &event);
    }
    void Key(int key) { wintest::SendKey(Widget(), key); }
    // The window centres MapScroll told, plane metres.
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
    // The move MapScroll told last, in window pixels (y downward).
    std::array<double, 2> LastMovePixels(const std::array<double, 2>& from) const
    {
        const std::array<double, 2> to = Scrolls().back();
        return {(to[0] - from[0]) / m_dMetresPerPixel, -(to[1] - from[1]) / m_dMetresPerPixel};
    }
    bool Scrolling() const { return std::stol(GetText(m_map, dispidIsScrolling, VT_BOOL)) != 0; }

    CWnd& m_map;
    CRect m_client;
    QPoint m_centre;
    // At the layer of 1:150,000 of a book of 10 pixels to the millimetre.
    double m_dMetresPerPixel = 15.0;
};

std::string MouseEvent(DISPID event, int button, QPoint at)
{
    return std::to_string(event) + " I2:" + std::to_string(button) + " I2:0 I4:" + std::to_string(at.x()) +
           " I4:" + std::to_string(at.y());
}

TEST_F(Vstrnct2MapInputTest, TheDragMovesThePictureWithTheMouse)
{
    const QImage before = m_map.GetBackingImage()->copy();
    const QPoint pressed(200, 150);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, pressed);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(201, 151));
    EXPECT_TRUE(Scrolling()) << "while dragged";
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(240, 180));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(260, 190));
    EXPECT_FALSE(Scrolling());
    m_map.UpdateWindow();
    const QImage after = m_map.GetBackingImage()->copy();
    EXPECT_EQ(after.copy(160, 140, 200, 150), before.copy(100, 100, 200, 150)) << "moved by (60, 40)";
    EXPECT_EQ(m_host.Of(eventidPreMouseDown), std::vector<std::string>{"5 I2:0 I2:0 I4:0 I4:0"});
    EXPECT_EQ(m_host.m_events.front(), "5 I2:0 I2:0 I4:0 I4:0") << "before everything else";
    EXPECT_EQ(m_host.Of(DISPID_MOUSEDOWN), std::vector<std::string>{MouseEvent(DISPID_MOUSEDOWN, 1, pressed)});
    EXPECT_EQ(m_host.Of(DISPID_MOUSEUP), std::vector<std::string>{MouseEvent(DISPID_MOUSEUP, 1, QPoint(260, 190))});
    EXPECT_TRUE(m_host.Of(eventidMapScroll).empty());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // A drag of one pixel each way moves nothing.
    const QImage still = m_map.GetBackingImage()->copy();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, pressed);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pressed + QPoint(1, -1));
    m_map.UpdateWindow();
    EXPECT_EQ(m_map.GetBackingImage()->copy(), still);
}

// A notch moves the window centre 32 pixels: forward up, back down, with
// Shift left and right; with Ctrl it steps to the coarser or finer layer.
TEST_F(Vstrnct2MapInputTest, TheWheelBothWays)
{
    const struct {
        int delta;
        Qt::KeyboardModifiers keys;
        std::array<double, 2> move;
    } notches[] = {
        {120, Qt::NoModifier, {0, -32}},
        {-120, Qt::NoModifier, {0, 32}},
        {-240, Qt::NoModifier, {0, 32}},  // one step, whatever the delta
        {120, Qt::ShiftModifier, {-32, 0}},
        {-120, Qt::ShiftModifier, {32, 0}},
    };
    Key(Qt::Key_Right);  // a first MapScroll to measure from
    for (const auto& notch : notches) {
        SCOPED_TRACE(notch.delta);
        const std::array<double, 2> from = Scrolls().back();
        Wheel(notch.delta, notch.keys);
        const std::array<double, 2> moved = LastMovePixels(from);
        EXPECT_NEAR(moved[0], notch.move[0], 1.0);
        EXPECT_NEAR(moved[1], notch.move[1], 1.0);
    }
    m_host.Clear();
    Wheel(120, Qt::ControlModifier);
    Wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(m_host.Of(eventidLayerChanged),
              (std::vector<std::string>{"3 I4:150000 I4:600000", "3 I4:600000 I4:150000"}));
    EXPECT_TRUE(m_host.Of(eventidMapScroll).empty());
}

// The arrows move the centre by 6 % of the window while ScrollBar is on;
// Page Up and Page Down step the layer; with ScrollBar off keys move
// nothing, but still end automatic scrolling.
TEST_F(Vstrnct2MapInputTest, KeysWithAndWithoutScrollBar)
{
    Key(Qt::Key_Left);
    std::array<double, 2> from = Scrolls().back();
    const struct {
        int key;
        std::array<double, 2> move;
    } arrows[] = {
        {Qt::Key_Right, {m_client.Width() * 6 / 100.0, 0}},
        {Qt::Key_Down, {0, m_client.Height() * 6 / 100.0}},
        {Qt::Key_Left, {-(m_client.Width() * 6 / 100.0), 0}},
        {Qt::Key_Up, {0, -(m_client.Height() * 6 / 100.0)}},
    };
    for (const auto& arrow : arrows) {
        Key(arrow.key);
        const std::array<double, 2> moved = LastMovePixels(from);
        EXPECT_NEAR(moved[0], arrow.move[0], 1.0) << arrow.key;
        EXPECT_NEAR(moved[1], arrow.move[1], 1.0) << arrow.key;
        from = Scrolls().back();
    }

    m_host.Clear();
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);  // the coarsest layer already
    Key(Qt::Key_PageDown);
    EXPECT_EQ(m_host.Of(eventidLayerChanged),
              (std::vector<std::string>{"3 I4:150000 I4:600000", "3 I4:600000 I4:3000000", "3 I4:3000000 I4:600000"}));
    EXPECT_EQ(m_host.Of(eventidMapScroll).size(), 4u) << "after every key";

    PutText(m_map, dispidScrollBar, VT_BOOL, "0");
    m_host.Clear();
    Click(Qt::MiddleButton, m_centre);
    EXPECT_TRUE(Scrolling());
    Key(Qt::Key_Right);
    Key(Qt::Key_PageUp);
    EXPECT_FALSE(Scrolling()) << "a key ends automatic scrolling";
    EXPECT_TRUE(m_host.Of(eventidMapScroll).empty());
    EXPECT_TRUE(m_host.Of(eventidLayerChanged).empty());
}

// The middle button starts automatic scrolling: with the mouse 23 pixels
// right of where it was pressed, every tick of the 150 ms timer moves the
// window centre 4 pixels right. The next press of the middle button ends it.
TEST_F(Vstrnct2MapInputTest, MiddleButtonAutomaticScrolling)
{
    Click(Qt::MiddleButton, m_centre);
    EXPECT_TRUE(Scrolling());
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, m_centre + QPoint(23, 0));
    ASSERT_TRUE(wintest::PumpUntil([&] { return m_host.Of(eventidMapScroll).size() >= 3; }));
    const std::vector<std::array<double, 2>> steps = Scrolls();
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_NEAR((steps[i][0] - steps[i - 1][0]) / m_dMetresPerPixel, 4.0, 0.5);
        EXPECT_NEAR(steps[i][1], steps[i - 1][1], 1.0);
    }
    // The origin's mark is in the picture, centred where the button went down.
    m_map.UpdateWindow();
    const QImage icon = QImage(KIV_RESOURCE_DIR "/icons/216.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    const QImage shown = m_map.GetBackingImage()->copy();
    int opaque = 0;
    int matching = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(icon.pixel(x, y)) == 255) {
                ++opaque;
                matching += (shown.pixel(m_centre.x() - 16 + x, m_centre.y() - 16 + y) & 0xFFFFFF) ==
                            (icon.pixel(x, y) & 0xFFFFFF);
            }
    EXPECT_GT(opaque, 50);
    EXPECT_EQ(matching, opaque);

    Click(Qt::MiddleButton, m_centre + QPoint(23, 0));
    EXPECT_FALSE(Scrolling());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    const size_t told = m_host.Of(eventidMapScroll).size();
    wintest::PumpUntil([] { return false; }, 400);
    EXPECT_EQ(m_host.Of(eventidMapScroll).size(), told) << "the timer is gone";
}

} // namespace
