#pragma once
// A host that has only vstrn98.ocx's registration, over the sample atlas
// installed as its registry file installs it (area KIV900 on drive K:, the
// checkout's data folder, only read, or a copy of it): the module registered in the test's
// own registry, a host window that notes the events of its controls, and
// map controls made by class identifier as its child 1012. When the test
// ends everything it made is let go of, and then the module must unload.

#include "eventhost.h"
#include "vstrn98module.h"

#include "platform/com/cocreate.h"
#include "resources/vstrn98ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/sampleatlasmachine.h"
#include "support/winsupport.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MapHostTest : public ::testing::Test {
public:
    static constexpr const char* kSampleArea = "KIV900";
    // The size of the controls' windows.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

protected:
    // On the checkout's atlas, only read, or on a copy that the test may
    // damage, on a drive of the kind ("fixed", "cdrom").
    MapHostTest() : MapHostTest(nullptr) {}
    explicit MapHostTest(const char* copyKind)
        : m_machine(copyKind ? SampleAtlasMachine(std::string(copyKind)) : SampleAtlasMachine())
    {
        EXPECT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), S_OK);
        EXPECT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0));
    }
    ~MapHostTest() override
    {
        m_maps.clear();
        m_host.DestroyWindow();
        wintest::FlushDeletes();
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(kVstrn98Module)) << "the module is still loaded";
    }

    // A control of the class made as child 1012 of the host.
    CWnd& NewControl(REFCLSID clsid, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        m_maps.push_back(std::make_unique<CWnd>());
        EXPECT_TRUE(m_maps.back()->CreateControl(clsid, nullptr, style, CRect(0, 0, kWidth, kHeight), &m_host, 1012));
        return *m_maps.back();
    }
    CWnd& NewMap() { return NewControl(CLSID_VstrnMap); }

    // The title of the modal dialog that show opens, which is then closed
    // as its Cancel does; empty when none opens.
    static std::string TitleOfModal(const std::function<void()>& show)
    {
        std::string title;
        QTimer::singleShot(0, [&title] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                title = modal->windowTitle().toStdString();
                QMetaObject::invokeMethod(modal, "reject");
            }
        });
        show();
        return title;
    }

    SampleAtlasMachine m_machine;
    CEventHostWnd m_host;
    std::vector<std::unique_ptr<CWnd>> m_maps;
};
