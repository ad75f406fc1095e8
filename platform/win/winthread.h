#pragma once
// Worker threads: AfxBeginThread runs a function on a thread of its own,
// and the thread's object (CWinThread) gives the handle to wait on.
//
// A worker never touches a window, nor anything of Qt's that belongs to the
// user-interface thread. It tells windows what to do by PostMessage (safe
// from any thread; a message for a window that is gone is dropped) and
// shares its state with the user-interface thread through atomics or under
// a CCriticalSection (syncobjects.h).
//
// Where the old design showed a window from a second thread (the wait
// window with its own message loop, hover tips shown by a watcher, the
// auto-repeat of buttons), that window is built on the user-interface
// thread here: it is made, shown, hidden and destroyed there, by the
// handlers of messages the second thread posts. The second thread keeps
// only the waiting or polling, and ends when a flag it polls or an event it
// waits on (always with a time limit) tells it to. A thread whose loop did
// nothing but wait for time to pass becomes a timer (SetTimer) of the
// window. A long task that the user may stop polls an atomic flag that the
// window's stop button clears.
//
// What the worker function throws is reported on the user-interface thread
// (errorbarrier.h), and the thread ends. The thread's priority and stack
// size are the system's defaults.

#include "syncobjects.h"

#include <memory>

using AFX_THREADPROC = UINT (*)(LPVOID);

enum : int { THREAD_PRIORITY_NORMAL = 0 };
// The thread waits for ResumeThread before it runs the function: the
// creator can set m_bAutoDelete first.
enum : DWORD { CREATE_SUSPENDED = 0x00000004 };

class CThreadStart;

class CWinThread {
public:
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    // Closes m_hThread. A thread that was never resumed ends without running
    // its function; a running one goes on without its object.
    virtual ~CWinThread();

    // Lets a thread made with CREATE_SUSPENDED run: 1 when it was waiting,
    // 0 when it ran already.
    DWORD ResumeThread();

    // Set when the thread has ended; closed with the object.
    HANDLE m_hThread = 0;
    // The thread deletes its object when the function returns: then nobody
    // else may touch the object once the thread runs.
    BOOL m_bAutoDelete = TRUE;

private:
    friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD);
    CWinThread() = default;

    std::shared_ptr<CThreadStart> m_pStart;
};

// The thread's object, or NULL when no thread can be made.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0);
