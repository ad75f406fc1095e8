/*
 * Checks a spin button together with the edit it steps. The fixture puts a line edit into a
 * recording host, and Make adds the spin after it, so that the automatic choice of buddy falls on
 * the edit. A press on an arrow first asks the host through UDN_DELTAPOS, then changes the buddy's
 * text, and is reported by scroll messages; the tests read all three places. The number travels
 * both ways, since the spin also reads its position back from what the buddy shows.
 */
#include "controlhost.h"

#include "platform/win/controltext.h"
#include "platform/win/spinbuttonctrl.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

enum : UINT { IDC_SCALE = 271, IDC_SCALE_SPIN = 1006 };

// An edit and, made right after it, the spin that takes it as its buddy.
class SpinButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost());
        m_pEdit = new QLineEdit(m_host.GetWidget());
        // The object name carries the control's identifier, under which GetDlgItem finds the edit.
        m_pEdit->setObjectName(QString::number(IDC_SCALE));
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        wintest::FlushDeletes();
    }

    void Make(DWORD style)
    {
        ASSERT_TRUE(m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | style,
                                  CRect(100, 0, 116, 24), &m_host, IDC_SCALE_SPIN));
    }

    void Press(const char* button)
    {
        // The two arrows are told apart by their object names, "up" and "down".
        auto* arrow = m_spin.GetWidget()->findChild<QToolButton*>(button);
        ASSERT_NE(arrow, nullptr);
        arrow->click();
    }

    std::vector<wintest::Message> Scrolls() const
    {
        // The host records other messages too, so counts and order are taken from the scroll
        // messages alone.
        std::vector<wintest::Message> scrolls;
        for (const wintest::Message& m : m_host.m_messages)
            if (m.message == WM_VSCROLL || m.message == WM_HSCROLL)
                scrolls.push_back(m);
        return scrolls;
    }

    wintest::CControlHost m_host;
    QLineEdit* m_pEdit = nullptr;
    CSpinButtonCtrl m_spin;
};

TEST_F(SpinButtonTest, EachStepIsAskedThenShownInTheBuddyAndTold)
{
    Make(0);
    EXPECT_EQ(m_spin.GetBuddy(), m_host.GetDlgItem(IDC_SCALE)) << "the control made before";
    m_spin.SetRange(10, 300);
    // SetPos returns the position before it: the spin started below the range, and SetRange had
    // already raised it to 10.
    EXPECT_EQ(m_spin.SetPos(100), 10) << "the position went into the range";
    EXPECT_EQ(m_pEdit->text(), "100");

    std::vector<NMUPDOWN> asked;
    m_host.m_answer = [&](NMHDR* header) -> LRESULT {
        // The structure is copied, because the checks run after the notification has returned. The
        // cast works since NMHDR is the first member of NMUPDOWN.
        asked.push_back(*reinterpret_cast<NMUPDOWN*>(header));
        return 0;
    };
    Press("up");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().hdr.code, UDN_DELTAPOS);
    EXPECT_EQ(asked.front().hdr.idFrom, IDC_SCALE_SPIN);
    // The notification comes before the step: iPos is still 100 and iDelta the change about to be
    // made. Answering 0 lets it happen.
    EXPECT_EQ(asked.front().iPos, 100);
    EXPECT_EQ(asked.front().iDelta, 1);
    EXPECT_EQ(m_pEdit->text(), "101");
    const std::vector<wintest::Message> scrolls = Scrolls();
    ASSERT_EQ(scrolls.size(), 2u);
    // The low word holds the scroll code and the high word the new position, 101; lParam names the
    // spin that sent it.
    EXPECT_EQ(scrolls[0], (wintest::Message{WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 101),
                                            static_cast<LPARAM>(m_spin.GetSafeHwnd())}));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(scrolls[1].wParam)), SB_ENDSCROLL);

    // The user types into the buddy; the next step starts there.
    m_pEdit->setText("250");
    EXPECT_EQ(m_spin.GetPos(), 250);
    Press("down");
    EXPECT_EQ(asked.back().iPos, 250);
    EXPECT_EQ(m_pEdit->text(), "249");

    // A nonzero answer to UDN_DELTAPOS cancels the step, so the text stays at 249.
    m_host.m_answer = [](NMHDR*) -> LRESULT { return TRUE; };
    Press("down");
    EXPECT_EQ(m_pEdit->text(), "249") << "the parent refused the step";

    m_pEdit->setText("abc");
    // GetPos packs two results: the low word is the position, the high word is nonzero when the
    // buddy's text is no number in the range. With "abc" the low word falls back to the last good
    // position, 249.
    EXPECT_EQ(LOWORD(static_cast<DWORD>(m_spin.GetPos())), 249) << "the last position";
    EXPECT_NE(HIWORD(static_cast<DWORD>(m_spin.GetPos())), 0) << "and an error";
    m_pEdit->setText("301");
    EXPECT_NE(HIWORD(static_cast<DWORD>(m_spin.GetPos())), 0) << "out of the range";
}

TEST_F(SpinButtonTest, StepsGoTowardsTheUpperEndAndStopOrWrapThere)
{
    struct Case {
        DWORD style;
        int lower;
        int upper;
        int pos;
        const char* button;
        const char* shown;
    };
    // The cases cover both directions of a range, stopping or wrapping at its ends, and the
    // thousands separator with either sign.
    const Case cases[] = {
        {0, 0, 10, 5, "up", "6"},
        {0, 10, 0, 5, "up", "4"},  // a reversed range: up goes down
        {0, 0, 10, 10, "up", "10"},
        {UDS_WRAP, 0, 10, 10, "up", "0"},
        {UDS_WRAP, 0, 10, 0, "down", "10"},
        {0, 0, 5000, 1233, "up", "1,234"},
        {UDS_NOTHOUSANDS, 0, 5000, 1233, "up", "1234"},
        {0, -5000, 0, -1233, "down", "-1,234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        m_host.m_messages.clear();
        Make(c.style);
        m_spin.SetRange(c.lower, c.upper);
        m_spin.SetPos(c.pos);
        Press(c.button);
        EXPECT_EQ(m_pEdit->text().toStdString(), c.shown);
        // The low word is unsigned, so the cast to short brings back the sign: -1234 is held as
        // 64302.
        EXPECT_EQ(static_cast<short>(LOWORD(static_cast<DWORD>(m_spin.GetPos()))), QString(c.shown).remove(',').toInt())
            << "read back through the separators";
        // At the upper end without UDS_WRAP, 10 stays 10, and only SB_ENDSCROLL is sent.
        const bool moved = QString(c.shown).remove(',').toInt() != c.pos;
        EXPECT_EQ(Scrolls().size(), moved ? 2u : 1u) << "a step that moved is told before the end";
        // The spin must go before the next case creates it again with another style; the edit
        // stays and serves every case.
        m_spin.DestroyWindow();
    }
}

TEST_F(SpinButtonTest, TheBuddysArrowKeysStepAHorizontalSpin)
{
    Make(UDS_ARROWKEYS | UDS_HORZ);
    m_spin.SetRange(0, 3);
    // The keys go to the edit, not to the spin: UDS_ARROWKEYS makes the spin listen to its buddy.
    // UDS_HORZ changes the message to WM_HSCROLL, while the Up key still adds one.
    wintest::SendKey(m_pEdit, Qt::Key_Up);
    wintest::SendKey(m_pEdit, Qt::Key_Up);
    EXPECT_EQ(m_pEdit->text(), "2");
    ASSERT_FALSE(Scrolls().empty());
    EXPECT_EQ(Scrolls().front().message, WM_HSCROLL);
    Press("down");
    EXPECT_EQ(m_pEdit->text(), "1");

    CWnd* previous = m_spin.SetBuddy(nullptr);
    EXPECT_EQ(previous, m_host.GetDlgItem(IDC_SCALE));
    EXPECT_EQ(m_spin.GetBuddy(), nullptr);
    Press("up");
    EXPECT_EQ(m_pEdit->text(), "1") << "no buddy shows it any more";
    // Without a buddy the spin answers from its own position, which went from 1 to 2 although the
    // edit still shows 1.
    EXPECT_EQ(m_spin.GetPos(), 2);
}

} // namespace
