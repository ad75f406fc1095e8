#pragma once
// The program started in the test's own process, as its main starts it;
// closed again, as the user closes it, when the test ends. ProgramRun runs
// it on a machine the test keeps, so that a second run finds what the
// first one left; StartedProgram brings a machine of its own.

#include "app/programmachine.h"

#include "app/shell/kivapp.h"
#include "app/shell/mainframe.h"
#include "app/shell/splashwnd.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ProgramRun {
public:
    explicit ProgramRun(std::vector<CString> arguments = {}) { m_app.m_arguments = std::move(arguments); }
    ~ProgramRun() { Close(); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    BOOL Start() { return m_app.InitInstance(); }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_app.m_pMainWnd); }

    // Closes the main window, which saves what the program keeps, and ends
    // the program.
    void Close()
    {
        if (m_closed)
            return;
        m_closed = true;
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        CSplashWnd::HideSplashScreen();
        m_app.ExitInstance();
        SetMessageBoxAnswerer(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CKivApp m_app;

private:
    bool m_closed = false;
};

class StartedProgram {
public:
    explicit StartedProgram(const std::string& environ = "", std::vector<CString> arguments = {})
        : m_machine(environ), m_run(std::move(arguments))
    {
    }

    BOOL Start() { return m_run.Start(); }
    CMainFrame* Frame() const { return m_run.Frame(); }
    void Close() { m_run.Close(); }

    ProgramMachine m_machine;
    ProgramRun m_run;
    CKivApp& m_app = m_run.m_app;
};
