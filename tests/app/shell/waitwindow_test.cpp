// The wait window on the user-interface thread: a loop there that calls
// the pump between its rows lets the stop button clear the waiting flag;
// showing the window again sets the flag; the window's font is nine points.

#include "app/shell/waitwindow.h"

#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <chrono>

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
    // A long operation on this thread: rows until the flag is cleared, the
    // pump called between them; the bound only keeps a broken test from
    // hanging.
    int RunRows()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int rows = 0;
        while (m_waiting.load() && std::chrono::steady_clock::now() < end) {
            m_thread.Pump();
            ++rows;
        }
        return rows;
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
    EXPECT_GT(RunRows(), 1);
    EXPECT_FALSE(m_waiting.load()) << "the click reached the button during the loop";
    EXPECT_TRUE(m_thread.GetWaitWindow()->IsWindowVisible()) << "stays until hidden";

    m_thread.HideWaitWindow();
    EXPECT_FALSE(m_thread.GetWaitWindow()->IsWindowVisible());
    m_thread.ShowWaitWindow();
    EXPECT_TRUE(m_waiting.load()) << "showing again sets the flag again";
    m_thread.HideWaitWindow();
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
    EXPECT_TRUE(wintest::PumpUntil([&] { return m_thread.GetWaitWindow()->GetFrame() != first; }));
    m_thread.CloseWaitWindow();
    EXPECT_EQ(m_thread.GetWaitWindow(), nullptr);
}

} // namespace
