#pragma once
// The timers of one window: WM_TIMER with the timer's identifier at each
// period (or the timer's callback), delivered like a posted message. Lives as
// a child object of the window's widget. Private to the platform library.

#include "wnd.h"

#include <QtCore/QObject>

#include <map>

class CWndTimers : public QObject {
public:
    CWndTimers(QObject* parent, HWND hWnd);

    UINT_PTR Set(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL Kill(UINT_PTR nIDEvent);
    void KillAll();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Timer {
        int qtTimer;
        TIMERPROC proc;
    };

    HWND m_hWnd;
    std::map<UINT_PTR, Timer> m_timers;
};
