/*
 * Gives out handles for waitable flags and lets threads wait on them for a limited time. One table
 * for the whole process holds each waitable by shared pointer. Callers look it up under the
 * table's lock and then set, reset or wait with that lock released, so a long wait does not hold
 * up other handles. CEvent ties such a handle to its own lifetime, while CCriticalSection locks a
 * mutex of its own and has no entry in the table.
 */
#include "syncobjects.h"

#include "waitable.h"

#include "platform/core/handletable.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <unordered_map>

namespace {

// The old platform's endless wait (INFINITE), refused here.
constexpr DWORD kEndless = 0xFFFFFFFF;

// The handle table numbers the waitables; the map beside it owns them.
struct CWaitableTable {
    std::mutex mutex;
    CHandleTable<CWaitable> numbers;
    std::unordered_map<HANDLE, std::shared_ptr<CWaitable>> owned;
};

CWaitableTable& Waitables()
{
    static auto* table = new CWaitableTable;  // waits may come until the process ends
    return *table;
}

bool OnRunningUserInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object no thread counts as the user-interface thread.
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void CWaitable::Set()
{
    {
        const std::lock_guard lock(m_mutex);
        m_bSignalled = true;
    }
    // All waiters wake, but on an event that resets itself the first to get the mutex clears the
    // flag and the rest wait on.
    m_signal.notify_all();
}

void CWaitable::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_bSignalled = false;
}

bool CWaitable::Wait(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // The condition covers false wake-ups and a flag set before the wait began; a limit of 0
    // merely looks at the flag.
    if (!m_signal.wait_for(lock, limit, [this] { return m_bSignalled; }))
        return false;
    // Cleared under the same lock that saw it set, so one signal lets just one waiter through.
    if (!m_bManualReset)
        m_bSignalled = false;
    return true;
}

HANDLE AddWaitable(std::shared_ptr<CWaitable> waitable)
{
    CWaitableTable& table = Waitables();
    const std::lock_guard lock(table.mutex);
    // The raw pointer is taken before the move below empties the shared one.
    const HANDLE handle = table.numbers.Add(waitable.get());
    table.owned.emplace(handle, std::move(waitable));
    return handle;
}

std::shared_ptr<CWaitable> FindWaitable(HANDLE hHandle)
{
    CWaitableTable& table = Waitables();
    const std::lock_guard lock(table.mutex);
    const auto found = table.owned.find(hHandle);
    return found == table.owned.end() ? nullptr : found->second;
}

void CloseWaitable(HANDLE hHandle)
{
    CWaitableTable& table = Waitables();
    const std::lock_guard lock(table.mutex);
    table.numbers.Remove(hHandle);
    // Closing wakes no one: a thread already waiting holds its own reference and goes on until a
    // signal or its limit.
    table.owned.erase(hHandle);
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    // On a running user-interface thread 5000 is accepted and 5001 refused; other threads may wait
    // 5001.
    if (dwMilliseconds == kEndless || (dwMilliseconds > kLongestUserInterfaceWait && OnRunningUserInterfaceThread()))
        return WAIT_FAILED;
    const std::shared_ptr<CWaitable> waitable = FindWaitable(hHandle);
    if (!waitable)
        return WAIT_FAILED;
    return waitable->Wait(std::chrono::milliseconds(dwMilliseconds)) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CCriticalSection::Lock()
{
    m_mutex.lock();
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD dwTimeout) { return m_mutex.try_lock_for(std::chrono::milliseconds(dwTimeout)); }

BOOL CCriticalSection::Unlock()
{
    m_mutex.unlock();
    return TRUE;
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset)
{
    m_hObject = AddWaitable(std::make_shared<CWaitable>(bManualReset != FALSE, bInitiallyOwn != FALSE));
}

CEvent::~CEvent() { CloseWaitable(m_hObject); }

BOOL CEvent::SetEvent()
{
    const std::shared_ptr<CWaitable> waitable = FindWaitable(m_hObject);
    if (waitable)
        waitable->Set();
    return waitable != nullptr;
}

BOOL CEvent::ResetEvent()
{
    const std::shared_ptr<CWaitable> waitable = FindWaitable(m_hObject);
    if (waitable)
        waitable->Reset();
    return waitable != nullptr;
}

BOOL CEvent::Lock(DWORD dwTimeout) { return WaitForSingleObject(m_hObject, dwTimeout) == WAIT_OBJECT_0; }

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    // A second Lock does not take the object again, because the destructor gives back only one.
    if (!m_bLocked)
        m_bLocked = m_pObject->Lock(dwTimeOut);
    return m_bLocked;
}

BOOL CSingleLock::Unlock()
{
    if (!m_bLocked)
        return FALSE;
    m_bLocked = FALSE;
    return m_pObject->Unlock();
}
