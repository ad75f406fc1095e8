// The program on the sample atlas with no window manager and under openbox:
// when a modal window the person answers closes, or a window of its own
// that has the keyboard, the keyboard is back on the map, and an arrow key
// scrolls it with no click first.

#include "desktopprogramtest.h"

#include "app/menuuser.h"

#include "app/points/pointregisterdlg.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "platform/win/commandids.h"
#include "platform/win/messagebox.h"
#include "support/dialogdriver.h"
#include "support/filedialoganswers.h"
#include "support/photofixtures.h"
#include "support/privatecups.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace programtest;
using wintest::PumpUntil;

constexpr UINT kCentringRow = 32859;
constexpr UINT kShowSubWindow = 32799;

using KeyboardBackTest = EveryDesktopProgramTest;

// A modal window opened from its menu row, answered by the person: the
// printer setup that ファイル > 印刷設定 opens (プリンタの設定), closed by OK
// and by キャンセル, and the question of the centring row answered いいえ.
TEST_P(KeyboardBackTest, AfterAModalWindowClosesAnArrowKeyScrollsTheMap)
{
    PrivateCups cups;
    ASSERT_TRUE(cups.Start());
    const auto button = [](int nID) { return [nID](QWidget* modal) { wintest::Click(modal, nID); }; };
    struct Case {
        const char* what;
        UINT row;
        const char* title;  // of the window, or none for a message box
        std::function<void(QWidget*)> answer;
    };
    const Case cases[] = {
        {"the printer setup, OK", ID_FILE_PRINT_SETUP, "プリンタの設定", button(IDOK)},
        {"the printer setup, キャンセル", ID_FILE_PRINT_SETUP, "プリンタの設定", button(IDCANCEL)},
        {"a question, いいえ", kCentringRow, nullptr,
         [](QWidget* modal) {
             auto* box = qobject_cast<QMessageBox*>(modal);
             ASSERT_NE(box, nullptr) << "no message box";
             box->button(QMessageBox::No)->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The real box, as the person meets it.
        SetMessageBoxAnswerer(nullptr);
        const wintest::WhenModalHasTheKeyboard answer([&](QWidget* modal) {
            if (c.title) {
                EXPECT_EQ(modal->windowTitle(), QString::fromUtf8(c.title));
            }
            c.answer(modal);
            // A window the answer did not close is closed, so that the test goes on.
            if (modal->isVisible())
                modal->close();
        });
        ASSERT_TRUE(ChooseMenuRow(m_frame, c.row));
        ASSERT_TRUE(answer.Came()) << "no window came";
        EXPECT_TRUE(answer.HadTheKeyboard()) << "the window never had the keyboard";
        EXPECT_TRUE(PumpUntil([&] { return FrameHasTheKeyboard(); })) << "the keyboard did not go back to the frame";
        EXPECT_TRUE(ArrowKeyScrollsTheMap());
    }
}

// A window of the program's own that the person opened and gave the
// keyboard, closed as the person closes it: the photo's dialog that Ctrl+O
// opens for a photo (by 閉じる and by Escape), the location map (by its
// close box) and the point registration (by 終了).
TEST_P(KeyboardBackTest, AfterAWindowWithTheKeyboardClosesAnArrowKeyScrollsTheMap)
{
    TempFolder folder;
    folder.Write("harbour.jpg", photofixtures::ExifJpeg(64, 48, photofixtures::ExifFields{}));
    wintest::AnswerFileDialogs(folder / "harbour.jpg");
    const auto openPhoto = [this] { PressKey(m_frame, Qt::Key_O, Qt::ControlModifier); };
    const auto row = [this](UINT nID) { return [this, nID] { ASSERT_TRUE(ChooseMenuRow(m_frame, nID)); }; };
    const auto button = [](int nID) { return [nID](CWnd& window) { wintest::Click(window.GetWidget(), nID); }; };
    const auto escape = [](CWnd&) { QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape); };
    const auto closeBox = [](CWnd& window) { window.GetWidget()->close(); };
    CWnd& photo = m_frame->m_dlgExifInfo;
    struct Case {
        const char* what;
        std::function<void()> open;
        CWnd& window;
        std::function<void(CWnd&)> close;
    };
    const Case cases[] = {
        {"the photo's dialog, 閉じる", openPhoto, photo, button(IDOK)},
        {"the photo's dialog, Escape", openPhoto, photo, escape},
        {"the location map, its close box", row(kShowSubWindow), m_frame->m_wndSubWindow, closeBox},
        {"the point registration, 終了", row(ID_POINTS_NEW), *m_frame->m_pPointRegisterDlg, button(IDCANCEL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(PumpUntil([&] { return c.window.GetSafeHwnd() && c.window.IsWindowVisible(); }))
            << "the window never opened";
        c.window.GetWidget()->activateWindow();
        ASSERT_TRUE(PumpUntil([&] { return HasTheKeyboard(c.window); })) << "the window never had the keyboard";
        c.close(c.window);
        ASSERT_TRUE(PumpUntil([&] { return !c.window.GetSafeHwnd() || !c.window.IsWindowVisible(); }))
            << "the window did not close";
        EXPECT_TRUE(PumpUntil([&] { return FrameHasTheKeyboard(); })) << "the keyboard did not go back to the frame";
        EXPECT_TRUE(ArrowKeyScrollsTheMap());
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, KeyboardBackTest, ::testing::Values(WindowManager::None, WindowManager::Openbox),
                         WindowManagerName);

} // namespace
