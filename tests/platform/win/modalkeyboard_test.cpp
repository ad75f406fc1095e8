// When a modal window (a dialog run by DoModal, a message box) ends, the
// keyboard goes back to the window that had it when the modal window came
// up, or to the modal window's owner when that one has left the screen
// meanwhile; when a modeless window with the keyboard goes, to its owner.
// Qt's offscreen platform, as an X display without a window manager, gives
// it to no window of itself.

#include "support/dialogdriver.h"
#include "support/winsupport.h"

#include "platform/win/dialog.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"
#include "platform/win/winapp.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <functional>
#include <vector>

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

// The ways a modeless dialog goes: its Cancel button or its close box
// hides it, or its program destroys it.
const struct {
    const char* what;
    std::function<void(CDialog&)> close;
} kModelessEnds[] = {
    {"its Cancel button", [](CDialog& dialog) { wintest::Click(dialog.GetWidget(), IDCANCEL); }},
    {"its close box", [](CDialog& dialog) { dialog.GetWidget()->close(); }},
    {"destroyed", [](CDialog& dialog) { dialog.DestroyWindow(); }},
};

TEST_F(ModalKeyboardTest, AModelessWindowThatGoesWithTheKeyboardGivesItToItsOwner)
{
    for (const auto& end : kModelessEnds) {
        SCOPED_TRACE(end.what);
        GiveTheKeyboard(m_other);
        CDialog question(kQuestion, &m_owner);
        ASSERT_TRUE(question.Create(kQuestion.nIDD, &m_owner));
        GiveTheKeyboard(question);
        end.close(question);
        EXPECT_TRUE(PumpUntil([&] { return HasTheKeyboard(m_owner.GetWidget()); })) << "the keyboard went nowhere";
    }
}

// A window that goes with the keyboard together with the window that owns
// it (a picture with its dialog) gives the keyboard to the nearest owner
// left on the screen, whichever of the two goes first.
TEST_F(ModalKeyboardTest, WindowsThatGoTogetherGiveTheKeyboardToTheNearestOwnerLeft)
{
    for (const bool ownedFirst : {true, false}) {
        SCOPED_TRACE(ownedFirst ? "the owned window first" : "the owner first");
        CDialog dialog(kQuestion, &m_owner);
        ASSERT_TRUE(dialog.Create(kQuestion.nIDD, &m_owner));
        CWnd picture;
        ASSERT_TRUE(picture.CreateEx(0, nullptr, "picture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                     dialog.GetSafeHwnd(), 0));
        GiveTheKeyboard(picture);
        if (ownedFirst)
            picture.DestroyWindow();
        dialog.DestroyWindow();
        picture.DestroyWindow();
        EXPECT_TRUE(PumpUntil([&] { return HasTheKeyboard(m_owner.GetWidget()); })) << "the keyboard went nowhere";
    }
}

// One that goes without the keyboard leaves it where it is: the window the
// person gives it to next is the first to get it.
TEST_F(ModalKeyboardTest, AModelessWindowThatGoesWithoutTheKeyboardLeavesIt)
{
    CWnd next;
    ASSERT_TRUE(next.CreateEx(0, nullptr, "window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0));
    for (const auto& end : kModelessEnds) {
        SCOPED_TRACE(end.what);
        CDialog question(kQuestion, &m_owner);
        ASSERT_TRUE(question.Create(kQuestion.nIDD, &m_owner));
        GiveTheKeyboard(m_other);
        std::vector<QWindow*> went;
        const QMetaObject::Connection noted = QObject::connect(
            qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* window) { went.push_back(window); });
        end.close(question);
        GiveTheKeyboard(next);
        QObject::disconnect(noted);
        EXPECT_EQ(std::ranges::count(went, m_owner.GetWidget()->windowHandle()), 0) << "the owner took it";
    }
    next.DestroyWindow();
}

} // namespace
