/*
 * Carries window messages over Qt's event system. A post from any thread becomes an event on one
 * queue object, which unpacks it on the user-interface thread and passes it through
 * pre-translation to its window. A send calls the window directly, or blocks until the queue's
 * thread has done so. While the queue is held, posted events are set aside and posted again at the
 * end of the last hold.
 */
#include "messages.h"

#include "errorbarrier.h"
#include "winapp.h"
#include "wndinternal.h"

#include "platform/text/mbchar.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QThread>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

class CPostedMessageEvent : public QEvent {
public:
    explicit CPostedMessageEvent(const MSG& msg) : QEvent(kPostedMessage), m_msg(msg) {}
    CPostedMessageEvent(const MSG& msg, std::string text)
        : QEvent(kPostedMessage), m_msg(msg), m_text(std::move(text)), m_bText(true)
    {
    }
    // The event owns pRecord from here on: its destructor deletes the record unless HandOver or
    // Relay has cleared the pointer.
    CPostedMessageEvent(const MSG& msg, void* pRecord, void (*pfnDelete)(void*))
        : QEvent(kPostedMessage), m_msg(msg), m_pRecord(pRecord), m_pfnDelete(pfnDelete)
    {
        m_msg.lParam = reinterpret_cast<LPARAM>(pRecord);
    }
    ~CPostedMessageEvent() override
    {
        if (m_pRecord)
            m_pfnDelete(m_pRecord);
    }
    CPostedMessageEvent(const CPostedMessageEvent&) = delete;
    CPostedMessageEvent& operator=(const CPostedMessageEvent&) = delete;

    MSG Message() const
    {
        // The text's address is taken afresh from this event's own string, since Relay copies the
        // string into another event. It is valid only while this event lives.
        MSG msg = m_msg;
        if (m_bText)
            msg.lParam = reinterpret_cast<LPARAM>(m_text.c_str());
        return msg;
    }
    // A window handled the message and took its record over.
    void HandOver() { m_pRecord = nullptr; }
    // The same message in a new event, which takes the record over.
    std::unique_ptr<CPostedMessageEvent> Relay()
    {
        auto relay = std::make_unique<CPostedMessageEvent>(m_msg);
        relay->m_text = m_text;
        relay->m_bText = m_bText;
        relay->m_pRecord = m_pRecord;
        relay->m_pfnDelete = m_pfnDelete;
        // Without this both events would delete the record.
        m_pRecord = nullptr;
        return relay;
    }

private:
    MSG m_msg;
    std::string m_text;
    bool m_bText = false;
    void* m_pRecord = nullptr;  // until a window takes it
    void (*m_pfnDelete)(void*) = nullptr;
};

// The one queue of posted messages, on the user-interface thread. Posting
// from any thread puts an event on it; Qt keeps them in order.
class CMessageQueue : public QObject {
public:
    static CMessageQueue& Instance()
    {
        // Made with the first window (on the user-interface thread) and kept
        // to the end of the process, since posts may come until then.
        static CMessageQueue* queue = [] {
            auto* created = new CMessageQueue;
            if (QCoreApplication* app = QCoreApplication::instance(); app && created->thread() != app->thread())
                created->moveToThread(app->thread());
            return created;
        }();
        return *queue;
    }

    void Hold() { ++m_nHolds; }
    // The last hold's end posts what it kept again, after what came up
    // before the end: the order of posting stays.
    void Release()
    {
        // Flushes what is still pending while the hold is in force, so event() adds it behind the
        // messages already kept. With A kept and B pending, the list becomes A, B and is posted
        // again in that order; without the flush B would be handled before A.
        if (m_nHolds == 1)
            QCoreApplication::sendPostedEvents(this, kPostedMessage);
        if (--m_nHolds > 0)
            return;
        std::vector<std::unique_ptr<CPostedMessageEvent>> held = std::move(m_held);
        m_held.clear();
        for (auto& posted : held)
            QCoreApplication::postEvent(this, posted.release());
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kPostedMessage)
            return QObject::event(event);
        auto* posted = static_cast<CPostedMessageEvent*>(event);
        if (m_nHolds > 0) {
            // Qt deletes the event once this function returns, so its contents move to a new event
            // that can be kept.
            m_held.push_back(posted->Relay());
            return true;
        }
        const CDispatchGuard guard;
        // When no window got the message, the record stays with the event and is deleted with it.
        if (DeliverMessage(posted->Message()))
            posted->HandOver();
        return true;
    }

private:
    int m_nHolds = 0;
    std::vector<std::unique_ptr<CPostedMessageEvent>> m_held;
};

LRESULT SendOnThisThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* window = CWnd::FromHandle(hWnd);
    return window ? DispatchToWindow(window, message, wParam, lParam) : 0;
}

} // namespace

// Before the application object exists, any thread counts as the user-interface thread.
bool IsUserInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// True only if a window was there to dispatch to. A message taken by the pre-translation gives
// false as well, so a record it carried is deleted with its event.
bool DeliverMessage(const MSG& msg)
{
    CWnd* window = CWnd::FromHandle(msg.hwnd);
    if (!window)
        return false;
    // The pre-translation may change this copy, and the dispatch below uses the changed fields.
    MSG copy = msg;
    CWinApp* app = AfxGetApp();
    // A pre-translation that threw took nothing: the message goes on.
    BOOL taken = FALSE;
    if (app && AfxCallHandler([&] { taken = app->PreTranslateMessage(&copy); }) && taken)
        return false;
    // Looked up again, because the pre-translation may have destroyed the window or changed the
    // handle.
    window = CWnd::FromHandle(copy.hwnd);
    if (window)
        DispatchToWindow(window, copy.message, copy.wParam, copy.lParam);
    if ((app = AfxGetApp()) != nullptr)
        app->RestartIdle();
    return window != nullptr;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Checks only that the window exists now; it may still go before delivery, so DeliverMessage
    // looks the handle up again.
    if (!WindowTable().Contains(hWnd))
        return FALSE;
    QCoreApplication::postEvent(&CMessageQueue::Instance(),
                                new CPostedMessageEvent(MSG{hWnd, message, wParam, lParam, 0, {0, 0}}));
    return TRUE;
}

BOOL PostMessageWithText(HWND hWnd, UINT message, WPARAM wParam, const char* lpszText)
{
    if (!WindowTable().Contains(hWnd))
        return FALSE;
    QCoreApplication::postEvent(&CMessageQueue::Instance(),
                                new CPostedMessageEvent(MSG{hWnd, message, wParam, 0, 0, {0, 0}}, lpszText ? lpszText : ""));
    return TRUE;
}

BOOL PostMessageWithRecord(HWND hWnd, UINT message, WPARAM wParam, void* pRecord, void (*pfnDelete)(void*))
{
    if (!WindowTable().Contains(hWnd)) {
        if (pRecord)
            pfnDelete(pRecord);
        return FALSE;
    }
    QCoreApplication::postEvent(&CMessageQueue::Instance(),
                                new CPostedMessageEvent(MSG{hWnd, message, wParam, 0, 0, {0, 0}}, pRecord, pfnDelete));
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsUserInterfaceThread())
        return SendOnThisThread(hWnd, message, wParam, lParam);
    if (!WindowTable().Contains(hWnd))
        return 0;
    LRESULT result = 0;
    // Capturing by reference works because the caller stays blocked until the lambda has run. A
    // blocking call to the queue's own thread would deadlock, hence the direct path above. A hold
    // does not delay this call, as it is not a posted-message event.
    QMetaObject::invokeMethod(
        &CMessageQueue::Instance(),
        [&] {
            const CDispatchGuard guard;
            result = SendOnThisThread(hWnd, message, wParam, lParam);
        },
        Qt::BlockingQueuedConnection);
    return result;
}

BOOL IsWindow(HWND hWnd) { return WindowTable().Contains(hWnd); }

CHeldPostedMessages::CHeldPostedMessages() { CMessageQueue::Instance().Hold(); }

CHeldPostedMessages::~CHeldPostedMessages() { CMessageQueue::Instance().Release(); }

UINT RegisterWindowMessage(const char* lpString)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, UINT> messages;
    static UINT next = 0xC000;
    if (!lpString || !*lpString)
        return 0;
    std::string key(lpString);
    platform::text::MbsMakeUpper(key);
    const std::lock_guard lock(mutex);
    if (const auto found = messages.find(key); found != messages.end())
        return found->second;
    // Tested after the search, so names already registered keep their numbers when the range is
    // full. The last number given is 0xFFFF, which leaves next at 0x10000.
    if (next > 0xFFFF)
        return 0;
    messages.emplace(std::move(key), next);
    return next++;
}
