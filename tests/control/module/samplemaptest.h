#pragma once
// The fixture of the tests that drive one map control as a host does: the
// control made by its class as child 1012 of a host window that notes its
// events, 640 x 480 without scroll bars, over the sample atlas's area
// KIV900, with the place at the window's centre (milliseconds of arc).
// When a test ends everything it made is let go of, and then the module
// must unload (controlcore/module/controlhost.h).

#include "vstrnct2host.h"

#include "resources/vstrnct2ocx/controldispids.h"
#include "support/dispatchcalls.h"
#include "support/widgetinput.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

class SampleMapTest : public Vstrnct2HostTest {
protected:
    static constexpr int kMapWidth = kWidth;
    static constexpr int kMapHeight = kHeight;

    SampleMapTest() : m_map(NewMap())
    {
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
    ~SampleMapTest() override { m_control.ReleaseDispatch(); }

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

    CWnd& m_map;
    COleDispatchDriver m_control;
    // The place at the window's centre.
    LONG m_latitude = 0;
    LONG m_longitude = 0;
};
