#pragma once
// Waiting and locking across threads: events, critical sections, and
// WaitForSingleObject on an event or a thread (winthread.h).
//
// Every wait has a time limit. There is no endless wait: the old platform's
// (0xFFFFFFFF) is refused, and on the user-interface thread of a running
// application no wait may be longer than kLongestUserInterfaceWait, since
// nothing on the screen moves meanwhile. A refused wait answers WAIT_FAILED
// at once; so does a wait on a handle that is no event or thread (one that
// was closed). A critical section is a lock, not a wait: it guards short
// work, and no thread holds one while it waits or sleeps.
// Safe from any thread.

#include "platform/core/wintypes.h"

#include <mutex>

enum : DWORD { WAIT_OBJECT_0 = 0x00000000, WAIT_TIMEOUT = 0x00000102, WAIT_FAILED = 0xFFFFFFFF };

constexpr DWORD kLongestUserInterfaceWait = 5000;

// Waits until the event is set (an event that resets itself is reset
// again) or the thread has ended, at most dwMilliseconds.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

class CSyncObject {
public:
    CSyncObject() = default;
    virtual ~CSyncObject() = default;
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    // TRUE when the object was taken within the time.
    virtual BOOL Lock(DWORD dwTimeout) = 0;
    virtual BOOL Unlock() = 0;

    operator HANDLE() const { return m_hObject; }

    // What WaitForSingleObject takes; 0 for an object no one waits on.
    HANDLE m_hObject = 0;
};

// A lock that the thread holding it may take again (each Lock wants its
// Unlock).
class CCriticalSection : public CSyncObject {
public:
    BOOL Lock();
    BOOL Lock(DWORD dwTimeout) override;
    BOOL Unlock() override;

private:
    std::recursive_timed_mutex m_mutex;
};

class CEvent : public CSyncObject {
public:
    // bInitiallyOwn: set from the start. An event without bManualReset
    // resets itself when a wait ends on it, so that one waiter goes on.
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE);
    ~CEvent() override;

    BOOL SetEvent();
    BOOL ResetEvent();
    // Waits for the event, as WaitForSingleObject does.
    BOOL Lock(DWORD dwTimeout) override;
    BOOL Unlock() override { return TRUE; }
};

// Holds an object's lock for a scope: what Lock took, the end of the scope
// gives back. There is no lock at construction, which would have to wait
// without a limit.
class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* pObject) : m_pObject(pObject) {}
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD dwTimeOut);
    BOOL Unlock();
    BOOL IsLocked() const { return m_bLocked; }

private:
    CSyncObject* m_pObject;
    BOOL m_bLocked = FALSE;
};
