// While one window finishes its work, the program's other windows take no
// input and show it; the live window and the windows it owns go on, and so
// does a window made meanwhile. Afterwards each window takes input as it
// did before.

#include "support/dialogdriver.h"
#include "support/winsupport.h"

#include "platform/win/dialog.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/heldwindows.h"
#include "platform/win/winapp.h"

#include <QtWidgets/QWidget>

#include <initializer_list>

namespace {

const CDlgItem kItems[] = {
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 0, 0},
};
const CDlgTemplate kDialog{500, "dialog", kItems};

using Windows = std::initializer_list<const CWnd*>;

// Gives each test two top-level windows: m_frame, which owns most of the dialogs, and m_stranger,
// which has no tie to them.
class HeldWindowsTest : public wintest::BoxAnsweringTest {
protected:
    HeldWindowsTest()
    {
        for (CWnd* window : {&m_frame, &m_stranger})
            EXPECT_TRUE(window->CreateEx(0, nullptr, "window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0));
    }
    ~HeldWindowsTest() override
    {
        m_frame.DestroyWindow();
        m_stranger.DestroyWindow();
    }

    // Declared before the windows, so the application exists when they are made and is still there
    // when they are destroyed.
    CWinApp m_app{"Atlas"};
    CWnd m_frame;
    CWnd m_stranger;
};

TEST_F(HeldWindowsTest, OnlyTheLiveWindowWhatItOwnsAndNewWindowsTakeInputWhileHeld)
{
    CDialog other(kDialog, &m_frame);
    CDialog disabled(kDialog, &m_frame);
    CDialog live(kDialog, &m_frame);
    CDialog ownedByLive(kDialog, &live);
    for (CDialog* dialog : {&other, &disabled, &live})
        ASSERT_TRUE(dialog->Create(kDialog.nIDD, &m_frame));
    ASSERT_TRUE(ownedByLive.Create(kDialog.nIDD, &live));
    // Disabled before the hold begins, to tell a window the hold disabled from one that was so
    // already.
    disabled.EnableWindow(FALSE);
    const auto takesInput = [](const CWnd& window) { return window.GetWidget()->isEnabled(); };
    {
        // The hold lasts as long as this object, so the end of the block releases the windows.
        const CHeldWindows held(live);
        for (const CWnd* window : Windows{&m_frame, &m_stranger, &other, &disabled})
            EXPECT_FALSE(takesInput(*window));
        EXPECT_TRUE(takesInput(live));
        EXPECT_TRUE(takesInput(ownedByLive));

        // Its owner is held, but the dialog is made after the hold began and so is left alone.
        CDialog later(kDialog, &m_frame);
        ASSERT_TRUE(later.Create(kDialog.nIDD, &m_frame));
        EXPECT_TRUE(takesInput(later));
        later.DestroyWindow();
        // A question of a held window's, answered.
        bool bAnswerable = false;
        // Set before DoModal(), which does not return until the click on OK ends the dialog.
        wintest::WhileModal({[&](QWidget* question) {
            bAnswerable = question->isEnabled();
            wintest::Click(question, IDOK);
        }});
        CDialog question(kDialog, &m_frame);
        EXPECT_EQ(question.DoModal(), IDOK);
        EXPECT_TRUE(bAnswerable);
    }
    for (const CWnd* window : Windows{&m_frame, &m_stranger, &other, &live, &ownedByLive})
        EXPECT_TRUE(takesInput(*window));
    // Releasing gives back the earlier state and does not simply enable each window.
    EXPECT_FALSE(takesInput(disabled)) << "a window disabled before is taken back";
    // The owned dialog goes first, before live, its owner.
    for (CDialog* dialog : {&ownedByLive, &live, &disabled, &other})
        dialog->DestroyWindow();
}

} // namespace
