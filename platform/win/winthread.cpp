#include "winthread.h"

#include "errorbarrier.h"
#include "waitable.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

// Whether a thread may run its function yet.
class CThreadStart {
public:
    explicit CThreadStart(bool suspended) : m_state(suspended ? State::Waiting : State::Running) {}

    DWORD Resume()
    {
        const std::lock_guard lock(m_mutex);
        if (m_state != State::Waiting)
            return 0;
        m_state = State::Running;
        m_changed.notify_all();
        return 1;
    }

    void Cancel()
    {
        const std::lock_guard lock(m_mutex);
        if (m_state == State::Waiting)
            m_state = State::Cancelled;
        m_changed.notify_all();
    }

    // Waits for the resume, or for the end of the thread's object, which
    // cancels the start: whether the function may run.
    bool AwaitRun()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state != State::Waiting; });
        return m_state == State::Running;
    }

private:
    enum class State { Waiting, Running, Cancelled };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state;
};

namespace {

// Every thread is joined: one that has ended at the next AfxBeginThread or
// at the end of the process. One still running when the process ends is
// let go, as the old platform ended it with the process.
class CThreadReaper {
public:
    CThreadReaper() = default;
    CThreadReaper(const CThreadReaper&) = delete;
    CThreadReaper& operator=(const CThreadReaper&) = delete;

    ~CThreadReaper()
    {
        const std::lock_guard lock(m_mutex);
        for (Entry& entry : m_threads) {
            if (*entry.ended)
                entry.thread.join();
            else
                entry.thread.detach();
        }
    }

    // Throws std::system_error when no thread can be made.
    void Start(std::function<void()> body)
    {
        auto ended = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([body = std::move(body), ended] {
            body();
            *ended = true;
        });
        const std::lock_guard lock(m_mutex);
        for (auto entry = m_threads.begin(); entry != m_threads.end();) {
            if (*entry->ended) {
                entry->thread.join();
                entry = m_threads.erase(entry);
            } else {
                ++entry;
            }
        }
        m_threads.push_back({std::move(thread), std::move(ended)});
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;  // set as the thread's last act
    };

    std::mutex m_mutex;
    std::list<Entry> m_threads;
};

CThreadReaper& Reaper()
{
    static CThreadReaper reaper;
    return reaper;
}

} // namespace

CWinThread::~CWinThread()
{
    if (m_pStart)
        m_pStart->Cancel();
    CloseWaitable(m_hThread);
}

DWORD CWinThread::ResumeThread() { return m_pStart ? m_pStart->Resume() : 0; }

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int, UINT, DWORD dwCreateFlags)
{
    if (!pfnThreadProc)
        return nullptr;
    auto* pThread = new CWinThread;
    auto ended = std::make_shared<CWaitable>(true, false);
    pThread->m_hThread = AddWaitable(ended);
    auto start = std::make_shared<CThreadStart>((dwCreateFlags & CREATE_SUSPENDED) != 0);
    pThread->m_pStart = start;
    try {
        Reaper().Start([=] {
            if (!start->AwaitRun()) {
                ended->Set();
                return;
            }
            // Read before the end is told: after it, the object may be gone.
            const bool autoDelete = pThread->m_bAutoDelete;
            AfxCallHandler([=] { pfnThreadProc(pParam); });
            ended->Set();
            if (autoDelete)
                delete pThread;
        });
    } catch (const std::system_error&) {
        delete pThread;
        return nullptr;
    }
    return pThread;
}
