#pragma once
// The fixture of the tests that drive one map control as a host does: the
// control made by its class as child 1012 of a host window that notes its
// events, 640 x 480 without scroll bars, over the sample atlas's area
// KIV900, with the place at the window's centre (milliseconds of arc).
// When a test ends everything it made is let go of, and then the module
// must unload.

#include "control98module/eventhost.h"
#include "vstrnct2module.h"

#include "platform/com/cocreate.h"
#include "platform/com/dispatchdriver.h"
#include "resources/vstrnct2ocx/controldispids.h"
#include "resources/vstrnct2ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/dispatchcalls.h"
#include "support/sampleatlasmachine.h"
#include "support/widgetinput.h"
#include "support/winsupport.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

class SampleMapTest : public ::testing::Test {
protected:
    static constexpr int kMapWidth = 640;
    static constexpr int kMapHeight = 480;

    SampleMapTest()
    {
        EXPECT_EQ(CallEntry(kVstrnct2Module, "DllRegisterServer"), S_OK);
        EXPECT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0));
        EXPECT_TRUE(m_map.CreateControl(CLSID_VstrnMap2, nullptr, WS_CHILD | WS_VISIBLE,
                                        CRect(0, 0, kMapWidth, kMapHeight), &m_host, 1012));
        void* dispatch = nullptr;
        EXPECT_EQ(m_map.GetControlUnknown()->QueryInterface(IID_IDispatch, &dispatch), S_OK);
        m_control.AttachDispatch(static_cast<IDispatch*>(dispatch));
        m_map.SetProperty(vstrnct2::dispidScrollBar, VT_BOOL, 0L);
        m_map.SetProperty(vstrnct2::dispidAreaCode, VT_BSTR, "KIV900");
        m_map.UpdateWindow();
        EXPECT_TRUE(dispatchtest::Call<LONG>(m_control, vstrnct2::dispidGetLatLongPoint, VT_BOOL,
                                             VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, kMapWidth / 2, kMapHeight / 2,
                                             &m_latitude, &m_longitude));
        m_host.Clear();
    }
    ~SampleMapTest() override
    {
        m_control.ReleaseDispatch();
        m_map.DestroyWindow();
        m_host.DestroyWindow();
        wintest::FlushDeletes();
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(kVstrnct2Module)) << "the module is still loaded";
    }

    QWidget* MapWidget() const { return CWnd::FromHandle(m_map.GetSafeHwnd())->GetWidget(); }
    // A double click with the left button as the desktop sends it.
    void DoubleClick(QPoint at)
    {
        QWidget* widget = MapWidget();
        wintest::SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        wintest::SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        wintest::SendMouse(widget, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
        wintest::SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    }

    SampleAtlasMachine m_machine;
    CEventHostWnd m_host;
    CWnd m_map;
    COleDispatchDriver m_control;
    // The place at the window's centre.
    LONG m_latitude = 0;
    LONG m_longitude = 0;
};
