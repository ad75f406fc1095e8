#pragma once
// The program on the sample atlas started on the virtual X display that the
// test program runs (windowmanagermain.cpp), under openbox or under no
// window manager at all; skipped where Xvfb, openbox, xprop or xwininfo
// are not installed.

#include "app/mapview/sampleprogramtest.h"

#include "app/shell/splashwnd.h"
#include "platform/win/filedialog.h"
#include "support/windowmanager.h"
#include "support/winsupport.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>

namespace programtest {

using wmtest::WindowManager;

// The X window of one of the program's windows.
inline unsigned long XWindow(CWnd& window) { return static_cast<unsigned long>(window.GetWidget()->winId()); }

class DesktopProgramTest : public SampleProgramTest {
protected:
    explicit DesktopProgramTest(WindowManager manager = WindowManager::Openbox) : m_manager(manager) {}

    // A test that adds its own waits returns when this skipped or failed.
    void SetUp() override
    {
        if (!wmtest::DisplayPresent())
            GTEST_SKIP() << "needs Xvfb, openbox, xprop and xwininfo (scripts/bootstrap installs them)";
        ASSERT_TRUE(wmtest::DisplayRunning()) << "the virtual display did not start";
        ASSERT_TRUE(wmtest::UseWindowManager(m_manager)) << "the window manager did not start";
        ASSERT_TRUE(StartOnTheScreen(m_run)) << "the program did not start, or its frame never came on the screen";
    }
    // Starts the program and waits until its frame is on the screen as the
    // desktop shows it (framed by the window manager where there is one, so
    // that the map stays where the pointer is put, and it can be
    // activated), and the picture of the start has gone, which takes the
    // first click for itself.
    bool StartOnTheScreen(ProgramRun& run)
    {
        return Start(run) && wintest::PumpUntil([&] {
            const QWidget* frame = m_frame->GetWidget();
            const QWindow* window = frame->windowHandle();
            return frame->isVisible() && window && window->isExposed() &&
                   (m_manager == WindowManager::None || frame->frameGeometry().height() > frame->height()) &&
                   !CSplashWnd::GetSplashWnd();
        });
    }
    bool SetUpStopped() const { return IsSkipped() || HasFatalFailure(); }
    // The file dialogs a test answered are the person's again.
    void TearDown() override { SetFileDialogAnswerer(nullptr); }

    // The window is the one the keyboard goes to (the active window, to the
    // window manager where there is one).
    bool HasTheKeyboard(CWnd& window) const
    {
        return QGuiApplication::focusWindow() == window.GetWidget()->windowHandle() &&
               (m_manager == WindowManager::None || wmtest::ActiveWindow() == XWindow(window));
    }
    bool FrameHasTheKeyboard() const { return HasTheKeyboard(*m_frame); }

    // A click on the map, away from what a test shows on it, makes the
    // frame the active window and gives the map the keyboard.
    void ClickMap()
    {
        ClickWith(Qt::NoModifier, POINT{20, 20});
        m_frame->GetWidget()->activateWindow();
        ASSERT_TRUE(wintest::PumpUntil([&] { return FrameHasTheKeyboard(); }))
            << "the frame never became the active window";
    }

    // The right arrow key, pressed where the window system sends the
    // keyboard now, scrolls the map.
    ::testing::AssertionResult ArrowKeyScrollsTheMap() const
    {
        QWindow* keyboard = QGuiApplication::focusWindow();
        if (!keyboard)
            return ::testing::AssertionFailure() << "the keyboard reaches no window";
        const POINT middle{Widget()->width() / 2, Widget()->height() / 2};
        const POINT before = GroundAt(middle);
        QTest::keyClick(keyboard, Qt::Key_Right);
        if (!wintest::PumpUntil([&] { return GroundAt(middle).y > before.y; }))
            return ::testing::AssertionFailure()
                   << "the arrow key did not scroll the map (the keyboard is on \""
                   << keyboard->title().toStdString() << "\")";
        return ::testing::AssertionSuccess();
    }

    const WindowManager m_manager;
    ProgramRun m_run;
};

// The same test on both desktops: TEST_P over this, instantiated with
// INSTANTIATE_TEST_SUITE_P(..., testing::Values(WindowManager::None,
// WindowManager::Openbox), WindowManagerName).
class EveryDesktopProgramTest : public DesktopProgramTest, public ::testing::WithParamInterface<WindowManager> {
protected:
    EveryDesktopProgramTest() : DesktopProgramTest(GetParam()) {}
};

inline std::string WindowManagerName(const ::testing::TestParamInfo<WindowManager>& info)
{
    return wmtest::NameOf(info.param);
}

} // namespace programtest
