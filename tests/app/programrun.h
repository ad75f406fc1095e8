#pragma once
// The program started in the test's own process, as its main starts it,
// on a machine the test keeps, so that a second run finds what the first
// one left; closed again, as the user closes it, when the test ends.

#include "app/shell/kivapp.h"
#include "app/shell/mainframe.h"
#include "app/shell/splashwnd.h"
#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QCursor>

#include <gtest/gtest.h>

#include <vector>

class ProgramRun {
public:
    explicit ProgramRun(std::vector<CString> arguments = {}) { m_app.m_arguments = std::move(arguments); }
    ~ProgramRun() { Close(); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The pointer starts away from the windows, and what an earlier run
    // left queued for the window system goes first: the pointer over a
    // map, or a move to it delivered late, would have this run's map write
    // the ground under it into the status bar. The cursor is the process's
    // too: one an earlier run left (the selection cross) would turn the
    // selection command off instead of on, as no fresh start would.
    BOOL Start()
    {
        QCursor::setPos(-1000, -1000);
        SetCursor(0);
        QCoreApplication::processEvents();
        return m_app.InitInstance();
    }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_app.m_pMainWnd); }

    // Closes the main window, which saves what the program keeps, and ends
    // the program. A close the test left refused (a question answered
    // キャンセル, the wizard kept, a save that failed) is then ended as a
    // person ends it, so that the program never ends under windows it
    // still holds and a fault found at its end is one a person can meet.
    void Close()
    {
        if (m_closed)
            return;
        m_closed = true;
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        if (m_app.m_pMainWnd)
            EndRefusedClose();
        CSplashWnd::HideSplashScreen();
        m_app.ExitInstance();
        SetMessageBoxAnswerer(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CKivApp m_app;

private:
    // The frame closed again, its questions answered as by a person who
    // means to end: whether to save (Yes/No/Cancel), いいえ; whether to end
    // the wizard (Yes/No), はい; a notice, OK. A send to the handheld that
    // winds down brings the close back by itself once it has ended.
    void EndRefusedClose()
    {
        SetMessageBoxAnswerer([](const CMessageBoxRequest& request) {
            switch (request.nType & 0x0F) {
            case MB_YESNOCANCEL:
                return IDNO;
            case MB_YESNO:
                return IDYES;
            default:
                return IDOK;
            }
        });
        m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        if (!wintest::PumpUntil([this] { return m_app.m_pMainWnd == nullptr; }))
            ADD_FAILURE() << "the program does not end";
    }

    bool m_closed = false;
};
