#pragma once
// The program started in the caller's own process, as its main starts it,
// on whatever machine the caller set up; closed again, as the user closes
// it, when the run ends. A later run finds what an earlier one left.

#include "app/shell/kivapp.h"
#include "app/shell/mainframe.h"
#include "app/shell/splashwnd.h"
#include "platform/win/messagebox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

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
