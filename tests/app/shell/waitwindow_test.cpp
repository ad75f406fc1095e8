// The wait window on the user-interface thread: a loop there that calls
// the pump between its rows lets the stop button clear the waiting flag;
// showing the window again sets the flag; the window's font is nine points.

#include "app/shell/waitwindow.h"

#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

class WaitWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_thread.InitInstance()); }

    QPushButton* StopButton() const
    {
        return m_thread.GetWaitWindow()->GetWidget()->findChild<QPushButton*>(
            QString::number(CWaitWindow::IDC_STOP));
    }
    // A click on the stop button, queued as the window system queues it:
    // only a pump delivers it.
    void QueueStopClick() const
    {
        QPushButton* button = StopButton();
        const QPointF at(button->width() / 2, button->height() / 2);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(button, new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                                                type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                 : Qt::NoButton,
                                                                Qt::NoModifier));
    }
    // A long operation on this thread: rows until done holds, the pump
    // called between them; false if it never does. The bound only ends a
    // broken test.
    bool RowsUntil(const std::function<bool()>& done)
    {
        const QDeadlineTimer bound(60000);
        while (!done()) {
            if (bound.hasExpired())
                return false;
            m_thread.Pump();
        }
        return true;
    }
    bool RowsUntilStopped()
    {
        return RowsUntil([this] { return !m_waiting.load(); });
    }

    std::atomic<bool> m_waiting{false};
    CUIThread m_thread{&m_waiting};
};

TEST_F(WaitWindowTest, TheStopButtonClearsTheFlagOfALoopThatPumps)
{
    ASSERT_NE(StopButton(), nullptr);
    EXPECT_FALSE(m_thread.GetWaitWindow()->IsWindowVisible()) << "made hidden";
    m_thread.ShowWaitWindow();
    EXPECT_TRUE(m_waiting.load()) << "showing sets the flag";
    EXPECT_TRUE(m_thread.GetWaitWindow()->IsWindowVisible());
    EXPECT_EQ(m_thread.GetWaitWindow()->GetWidget()->windowModality(), Qt::ApplicationModal);

    QueueStopClick();
    EXPECT_TRUE(m_waiting.load()) << "the click waits for the loop's pump";
    EXPECT_TRUE(RowsUntilStopped()) << "the click never reached the stop button during the loop";
    EXPECT_TRUE(m_thread.GetWaitWindow()->IsWindowVisible()) << "stays until hidden";

    m_thread.HideWaitWindow();
    EXPECT_FALSE(m_thread.GetWaitWindow()->IsWindowVisible());
    m_thread.ShowWaitWindow();
    EXPECT_TRUE(m_waiting.load()) << "showing again sets the flag again";
    m_thread.HideWaitWindow();
}

// A window of the program that notes the messages it gets and whether the
// wait window showed when each came.
class CNotingWnd : public CWnd {
public:
    explicit CNotingWnd(const CUIThread& thread) : m_thread(thread)
    {
        EXPECT_TRUE(CreateEx(0, nullptr, "noting", WS_POPUP, 0, 0, 10, 10, 0, 0));
    }
    ~CNotingWnd() override { DestroyWindow(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER)
            KillTimer(wParam);
        if (message == WM_TIMER || message == kPosted)
            m_noted.push_back({message, wParam, m_thread.GetWaitWindow()->IsWindowVisible() != FALSE});
        return CWnd::WindowProc(message, wParam, lParam);
    }

    static constexpr UINT kPosted = WM_USER + 1;
    struct Noted {
        UINT message;
        WPARAM wParam;
        bool duringTheWait;
        bool operator==(const Noted&) const = default;
    };
    std::vector<Noted> m_noted;

private:
    const CUIThread& m_thread;
};

// What the program posted, and its timers that fell due, while a loop
// pumps the wait window run after the loop, in the order of posting; the
// stop button works all the same.
TEST_F(WaitWindowTest, WhatIsPostedOrFallsDueDuringTheLoopRunsAfterIt)
{
    CNotingWnd window(m_thread);
    window.SetTimer(7, 10, nullptr);
    window.PostMessage(CNotingWnd::kPosted, 1);
    window.PostMessage(CNotingWnd::kPosted, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the timer is due
    m_thread.ShowWaitWindow();
    QueueStopClick();
    EXPECT_TRUE(RowsUntilStopped()) << "the click never reached the stop button during the loop";
    EXPECT_TRUE(window.m_noted.empty()) << "nothing of the program ran inside the loop";

    m_thread.HideWaitWindow();
    EXPECT_TRUE(wintest::PumpUntil([&] { return window.m_noted.size() >= 3; }));
    const std::vector<CNotingWnd::Noted> posted = {{CNotingWnd::kPosted, 1, false}, {CNotingWnd::kPosted, 2, false}};
    std::vector<CNotingWnd::Noted> seenPosted, seenTimers;
    for (const CNotingWnd::Noted& noted : window.m_noted)
        (noted.message == WM_TIMER ? seenTimers : seenPosted).push_back(noted);
    EXPECT_EQ(seenPosted, posted);
    EXPECT_EQ(seenTimers, (std::vector<CNotingWnd::Noted>{{WM_TIMER, 7, false}}));
}

// Hidden, the pump delivers nothing: a click queued meanwhile waits.
TEST_F(WaitWindowTest, AHiddenWindowIsNotPumped)
{
    m_waiting = true;
    QueueStopClick();
    m_thread.Pump();
    EXPECT_TRUE(m_waiting.load());
    QCoreApplication::sendPostedEvents();
}

TEST_F(WaitWindowTest, TheFontIsNinePointsAndSizesTheWindow)
{
    const CWaitWindow& window = *m_thread.GetWaitWindow();
    EXPECT_EQ(window.GetWindowFont().pixelSize(), 12) << "nine points at 96 dpi";
    EXPECT_EQ(window.GetWindowFont().family(), QString::fromUtf8("ＭＳ Ｐゴシック"));
    const QFontMetrics metrics(window.GetWindowFont());
    EXPECT_EQ(window.GetWidget()->size(),
              QSize(64 * metrics.averageCharWidth(), 9 * (metrics.height() + metrics.leading())));
    EXPECT_EQ(StopButton()->text(), QString::fromUtf8("中止(&S)"));
    EXPECT_EQ(StopButton()->font().pixelSize(), 12);
}

// The animation moves only while the window is pumped.
TEST_F(WaitWindowTest, TheAnimationPlaysWhilePumped)
{
    m_thread.ShowWaitWindow();
    const int first = m_thread.GetWaitWindow()->GetFrame();
    EXPECT_TRUE(RowsUntil([&] { return m_thread.GetWaitWindow()->GetFrame() != first; }))
        << "the animation never moved on";
    m_thread.CloseWaitWindow();
    EXPECT_EQ(m_thread.GetWaitWindow(), nullptr);
}

} // namespace
