// A host that has only vstrn98.ocx's registration: it loads the module by
// the map control's class identifier, makes map controls, and reaches the
// module object through the module probe (moduleprobe_ids.h), over the
// sample atlas installed as its registry file installs it, on drive K:
// (the checkout's data folder, only read).

#include "control98module/moduleprobe_ids.h"
#include "eventhost.h"
#include "vstrn98module.h"

#include "platform/com/cocreate.h"
#include "platform/com/dispatchdriver.h"
#include "platform/com/iolecontrol.h"
#include "resources/vstrn98ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/sampleatlasmachine.h"
#include "support/winsupport.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wintest::CRecorderWnd;
using wintest::FlushDeletes;
using wintest::WholeClientInvalid;

// The registry subkey KV90-Sample of Sample.reg files the sample book under this code.
constexpr const char* kSampleArea = "KIV900";
constexpr UINT kReloadArea = 0x4A4;
constexpr QRgb kMark = 0xFFFF0000;
const std::vector<wintest::Message> kReloadedOnce{{kReloadArea, 0, 0}};

class ModuleHostTest : public ::testing::Test {
protected:
    ModuleHostTest() { EXPECT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), S_OK); }

    // Everything the test made is let go of: then the module unloads.
    ~ModuleHostTest() override
    {
        m_probe.ReleaseDispatch();
        if (m_pFactory)
            m_pFactory->Release();
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(kVstrn98Module)) << "the module is still loaded";
    }

    // Loads the module as a host does, by the class identifier of the map
    // control, and asks the loaded module for its probe.
    void SetUp() override
    {
        IDispatch* probe = nullptr;
        LoadModuleProbe(CLSID_VstrnMap, CLSID_KivModuleProbe, &m_pFactory, &probe);
        m_probe.AttachDispatch(probe);
    }

    // A map control without a window, from the module's factory.
    IUnknown* NewControl()
    {
        void* control = nullptr;
        EXPECT_EQ(m_pFactory->CreateInstance(nullptr, IID_IUnknown, &control), S_OK);
        return static_cast<IUnknown*>(control);
    }

    // A method of the probe on an area.
    template <class T>
    T Ask(DISPID dispid, VARTYPE vt, const char* area)
    {
        T answer{};
        m_probe.InvokeHelper(dispid, DISPATCH_METHOD, vt, &answer, VTS_BSTR, area);
        return answer;
    }
    LONG OpenBook(const char* area) { return Ask<LONG>(dispidOpenBook, VT_I4, area); }
    BOOL ReleaseBook(const char* area) { return Ask<BOOL>(dispidReleaseBook, VT_BOOL, area); }
    LONG BookOpenings(const char* area) { return Ask<LONG>(dispidBookOpenings, VT_I4, area); }
    BOOL BookLoaded(const char* area) { return Ask<BOOL>(dispidBookLoaded, VT_BOOL, area); }
    void ListWindow(DISPID dispid, const CWnd& window)
    {
        m_probe.InvokeHelper(dispid, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, static_cast<LONG>(window.m_hWnd));
    }
    void BroadcastRedraw() { m_probe.InvokeHelper(dispidBroadcastRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }

    SampleAtlasMachine m_machine;
    IClassFactory* m_pFactory = nullptr;
    COleDispatchDriver m_probe;
};

TEST_F(ModuleHostTest, AnAreaIsLoadedOnceAndFreedWithItsLastRelease)
{
    // No shelf before the first map control.
    EXPECT_EQ(OpenBook(kSampleArea), 0);
    EXPECT_EQ(BookOpenings(kSampleArea), -1);

    IUnknown* control = NewControl();
    ASSERT_NE(control, nullptr);
    const struct {
        bool open;     // else release
        LONG answer;   // the book's number from an opening, TRUE or FALSE from a release
        LONG openings;
        bool loaded;
    } kSteps[] = {
        {true, 1, 1, true},
        {true, 1, 2, true},  // the same book, not loaded again
        {false, TRUE, 1, true},
        {false, TRUE, 0, false},
        {false, FALSE, 0, false},
    };
    int number = 0;
    for (const auto& step : kSteps) {
        ++number;
        EXPECT_EQ(step.open ? OpenBook(kSampleArea) : ReleaseBook(kSampleArea), step.answer) << "step " << number;
        EXPECT_EQ(BookOpenings(kSampleArea), step.openings) << "step " << number;
        EXPECT_EQ(BookLoaded(kSampleArea), step.loaded) << "step " << number;
    }
    EXPECT_EQ(OpenBook("KIV10"), 0);
    EXPECT_FALSE(ReleaseBook("KIV10"));

    // The shared data outlives the control that built it.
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
TEST_F(ModuleHostTest, TheRedrawBroadcastReachesEveryListedWindow)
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
