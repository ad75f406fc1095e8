// When a modal window (a dialog run by DoModal, a message box) ends, the
// keyboard goes back to the window that had it when the modal window came
// up, or to the modal window's owner when that one has left the screen
// meanwhile. Qt's offscreen platform, as an X display without a window
// manager, gives it to no window of itself.

#include "support/dialogdriver.h"
#include "support/winsupport.h"

#include "platform/win/dialog.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"
#include "platform/win/winapp.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include <functional>

using wintest::HasTheKeyboard;
using wintest::PumpUntil;
using wintest::WhenModalHasTheKeyboard;

namespace {

const CDlgItem kQuestionItems[] = {
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 0, 0},
    {IDCANCEL, CDlgItem::PushButton, "Cancel", 0, 0, 1},
};
const CDlgTemplate kQuestion{500, "question", kQuestionItems};

class ModalKeyboardTest : public wintest::BoxAnsweringTest {
protected:
    ModalKeyboardTest()
    {
        for (CWnd* window : {&m_owner, &m_other})
            EXPECT_TRUE(window->CreateEx(0, nullptr, "window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0));
    }
    ~ModalKeyboardTest() override
    {
        m_owner.DestroyWindow();
        m_other.DestroyWindow();
    }

    static void GiveTheKeyboard(CWnd& window)
    {
        window.SetForegroundWindow();
        ASSERT_TRUE(PumpUntil([&] { return HasTheKeyboard(window.GetWidget()); }));
    }

    CWinApp m_app{"Atlas"};
    CWnd m_owner;
    CWnd m_other;
};

TEST_F(ModalKeyboardTest, TheKeyboardGoesBackWhenTheModalWindowEnds)
{
    struct Case {
        const char* what;
        CWnd& before;  // the window with the keyboard as the modal window comes up
        std::function<void(QWidget*)> meanwhile;
        std::function<void()> run;  // the modal window, owned by m_owner
        CWnd& after;
    };
    const auto dialog = [this] {
        CDialog question(kQuestion, &m_owner);
        EXPECT_EQ(question.DoModal(), IDCANCEL);
    };
    const auto box = [this] {
        SetMessageBoxAnswerer(nullptr);
        EXPECT_EQ(::MessageBox(m_owner.GetSafeHwnd(), "text", "caption", MB_OKCANCEL), IDCANCEL);
    };
    const auto nothing = [](QWidget*) {};
    const Case cases[] = {
        {"a dialog, to its owner that had it", m_owner, nothing, dialog, m_owner},
        {"a dialog, to the window that had it", m_other, nothing, dialog, m_other},
        {"a dialog, to its owner when the window that had it went", m_other,
         [this](QWidget*) { m_other.ShowWindow(SW_HIDE); }, dialog, m_owner},
        {"a message box, to the window that had it", m_other, nothing, box, m_other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_other.ShowWindow(SW_SHOW);
        GiveTheKeyboard(c.before);
        const WhenModalHasTheKeyboard answer([&](QWidget* modal) {
            c.meanwhile(modal);
            if (auto* question = qobject_cast<QMessageBox*>(modal))
                question->button(QMessageBox::Cancel)->click();
            else
                wintest::Click(modal, IDCANCEL);
        });
        c.run();
        ASSERT_TRUE(answer.Came());
        EXPECT_TRUE(answer.HadTheKeyboard()) << "the modal window never had the keyboard";
        EXPECT_TRUE(PumpUntil([&] { return HasTheKeyboard(c.after.GetWidget()); }))
            << "the keyboard did not go back";
    }
}

// A box over a modal dialog gives the keyboard back to the dialog, and the
// dialog then to its owner.
TEST_F(ModalKeyboardTest, ABoxOverADialogGivesTheKeyboardBackToTheDialog)
{
    GiveTheKeyboard(m_owner);
    bool dialogHadItBack = false;
    const WhenModalHasTheKeyboard inDialog([&](QWidget* dialog) {
        SetMessageBoxAnswerer(nullptr);
        const WhenModalHasTheKeyboard inBox(
            [](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
        ::MessageBox(0, "text", "caption", MB_OK);
        dialogHadItBack = PumpUntil([&] { return HasTheKeyboard(dialog); });
        wintest::Click(dialog, IDCANCEL);
    });
    CDialog question(kQuestion, &m_owner);
    EXPECT_EQ(question.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialogHadItBack) << "the box left the dialog without the keyboard";
    EXPECT_TRUE(PumpUntil([&] { return HasTheKeyboard(m_owner.GetWidget()); })) << "the dialog left it nowhere";
}

} // namespace
