// Worker threads, events, critical sections and waits with a time limit.

#include "support/messageboxrecorder.h"
#include "support/winsupport.h"

#include "platform/core/exceptions.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "platform/win/syncobjects.h"
#include "platform/win/winthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using wintest::PumpUntil;

namespace {

constexpr UINT kProgress = WM_USER + 50;
constexpr int kPosts = 10000;

// Posts kPosts messages numbered from 0 to the window whose handle it gets.
UINT PostProgress(LPVOID pParam)
{
    // The parameter points to a local variable of the test, which must outlive this read; the test
    // makes sure by waiting for the thread before it returns.
    const HWND hWnd = *static_cast<HWND*>(pParam);
    for (int i = 0; i < kPosts; ++i)
        ::PostMessage(hWnd, kProgress, static_cast<WPARAM>(i), 0);
    return 0;
}

TEST(WorkerThread, TenThousandPostsArriveInOrderOnTheUserInterfaceThread)
{
    wintest::CRecorderWnd window({kProgress});
    ASSERT_TRUE(window.CreateEx(0, nullptr, "progress", WS_POPUP, 0, 0, 50, 50, 0, 0));
    HWND hWnd = window.GetSafeHwnd();
    // Started suspended so that m_bAutoDelete can be cleared before the thread runs. A running
    // worker might end and delete its own object first, and the later uses of worker would touch
    // freed memory.
    CWinThread* worker = AfxBeginThread(PostProgress, &hWnd, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(worker, nullptr);
    worker->m_bAutoDelete = FALSE;
    // ResumeThread returns the suspend count from before the call: 1 the first time, then 0.
    EXPECT_EQ(worker->ResumeThread(), 1u);
    EXPECT_EQ(worker->ResumeThread(), 0u) << "running already";
    // The posts are delivered on this thread, so it has to pump messages until all have come. Once
    // they have, the worker has nothing left to post and the short wait below is enough.
    ASSERT_TRUE(PumpUntil([&] { return window.m_messages.size() == kPosts; }, 60000));
    EXPECT_EQ(WaitForSingleObject(worker->m_hThread, kLongestUserInterfaceWait), WAIT_OBJECT_0);
    // With m_bAutoDelete off the test owns the object, and deletes it only after the thread has
    // ended.
    delete worker;
    for (int i = 0; i < kPosts; ++i)
        ASSERT_EQ(window.m_messages[static_cast<size_t>(i)].wParam, static_cast<WPARAM>(i)) << i;
    window.DestroyWindow();
}

struct Waiting {
    CEvent go;
    // Starts as a value that is neither WAIT_OBJECT_0 nor WAIT_TIMEOUT, so a worker that never
    // stored its result is noticed.
    std::atomic<DWORD> result = 0xBAD;
};

// Waits 20 ms for the event, on a worker.
UINT WaitBriefly(LPVOID pParam)
{
    auto* waiting = static_cast<Waiting*>(pParam);
    waiting->result = WaitForSingleObject(waiting->go, 20);
    return 0;
}

TEST(WorkerThread, AWaitForAnEventNotSetTimesOutAndAThreadThatEndedIsSet)
{
    Waiting waiting;
    CWinThread* worker = AfxBeginThread(WaitBriefly, &waiting, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    worker->m_bAutoDelete = FALSE;
    // A limit of 0 only asks for the state and does not wait. The handle of a thread is set when
    // the thread has ended, not when it starts.
    EXPECT_EQ(WaitForSingleObject(worker->m_hThread, 0), WAIT_TIMEOUT) << "not even started";
    worker->ResumeThread();
    EXPECT_EQ(WaitForSingleObject(worker->m_hThread, kLongestUserInterfaceWait), WAIT_OBJECT_0);
    EXPECT_EQ(waiting.result, WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(waiting.go, 10), WAIT_TIMEOUT) << "and on the user-interface thread";
    // Copied first, because m_hThread cannot be read once the object is deleted.
    const HANDLE hThread = worker->m_hThread;
    delete worker;
    EXPECT_EQ(WaitForSingleObject(hThread, 0), WAIT_FAILED) << "closed with its object";
}

TEST(WorkerThread, NoWaitIsEndlessAndTheUserInterfaceThreadWaitsOnlyBriefly)
{
    // Set from the start and reset by hand, so a wait does not use it up. Each WAIT_FAILED on it
    // below therefore comes from the limit and not from the event's state.
    CEvent set(TRUE, TRUE);
    EXPECT_EQ(WaitForSingleObject(set, 0xFFFFFFFF), WAIT_FAILED) << "endless";
    // The limit itself is still allowed, as the next line shows; one millisecond more is refused
    // at once, even though the event is set.
    EXPECT_EQ(WaitForSingleObject(set, kLongestUserInterfaceWait + 1), WAIT_FAILED) << "too long for the user";
    EXPECT_EQ(WaitForSingleObject(set, kLongestUserInterfaceWait), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(0x7FFFFFF0, 0), WAIT_FAILED) << "no such handle";

    // A worker may wait longer, but not endlessly either.
    std::atomic<DWORD> longer = 0;
    std::atomic<DWORD> endless = 0;
    std::thread worker([&] {
        longer = WaitForSingleObject(set, kLongestUserInterfaceWait * 2);
        endless = WaitForSingleObject(set, 0xFFFFFFFF);
    });
    // Joined before the results are read, so both waits are over by then.
    worker.join();
    EXPECT_EQ(longer, WAIT_OBJECT_0);
    EXPECT_EQ(endless, WAIT_FAILED);
}

TEST(Event, ResetsItselfForOneWaiterOrStaysSetUntilReset)
{
    struct Case {
        const char* name;
        BOOL manualReset;
        // An event that resets itself is used up by the first wait, so the second times out. One
        // reset by hand passes both and fails only after ResetEvent.
        std::vector<DWORD> waits;  // three waits after SetEvent, the third after a ResetEvent
    };
    const Case cases[] = {
        {"resets itself", FALSE, {WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_TIMEOUT}},
        {"reset by hand", TRUE, {WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_TIMEOUT}},
    };
    for (const Case& c : cases) {
        CEvent event(FALSE, c.manualReset);
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << c.name;
        EXPECT_TRUE(event.SetEvent());
        std::vector<DWORD> waits;
        waits.push_back(WaitForSingleObject(event, 0));
        waits.push_back(WaitForSingleObject(event, 0));
        EXPECT_TRUE(event.ResetEvent());
        waits.push_back(WaitForSingleObject(event, 0));
        EXPECT_EQ(waits, c.waits) << c.name;
    }
    EXPECT_TRUE(CEvent(TRUE).Lock(0)) << "set from the start";
}

TEST(CriticalSection, TheThreadHoldingItTakesItAgainAndOthersWait)
{
    CCriticalSection section;
    EXPECT_TRUE(section.Lock());
    {
        // Constructed without locking; Lock takes the section a second time, and the destructor
        // gives back only that one. The test's own lock from above still holds when the next
        // thread tries.
        CSingleLock again(&section);
        EXPECT_TRUE(again.Lock(0)) << "re-entered";
        EXPECT_TRUE(again.IsLocked());
    }
    // Starts as the opposite of what is expected, as afterwards does below, so a thread that
    // stored nothing would fail the test.
    std::atomic<BOOL> whileHeld = TRUE;
    std::thread([&] { whileHeld = section.Lock(10); }).join();
    EXPECT_FALSE(whileHeld);
    section.Unlock();
    std::atomic<BOOL> afterwards = FALSE;
    // The lock object lives inside the thread's function, so the section is released by the same
    // thread that took it.
    std::thread([&] {
        CSingleLock lock(&section);
        afterwards = lock.Lock(1000);
    }).join();
    EXPECT_TRUE(afterwards) << "free once each lock was given back";
}

// Throws in the worker.
UINT ThrowFileError(LPVOID)
{
    // Nothing in this function catches the exception, so it leaves the thread procedure; the test
    // checks that it ends as a message and not as a crash.
    throw CFileException(CFileException::diskFull, -1, "/kiv/track.csv");
}

UINT CountRun(LPVOID pParam)
{
    ++*static_cast<std::atomic<int>*>(pParam);
    return 0;
}

TEST(WorkerThread, WhatAWorkerThrowsIsReportedOnTheUserInterfaceThread)
{
    // Must exist before the worker starts, so that the report goes to the recorder.
    const wintest::MessageBoxRecorder reports;
    // This thread keeps its automatic deletion, so the pointer is compared with null and not used
    // again.
    ASSERT_NE(AfxBeginThread(ThrowFileError, nullptr), nullptr);
    // The report is made on this thread, so it can only arrive while messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return !reports.Texts().empty(); }));
    EXPECT_EQ(reports.Texts(), std::vector<std::string>{"/kiv/track.csv: ディスクがいっぱいです"});

    // A thread whose object ends before it was resumed never runs.
    std::atomic<int> runs = 0;
    delete AfxBeginThread(CountRun, &runs, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    // The second worker runs to its end, which shows that CountRun does count; a total of 1 then
    // means that the deleted one added nothing.
    CWinThread* counted = AfxBeginThread(CountRun, &runs, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    counted->m_bAutoDelete = FALSE;
    counted->ResumeThread();
    EXPECT_EQ(WaitForSingleObject(counted->m_hThread, kLongestUserInterfaceWait), WAIT_OBJECT_0);
    delete counted;
    EXPECT_EQ(runs, 1);
}

} // namespace
