/*
 * Opens the modal CPhoneNumberUpdateDlg, works its controls and checks what two of its fields hold
 * once it has closed. Each test builds the dialog with a mode, then sets m_nChoice and
 * m_nShowAgain, because the controls take their first state from them. The lambda given to
 * WhileModal runs on the open window and has to end in a click on IDOK or IDCANCEL, or DoModal
 * would not return. Fields and results are compared after DoModal.
 */
#include "app/search/phonenumberupdatedlg.h"

#include "support/dialogdriver.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

using Dlg = CPhoneNumberUpdateDlg;

class PhoneNumberUpdateDlgTest : public wintest::BoxAnsweringTest {};

TEST_F(PhoneNumberUpdateDlgTest, TheNoticeAndTheCommandShowTheirOwnCaptionAndOption)
{
    struct Case {
        int mode, choice, showAgain;
        const char* caption;
        bool optionShown, optionChecked, updateChecked;
    };
    // The tick is the inverse of the flag: showAgain 0 opens the box ticked, 1 opens it clear.
    // Mode 1 has another caption and both hides and disables the box.
    const Case cases[] = {
        {0, 1, 1, "確認", true, false, true},
        {0, 0, 0, "確認", true, true, false},
        {1, 1, 1, "電話番号ﾃﾞｰﾀの更新", false, false, true},
    };
    for (const Case& c : cases) {
        Dlg dialog(nullptr, c.mode);
        dialog.m_nChoice = c.choice;
        dialog.m_nShowAgain = c.showAgain;
        wintest::WhileModal({[&c](QWidget* window) {
            EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
            auto* option = wintest::Find<QCheckBox>(window, Dlg::IDC_DONT_SHOW);
            EXPECT_EQ(option->isVisibleTo(window), c.optionShown) << c.mode;
            EXPECT_EQ(option->isEnabled(), c.optionShown);
            EXPECT_EQ(option->isChecked(), c.optionChecked);
            EXPECT_EQ(wintest::Find<QRadioButton>(window, Dlg::IDC_UPDATE)->isChecked(), c.updateChecked);
            EXPECT_EQ(wintest::Find<QRadioButton>(window, Dlg::IDC_KEEP)->isChecked(), !c.updateChecked);
            wintest::Click(window, IDCANCEL);
        }});
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

TEST_F(PhoneNumberUpdateDlgTest, ClicksSetTheChoiceAndToggleTheNotice)
{
    Dlg dialog(nullptr, 0);
    // Both fields start opposite to what the clicks must leave, so a click that is not taken over
    // fails the test.
    dialog.m_nChoice = 0;
    dialog.m_nShowAgain = 1;
    wintest::WhileModal({[](QWidget* window) {
        wintest::Find<QRadioButton>(window, Dlg::IDC_UPDATE)->click();
        wintest::Find<QCheckBox>(window, Dlg::IDC_DONT_SHOW)->click();
        wintest::Click(window, IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nChoice, 1);
    EXPECT_EQ(dialog.m_nShowAgain, 0);
}

// A show-again flag of the settings file other than 0 and 1 shows the
// option ticked; OK, with the box as it was or clicked, keeps what it shows.
TEST_F(PhoneNumberUpdateDlgTest, TheNoticesOptionKeepsWhatItShows)
{
    struct Case {
        int showAgain;
        bool click;
        int kept;
    };
    const Case cases[] = {{2, false, 0}, {-1, false, 0}, {0x7FFFFFFF, false, 0}, {2, true, 1}, {1, false, 1}};
    for (const Case& c : cases) {
        Dlg dialog(nullptr, 0);
        dialog.m_nShowAgain = c.showAgain;
        bool ticked = false;
        wintest::WhileModal({[&c, &ticked](QWidget* window) {
            auto* option = wintest::Find<QCheckBox>(window, Dlg::IDC_DONT_SHOW);
            if (c.click)
                option->click();
            // Read after the click and before OK, while the box still exists; the reference
            // carries it out to the comparison below.
            ticked = option->isChecked();
            wintest::Click(window, IDOK);
        }});
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nShowAgain, c.kept) << c.showAgain << " " << c.click;
        EXPECT_EQ(ticked, c.kept == 0);
    }
}

} // namespace
