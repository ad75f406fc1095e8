// The repeat button in a window of its own: the press tells at once, each
// timer tick while held tells again, and the release or a disabled button
// stops it.

#include "app/search/repeatbutton.h"

#include "support/widgetinput.h"
#include "support/winsupport.h"

#include "platform/win/dlgtemplate.h"

#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr int kButton = 1274;

// The button reports to its parent window, so the parent is a recorder that collects
// UM_REPEAT_BUTTON and Told() counts what has arrived.
class RepeatButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0));
        const CDlgItem item{kButton, CDlgItem::PushButton, ">", 0, 0, 0};
        ASSERT_NE(CreateDlgItem(item, &m_parent, CRect(10, 10, 60, 40)), nullptr);
        // The control is looked up by its identifier among the parent's children, so the parent
        // and the plain push button have to be created first.
        ASSERT_TRUE(m_button.SubclassDlgItem(kButton, &m_parent));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        wintest::FlushDeletes();
    }
    size_t Told() const { return m_parent.Of(UM_REPEAT_BUTTON).size(); }
    void Mouse(QEvent::Type type, Qt::MouseButtons held) const
    {
        wintest::SendMouse(m_button.GetWidget(), type, Qt::LeftButton, held, QPoint(5, 5));
    }
    // Sends the timer message by hand, so a test decides how many ticks occur instead of waiting
    // for the clock.
    void Tick() { m_button.SendMessage(WM_TIMER, 1, 0); }

    wintest::CRecorderWnd m_parent{{UM_REPEAT_BUTTON}};
    CRepeatButton m_button;
};

TEST_F(RepeatButtonTest, HeldItTellsOnEachTickUntilLetGoOrDisabled)
{
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(Told(), 1u);
    EXPECT_EQ(m_parent.m_messages[0].wParam, static_cast<WPARAM>(kButton));
    Tick();
    Tick();
    EXPECT_EQ(Told(), 3u);
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    // A tick after the release must add nothing: one press and two ticks make 3, and it stays 3.
    Tick();
    EXPECT_EQ(Told(), 3u) << "let go";

    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(Told(), 4u);
    // Disabled while still held, with no release sent. The count stays at 4, and the next press
    // and tick bring it to 6.
    m_button.EnableWindow(FALSE);
    Tick();
    EXPECT_EQ(Told(), 4u) << "disabled";
    m_button.EnableWindow(TRUE);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    Tick();
    EXPECT_EQ(Told(), 6u) << "a disabled press ended: the next one repeats again";
}

} // namespace
