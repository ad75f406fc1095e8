// The program on the sample atlas under a real window manager: the windows
// it shows without activating them (a hover tip over a script's point, the
// script's message over the map's corner) leave the frame the active
// window, so that the keys the person presses still reach the map.

#include "desktopprogramtest.h"

#include "app/points/mpshovertips.h"
#include "app/shell/mainframe.h"
#include "app/shell/mpscontroler.h"

#include "platform/win/tipwnd.h"
#include "support/messageboxrecorder.h"
#include "support/sampleatlas.h"
#include "support/windowmanager.h"
#include "support/winsupport.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace programtest;
using wintest::PumpUntil;

class WithoutActivatingTest : public DesktopProgramTest {
protected:
    // A script whose one point at Tokyo Station has a tip, the map moved
    // onto it, and then its last statements.
    CMPSHoverTips* OpenScriptWithTip(const std::string& ending = "")
    {
        char point[160];
        std::snprintf(point, sizeof point, "point pos=\"%.6f,%.6f\" str=\"A\" oid=\"7\" info=\"Tip A\";\r\n",
                      kTokyoStation.latitude, kTokyoStation.longitude);
        m_machine->Write("C:\\TOUR\\tour.mps", std::string("zazodoraz script;\r\n") + point +
                                                 "disp area=\"current\" scale=\"150000\";\r\n" + ending);
        if (!m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\tour.mps").c_str()) || !m_doc->m_pScript)
            return nullptr;
        return m_doc->m_pScript->GetHoverTips();
    }

    // The pointer rests on the point until its tip is on the screen.
    bool RestOnStation(CMPSHoverTips& tips)
    {
        const POINT station = PixelOf(POINT{Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude)});
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(station.x, station.y));
        return PumpUntil([&] {
            const QWindow* tip = tips.GetTipWnd() ? tips.GetTipWnd()->GetWidget()->windowHandle() : nullptr;
            return tips.IsTipShown() && tip && tip->isExposed();
        });
    }

    wintest::MessageBoxRecorder m_boxes;
};

TEST_F(WithoutActivatingTest, ATipLeavesTheFrameActiveAndTheArrowKeysScrollTheMap)
{
    CMPSHoverTips* tips = OpenScriptWithTip();
    ASSERT_NE(tips, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return FrameHasTheKeyboard(); })) << "the frame never had the keyboard";
    ASSERT_TRUE(RestOnStation(*tips)) << "no tip over the point";

    // A window manager that focuses a window does so as it maps it, before
    // the window is exposed.
    EXPECT_EQ(wmtest::ActiveWindow(), XWindow(*m_frame)) << "the tip took the activation";
    EXPECT_EQ(QGuiApplication::focusWindow(), m_frame->GetWidget()->windowHandle()) << "the tip took the keyboard";

    EXPECT_TRUE(ArrowKeyScrollsTheMap());
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(WithoutActivatingTest, TheScriptsMessageLeavesTheFrameActive)
{
    ASSERT_TRUE(PumpUntil([&] { return FrameHasTheKeyboard(); })) << "the frame never had the keyboard";
    ASSERT_NE(OpenScriptWithTip("message str=\"Hello\"\r\n"), nullptr);
    CWnd& message = m_frame->m_wndMessageBar.GetMessageWindow();
    ASSERT_TRUE(PumpUntil([&] {
        const QWindow* window = message.GetWidget()->windowHandle();
        return window && window->isExposed();
    })) << "no message over the map";
    EXPECT_EQ(wmtest::ActiveWindow(), XWindow(*m_frame)) << "the message took the activation";
    EXPECT_TRUE(m_boxes.Texts().empty());
}

} // namespace
