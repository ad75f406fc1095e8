/*
 * Checks how messages and timers reach a window: across threads, with a text or record attached,
 * and after the window has gone. The windows are created on the test's own thread, and posted
 * messages and timer ticks reach them only while that thread pumps events, so most cases act, pump
 * until a condition holds, then compare what the window noted. Several cases destroy the window
 * with a message still queued and then pump, to show that it is dropped along with whatever it
 * carries.
 */
#include "support/winsupport.h"

#include "platform/win/messages.h"
#include "platform/win/wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using wintest::CRecorderWnd;
using wintest::PumpUntil;

namespace {

// Lies in the range from WM_USER upwards that Windows leaves to a window class for its own
// messages.
constexpr UINT kPrivate = WM_USER + 32;

TEST(Messages, PostedFromWorkerThreadsArriveOnTheUserInterfaceThreadInOrder)
{
    CRecorderWnd window({kPrivate});
    ASSERT_TRUE(window.CreateEx(0, nullptr, "posts", WS_POPUP, 0, 0, 50, 50, 0, 0));
    constexpr int kCount = 200;
    // The worker gets a copy of the handle and never touches the window object itself.
    const HWND hWnd = window.GetSafeHwnd();
    std::thread worker([hWnd] {
        for (int i = 0; i < kCount; ++i)
            ASSERT_TRUE(::PostMessage(hWnd, kPrivate, static_cast<WPARAM>(i), -i));
    });
    // Joining before pumping is fine here, because a post does not wait for its receiver: all 200
    // messages are queued by the time the pump starts.
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return window.m_messages.size() == kCount; }));
    for (int i = 0; i < kCount; ++i) {
        // The index doubles as the expected value, so a lost or reordered message shows at once.
        // The negated lParam, such as 7 with -7, shows that both parameters travel together.
        EXPECT_EQ(window.m_messages[i].wParam, static_cast<WPARAM>(i));
        EXPECT_EQ(window.m_messages[i].lParam, -i);
    }
    window.DestroyWindow();
}

// A window that answers a private message and says on which thread.
class CAnswerWnd : public CWnd {
public:
    // Stays a default id, equal to no running thread, until the private message is handled.
    std::thread::id m_handledOn;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kPrivate)
            return CWnd::WindowProc(message, wParam, lParam);
        m_handledOn = std::this_thread::get_id();
        // The answer depends on the parameter, 21 giving 42, so the sender can tell a real reply
        // from a default 0.
        return static_cast<LRESULT>(wParam) * 2;
    }
};

TEST(Messages, SendFromAnotherThreadWaitsForTheAnswerOfTheUserInterfaceThread)
{
    CAnswerWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "answers", WS_POPUP, 0, 0, 50, 50, 0, 0));
    const HWND hWnd = window.GetSafeHwnd();
    LRESULT answer = 0;
    bool done = false;
    std::thread worker([&] {
        answer = ::SendMessage(hWnd, kPrivate, 21, 0);
        done = true;
    });
    // The pump has to come before the join. The worker is blocked until this thread handles the
    // message, so joining first would leave each waiting for the other.
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(window.m_handledOn, std::this_thread::get_id());

    EXPECT_EQ(window.SendMessage(kPrivate, 5), 10) << "on the same thread the call is direct";
    window.DestroyWindow();
}

TEST(Messages, APostForAWindowThatIsGoneIsDropped)
{
    // Destroying the window leaves the C++ object alive, so its record can still be read at the
    // end.
    auto window = std::make_unique<CRecorderWnd>(std::vector<UINT>{kPrivate});
    ASSERT_TRUE(window->CreateEx(0, nullptr, "gone", WS_POPUP, 0, 0, 50, 50, 0, 0));
    const HWND hWnd = window->GetSafeHwnd();
    // Accepted while the window exists but not yet delivered, as nothing pumps before the window
    // is destroyed.
    EXPECT_TRUE(::PostMessage(hWnd, kPrivate, 1, 0));
    window->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_FALSE(::PostMessage(hWnd, kPrivate, 2, 0));
    EXPECT_EQ(::SendMessage(hWnd, kPrivate, 3, 0), 0);
    // The message posted before the end finds no window: nothing happens.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->m_messages.empty());
}

// Notes the text that a message carries while it is handled.
class CTextRecorderWnd : public CWnd {
public:
    // One entry per message, its wParam and text joined by a colon, as in "1:first". The text is
    // copied during handling, so nothing here points into the message afterwards.
    std::vector<std::string> m_texts;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kPrivate)
            m_texts.push_back(std::to_string(wParam) + ":" + reinterpret_cast<const char*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(Messages, APostedTextIsTheMessagesOwnCopyHandledOrDropped)
{
    CTextRecorderWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "texts", WS_POPUP, 0, 0, 50, 50, 0, 0));
    std::string text = "first";
    EXPECT_TRUE(::PostMessageWithText(window.GetSafeHwnd(), kPrivate, 1, text.c_str()));
    // The buffer changes before the message is handled, so only a copy made at posting time can
    // still read "first".
    text = "changed after posting";
    // A null text arrives as an empty one, noted as "2:". The handler relies on this, since it
    // appends the pointer's text without a null check.
    EXPECT_TRUE(::PostMessageWithText(window.GetSafeHwnd(), kPrivate, 2, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return window.m_texts.size() == 2; }));
    EXPECT_EQ(window.m_texts, (std::vector<std::string>{"1:first", "2:"}));

    // A copy whose window is gone goes with its message (no leak).
    EXPECT_TRUE(::PostMessageWithText(window.GetSafeHwnd(), kPrivate, 3, "dropped"));
    // Read before the window is destroyed, because the last post needs the handle of a window that
    // used to exist.
    const HWND hWnd = window.GetSafeHwnd();
    window.DestroyWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(::PostMessageWithText(hWnd, kPrivate, 4, "no window"));
    // Still the first two: neither the text queued at destruction nor the refused one reached the
    // window.
    EXPECT_EQ(window.m_texts.size(), 2u);
}

// A record that counts the copies alive.
struct CountedRecord {
    // The counter belongs to the test and must outlive its records, since the destructor writes to
    // it as well.
    explicit CountedRecord(int* pAlive) : m_pAlive(pAlive) { ++*m_pAlive; }
    ~CountedRecord() { --*m_pAlive; }
    int* m_pAlive;
};

class CRecordTakerWnd : public CWnd {
public:
    std::vector<int> m_taken;  // the records' wParams, as the window took them

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kPrivate)
            return CWnd::WindowProc(message, wParam, lParam);
        // The record arrives as a bare pointer that this handler now owns. The cast must name the
        // type that was posted, so that the right destructor runs and the count drops.
        delete reinterpret_cast<CountedRecord*>(lParam);
        m_taken.push_back(static_cast<int>(wParam));
        return 0;
    }
};

// Follows a record to each of its three ends: taken by the window, still queued when the window
// goes, and refused at posting. The count must return to 0 every time.
TEST(Messages, APostedRecordIsTheWindowsToDeleteOrDeletedWhenNoWindowGetsIt)
{
    int alive = 0;
    CRecordTakerWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "records", WS_POPUP, 0, 0, 50, 50, 0, 0));
    const HWND hWnd = window.GetSafeHwnd();
    EXPECT_TRUE(::PostMessageWithRecord(hWnd, kPrivate, 1, std::make_unique<CountedRecord>(&alive)));
    ASSERT_TRUE(PumpUntil([&] { return window.m_taken.size() == 1; }));
    EXPECT_EQ(alive, 0) << "the window deleted it";

    EXPECT_TRUE(::PostMessageWithRecord(hWnd, kPrivate, 2, std::make_unique<CountedRecord>(&alive)));
    // The record is alive in the queue, owned by neither the test nor the window.
    EXPECT_EQ(alive, 1);
    window.DestroyWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(alive, 0) << "its window went before it was read";
    // Ownership passes with the call even when it fails, so the caller has nothing to clean up
    // after FALSE.
    EXPECT_FALSE(::PostMessageWithRecord(hWnd, kPrivate, 3, std::make_unique<CountedRecord>(&alive)));
    EXPECT_EQ(alive, 0) << "no window to post to";
    EXPECT_EQ(window.m_taken, std::vector<int>{1});
}

TEST(Messages, RegisteredMessagesShareANumberByNameWithoutRegardToCase)
{
    const UINT ready = ::RegisterWindowMessage("WM_ICONDATAREADY");
    const UINT progress = ::RegisterWindowMessage("WM_ICONPROGRESS");
    // Windows hands out registered message numbers from 0xC000 to 0xFFFF, clear of the WM_USER
    // range. A result of 0 means failure, as for the empty and null names below.
    EXPECT_GE(ready, 0xC000u);
    EXPECT_LE(ready, 0xFFFFu);
    EXPECT_NE(ready, progress);
    EXPECT_EQ(::RegisterWindowMessage("wm_icondataready"), ready);
    EXPECT_EQ(::RegisterWindowMessage(""), 0u);
    EXPECT_EQ(::RegisterWindowMessage(nullptr), 0u);
    // A double-byte name whose trail byte is an ASCII letter is not folded.
    EXPECT_NE(::RegisterWindowMessage("\x83\x61"), ::RegisterWindowMessage("\x83\x41"));
}

TEST(Timers, ATimerSendsItsIdentifierUntilKilled)
{
    CRecorderWnd window({WM_TIMER});
    ASSERT_TRUE(window.CreateEx(0, nullptr, "timer", WS_POPUP, 0, 0, 50, 50, 0, 0));
    // The window's own identifier comes back as the result, and the same number arrives as wParam
    // with each tick.
    EXPECT_EQ(window.SetTimer(1, 10), 1u);
    EXPECT_EQ(window.SetTimer(7, 10), 7u);
    ASSERT_TRUE(PumpUntil([&] {
        const auto ticks = window.Of(WM_TIMER);
        // Three ticks of timer 1 show that it repeats, and one of timer 7 shows that both run side
        // by side.
        return std::count_if(ticks.begin(), ticks.end(), [](const auto& m) { return m.wParam == 1; }) >= 3 &&
               std::count_if(ticks.begin(), ticks.end(), [](const auto& m) { return m.wParam == 7; }) >= 1;
    }));
    EXPECT_TRUE(window.KillTimer(1));
    EXPECT_FALSE(window.KillTimer(1)) << "a timer is killed once";
    EXPECT_TRUE(window.KillTimer(7));
    // Drops the ticks from before the kills, so anything recorded from here on would come from a
    // timer still running.
    window.m_messages.clear();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(window.m_messages.empty());
    window.DestroyWindow();
}

TEST(Timers, ATimerWithACallbackCallsItInsteadOfTheWindow)
{
    // Static because the callback is a lambda without captures and can reach no local variable. It
    // is cleared first, as its contents would survive into a repeated run of the test.
    static std::vector<std::pair<HWND, UINT_PTR>> calls;
    calls.clear();
    CRecorderWnd window({WM_TIMER});
    ASSERT_TRUE(window.CreateEx(0, nullptr, "callback", WS_POPUP, 0, 0, 50, 50, 0, 0));
    window.SetTimer(3, 10, [](HWND hWnd, UINT message, UINT_PTR id, DWORD) {
        if (message == WM_TIMER)
            calls.emplace_back(hWnd, id);
    });
    ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls.front(), std::make_pair(window.GetSafeHwnd(), UINT_PTR{3}));
    // The window records WM_TIMER, so an empty list shows that the callback replaced the message
    // rather than adding to it.
    EXPECT_TRUE(window.m_messages.empty());
    window.DestroyWindow();
    // Emptied after the window is destroyed, so that a call found later can only have come from a
    // timer that outlived it.
    calls.clear();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    EXPECT_TRUE(calls.empty()) << "a destroyed window's timers end with it";
}

} // namespace
