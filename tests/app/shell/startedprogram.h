#pragma once
// The program started in the test's own process, as its main starts it, on
// a machine of the test's own; closed again, as the user closes it, when
// the test ends.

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

class StartedProgram {
public:
    explicit StartedProgram(const std::string& environ = "", std::vector<CString> arguments = {})
        : m_machine(environ)
    {
        m_app.m_arguments = std::move(arguments);
    }
    ~StartedProgram()
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        CSplashWnd::HideSplashScreen();
        m_app.ExitInstance();
        SetMessageBoxAnswerer(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    BOOL Start() { return m_app.InitInstance(); }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_app.m_pMainWnd); }

    ProgramMachine m_machine;
    CKivApp m_app;
};
