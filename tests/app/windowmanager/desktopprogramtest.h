#pragma once
// The program on the sample atlas started on the virtual desktop that the
// test program runs (windowmanagermain.cpp); skipped where Xvfb, openbox or
// xprop are not installed.

#include "app/mapview/sampleprogramtest.h"

#include "support/windowmanager.h"

#include <gtest/gtest.h>

namespace programtest {

// The X window of one of the program's windows.
inline unsigned long XWindow(CWnd& window) { return static_cast<unsigned long>(window.GetWidget()->winId()); }

class DesktopProgramTest : public SampleProgramTest {
protected:
    // A test that adds its own waits returns when this skipped or failed.
    void SetUp() override
    {
        if (!VirtualDesktopPresent())
            GTEST_SKIP() << "needs Xvfb, openbox and xprop (scripts/bootstrap installs them)";
        ASSERT_TRUE(VirtualDesktopRunning()) << "the virtual display or its window manager did not start";
        ASSERT_TRUE(Start(m_run));
    }
    bool SetUpStopped() const { return IsSkipped() || HasFatalFailure(); }

    ProgramRun m_run;
};

} // namespace programtest
