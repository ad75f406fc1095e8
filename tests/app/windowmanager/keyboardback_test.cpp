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

#include <QtCore/QProcess>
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

// A small window of a program other than this one, on the same display,
// that takes the keyboard as a person turns to it (otherprogram.cpp);
// ended with the test.
class OtherProgram {
public:
    ~OtherProgram()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Started, with the keyboard.
    bool Start()
    {
        m_process.start(QStringLiteral(KIV_OTHER_PROGRAM), QStringList());
        return PumpUntil([&] {
            if (m_window == 0 && m_process.canReadLine())
                m_window = m_process.readLine().trimmed().toULong();
            return m_window != 0 && wmtest::InputFocus() == m_window;
        });
    }
    unsigned long Window() const { return m_window; }

private:
    QProcess m_process;
    unsigned long m_window = 0;
};

// What the program asked of the X server so far has been done, and what
// it asked of openbox (an activation) handled: openbox names the frame's
// new title on the frame (_NET_WM_VISIBLE_NAME) only after what the
// program sent it before the title.
bool CatchUpWithTheDesktop(CWnd& frame)
{
    wmtest::CatchUpWithTheServer();
    if (wmtest::CurrentWindowManager() == WindowManager::None)
        return true;
    QWidget* window = frame.GetWidget();
    const QString title = window->windowTitle();
    const QString mark = QStringLiteral("caught up");
    window->setWindowTitle(mark);
    const bool named = PumpUntil([&] {
        return wmtest::Xprop({"-id", QString::number(XWindow(frame)), "-notype", "_NET_WM_VISIBLE_NAME"})
            .contains(mark);
    });
    window->setWindowTitle(title);
    return named;
}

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
// opens for a photo (by 閉じる and by Escape), the photo's picture (with its
// dialog, by the dialog's 閉じる), the location map (by its close box) and
// the point registration (by 終了).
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
    CExifInfoDlg& photo = m_frame->m_dlgExifInfo;
    const auto openPicture = [&] {
        openPhoto();
        ASSERT_TRUE(PumpUntil([&] { return photo.GetSafeHwnd() && photo.IsWindowVisible(); })) << "no photo";
        wintest::Click(photo.GetWidget(), CExifInfoDlg::IDC_SHOW_PICTURE);
    };
    const auto closePhoto = [&](CWnd&) { wintest::Click(photo.GetWidget(), IDOK); };
    struct Case {
        const char* what;
        std::function<void()> open;
        CWnd& window;
        std::function<void(CWnd&)> close;
    };
    const Case cases[] = {
        {"the photo's dialog, 閉じる", openPhoto, photo, button(IDOK)},
        {"the photo's dialog, Escape", openPhoto, photo, escape},
        {"the photo's picture, its dialog's 閉じる", openPicture, photo.GetPictureWindow(), closePhoto},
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

// The person turns to another program while a modal window of the program
// waits (a question left unanswered, a long search's wait); when the modal
// window then closes, the keyboard stays with the other program.
TEST_P(KeyboardBackTest, AModalWindowThatClosesLeavesTheKeyboardWithAnotherProgram)
{
    OtherProgram other;
    SetMessageBoxAnswerer(nullptr);
    const wintest::WhenModalHasTheKeyboard answer([&](QWidget* modal) {
        EXPECT_TRUE(other.Start()) << "the other program never had the keyboard";
        // The program has heard that the keyboard went.
        EXPECT_TRUE(PumpUntil([] { return !QGuiApplication::focusWindow(); })) << "the program kept the keyboard";
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "no message box";
        box->button(QMessageBox::No)->click();
    });
    ASSERT_TRUE(ChooseMenuRow(m_frame, kCentringRow));
    ASSERT_TRUE(answer.Came()) << "no question came";
    ASSERT_NE(other.Window(), 0ul);
    ASSERT_TRUE(CatchUpWithTheDesktop(*m_frame)) << "openbox never named the frame's title";
    EXPECT_EQ(wmtest::InputFocus(), other.Window()) << "the program took the keyboard";
    if (m_manager == WindowManager::Openbox) {
        EXPECT_EQ(wmtest::ActiveWindow(), other.Window()) << "the program took the activation";
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, KeyboardBackTest, ::testing::Values(WindowManager::None, WindowManager::Openbox),
                         WindowManagerName);

} // namespace
