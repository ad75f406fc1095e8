#pragma once
// A host that has only one map-control module's registration, over the
// sample atlas installed as its registry file installs it (area KIV900 on
// drive K:, the checkout's data folder, only read, or a copy of it): the
// module registered in the test's own registry, a host window that notes
// the events of its controls, and controls made by class identifier as its
// child 1012. When the test ends everything it made is let go of, and then
// the module must unload.

#include "controlcore/module/eventhost.h"
#include "controlcore/module/mapmodules.h"

#include "platform/com/cocreate.h"
#include "platform/com/dispatchdriver.h"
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

class ControlHostTest : public ::testing::Test {
public:
    static constexpr const char* kSampleArea = "KIV900";
    // The size of the controls' windows.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

protected:
    // On the checkout's atlas, only read, or on a copy that the test may
    // damage, on a drive of the kind ("fixed", "cdrom").
    explicit ControlHostTest(const MapModule& module, const char* copyKind = nullptr)
        : m_module(module), m_machine(copyKind ? SampleAtlasMachine(std::string(copyKind)) : SampleAtlasMachine())
    {
        EXPECT_EQ(CallEntry(m_module.file, "DllRegisterServer"), S_OK);
        EXPECT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0));
    }
    ~ControlHostTest() override
    {
        m_controls.clear();
        m_host.DestroyWindow();
        wintest::FlushDeletes();
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(m_module.file)) << "the module is still loaded";
    }

    // A control of the class made as child 1012 of the host.
    CWnd& NewControl(REFCLSID clsid, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        m_controls.push_back(std::make_unique<CWnd>());
        EXPECT_TRUE(
            m_controls.back()->CreateControl(clsid, nullptr, style, CRect(0, 0, kWidth, kHeight), &m_host, 1012));
        return *m_controls.back();
    }
    CWnd& NewMap() { return NewControl(m_module.mapClass); }

    // The control's dispatch interface, with a reference of its own.
    static IDispatch* Dispatch(const CWnd& control)
    {
        void* dispatch = nullptr;
        EXPECT_EQ(control.GetControlUnknown()->QueryInterface(IID_IDispatch, &dispatch), S_OK);
        return static_cast<IDispatch*>(dispatch);
    }
    // The object of a property of the control, held as a host holds it.
    static std::unique_ptr<COleDispatchDriver> Object(const CWnd& control, DISPID dispid)
    {
        IDispatch* object = nullptr;
        control.GetProperty(dispid, VT_DISPATCH, &object);
        return std::make_unique<COleDispatchDriver>(object);
    }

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

    const MapModule& m_module;
    SampleAtlasMachine m_machine;
    CEventHostWnd m_host;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
