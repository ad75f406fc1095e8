#pragma once
// A host that has only vstrnct2.ocx's registration, over the sample atlas
// installed as its registry file installs it (area KIV900 on drive K:, the
// checkout's data folder, only read): the module registered in the test's
// own registry, a host window that notes the events of its controls, and
// controls made by class identifier as its child 1012. When the test ends
// everything it made is let go of, and then the module must unload.

#include "control98module/eventhost.h"
#include "vstrnct2module.h"

#include "platform/com/cocreate.h"
#include "platform/com/dispatchdriver.h"
#include "resources/vstrnct2ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/sampleatlasmachine.h"
#include "support/winsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ControlHostTest : public ::testing::Test {
public:
    static constexpr const char* kSampleArea = "KIV900";
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

protected:
    ControlHostTest()
    {
        EXPECT_EQ(CallEntry(kVstrnct2Module, "DllRegisterServer"), S_OK);
        EXPECT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0));
    }
    ~ControlHostTest() override
    {
        m_controls.clear();
        m_host.DestroyWindow();
        wintest::FlushDeletes();
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(kVstrnct2Module)) << "the module is still loaded";
    }

    CWnd& NewControl(REFCLSID clsid, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        m_controls.push_back(std::make_unique<CWnd>());
        EXPECT_TRUE(
            m_controls.back()->CreateControl(clsid, nullptr, style, CRect(0, 0, kWidth, kHeight), &m_host, 1012));
        return *m_controls.back();
    }
    CWnd& NewMap() { return NewControl(CLSID_VstrnMap2); }

    // The object of a property of the control, held as a host holds it.
    static std::unique_ptr<COleDispatchDriver> Object(const CWnd& control, DISPID dispid)
    {
        IDispatch* object = nullptr;
        control.GetProperty(dispid, VT_DISPATCH, &object);
        return std::make_unique<COleDispatchDriver>(object);
    }

    SampleAtlasMachine m_machine;
    CEventHostWnd m_host;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
