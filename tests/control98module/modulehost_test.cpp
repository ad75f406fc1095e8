// vstrn98.ocx's module object as a host that makes map controls reaches it
// through the module probe (controlcore/module/probehost.h): the shared
// data the first control builds, and the redraw broadcast to the list of
// live controls.

#include "controlcore/module/eventhost.h"
#include "controlcore/module/probehost.h"

#include "resources/vstrn98ocx/controlguids.h"
#include "support/winsupport.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wintest::CRecorderWnd;
using wintest::FlushDeletes;
using wintest::WholeClientInvalid;

constexpr UINT kReloadArea = 0x4A4;
constexpr QRgb kMark = 0xFFFF0000;
const std::vector<wintest::Message> kReloadedOnce{{kReloadArea, 0, 0}};

class Vstrn98ModuleHostTest : public ModuleProbeTest {
protected:
    Vstrn98ModuleHostTest() : ModuleProbeTest(kVstrn98) {}

    // A map control without a window, from the module's factory.
    IUnknown* NewControl()
    {
        void* control = nullptr;
        EXPECT_EQ(m_pFactory->CreateInstance(nullptr, IID_IUnknown, &control), S_OK);
        return static_cast<IUnknown*>(control);
    }
    void ListWindow(DISPID dispid, const CWnd& window)
    {
        m_probe.InvokeHelper(dispid, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, static_cast<LONG>(window.m_hWnd));
    }
    void BroadcastRedraw() { Call<int>(dispidBroadcastRedraw, VT_EMPTY); }
};

// The first map control builds the module's shared data, which outlives it.
TEST_F(Vstrn98ModuleHostTest, AMapControlBuildsTheSharedDataThatOutlivesIt)
{
    EXPECT_EQ(OpenBook(kSampleArea), 0) << "no shelf before the first map control";
    EXPECT_EQ(BookOpenings(kSampleArea), -1);
    IUnknown* control = NewControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(OpenBook(kSampleArea), 1);
    EXPECT_TRUE(ReleaseBook(kSampleArea));

    control->Release();
    EXPECT_GT(OpenBook(kSampleArea), 0);
    EXPECT_EQ(BookOpenings(kSampleArea), 1);
    EXPECT_TRUE(ReleaseBook(kSampleArea));
}

// Two windows of the host's own put in the list of live controls, beside a
// map control with a window and one without: every listed window is
// invalidated whole and without erasing at once, and gets the reload
// message posted, once; a window taken off the list, or a control that is
// gone, gets nothing. The map control answers the reload with AreaChanged
// from an empty code to its area, so that its host reloads what depends on
// the area.
TEST_F(Vstrn98ModuleHostTest, TheRedrawBroadcastReachesEveryListedWindow)
{
    CEventHostWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0));
    CWnd map;
    ASSERT_TRUE(map.CreateControl(CLSID_VstrnMap, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &frame,
                                  1012));
    map.SetProperty(1, VT_BSTR, kSampleArea);
    IUnknown* windowless = NewControl();
    CRecorderWnd first({kReloadArea});
    CRecorderWnd second({kReloadArea});
    for (CRecorderWnd* window : {&first, &second}) {
        ASSERT_TRUE(window->CreateEx(0, nullptr, "listed", WS_POPUP | WS_VISIBLE, 0, 0, 120, 90, 0, 0));
        window->UpdateWindow();
        window->GetBackingImage()->fill(kMark);
        window->ValidateRect(nullptr);
        ListWindow(dispidAddControlWindow, *window);
    }
    map.UpdateWindow();
    map.ValidateRect(nullptr);
    frame.Clear();

    BroadcastRedraw();
    for (CWnd* window : {static_cast<CWnd*>(&first), static_cast<CWnd*>(&second), &map})
        EXPECT_TRUE(WholeClientInvalid(*window));
    EXPECT_TRUE(first.m_messages.empty()) << "posted, not sent";
    ASSERT_TRUE(wintest::PumpUntil([&] { return !second.m_messages.empty(); }));
    QCoreApplication::processEvents();
    for (const CRecorderWnd* window : {&first, &second})
        EXPECT_EQ(window->m_messages, kReloadedOnce);
    EXPECT_EQ(frame.Of(2), std::vector<std::string>{"2 BSTR: BSTR:KIV900"});
    first.UpdateWindow();
    EXPECT_EQ(first.GetBackingImage()->pixel(60, 45), kMark) << "painted again without erasing";

    // Off the list, or gone: nothing more.
    ListWindow(dispidRemoveControlWindow, first);
    windowless->Release();
    map.DestroyWindow();
    first.m_messages.clear();
    second.m_messages.clear();
    first.ValidateRect(nullptr);
    second.ValidateRect(nullptr);
    BroadcastRedraw();
    EXPECT_FALSE(first.GetUpdateRect(nullptr));
    EXPECT_TRUE(WholeClientInvalid(second));
    ASSERT_TRUE(wintest::PumpUntil([&] { return !second.m_messages.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.m_messages.empty());
    EXPECT_EQ(second.m_messages, kReloadedOnce);

    ListWindow(dispidRemoveControlWindow, second);
    first.DestroyWindow();
    second.DestroyWindow();
    frame.DestroyWindow();
    FlushDeletes();
}

} // namespace
