// The program on the sample atlas with no window manager and under openbox:
// when a modal window the person answers closes, the keyboard is back on
// the map, and an arrow key scrolls it with no click first.

#include "desktopprogramtest.h"

#include "app/menuuser.h"

#include "platform/win/commandids.h"
#include "platform/win/messagebox.h"
#include "support/dialogdriver.h"
#include "support/privatecups.h"
#include "support/winsupport.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace programtest;
using wintest::PumpUntil;

constexpr UINT kCentringRow = 32859;

using KeyboardBackTest = EveryDesktopProgramTest;

// A modal window opened from its menu row, answered by the person: the
// printer setup that ファイル > 印刷設定 opens (プリンタの設定), closed by OK
// and by キャンセル, and the question of the centring row answered いいえ.
TEST_P(KeyboardBackTest, AfterAModalWindowClosesAnArrowKeyScrollsTheMap)
{
    PrivateCups cups;
    ASSERT_TRUE(cups.Start());
    ClickMap();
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
            if (c.title)
                EXPECT_EQ(modal->windowTitle(), QString::fromUtf8(c.title));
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

INSTANTIATE_TEST_SUITE_P(Desktops, KeyboardBackTest, ::testing::Values(WindowManager::None, WindowManager::Openbox),
                         WindowManagerName);

} // namespace
