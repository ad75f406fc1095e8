// The navigation dialogs as their user drives them: the magnification, the
// display's size, the region switch setting and question, and the GPS
// display.

#include "app/shell/navigationdlgs.h"

#include "support/dialogdriver.h"
#include "support/widgetinput.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wintest::Click;
using wintest::Find;

// The base class supplies m_boxes, the texts of the message boxes in the order they came up. Tests
// compare the whole list, so a box too many fails them as one missing does.
class NavigationDialogs : public wintest::BoxAnsweringTest {};

QString Text(QWidget* dialog, int nID) { return Find<QLineEdit>(dialog, nID)->text(); }
// Changes the text without a focus change, so it does not by itself run what the dialogs do when
// an edit is left.
void SetText(QWidget* dialog, int nID, const char* text) { Find<QLineEdit>(dialog, nID)->setText(QString::fromUtf8(text)); }
// click() runs the button's handlers and toggles a check box as the mouse would, and does nothing
// on a disabled button.
void Press(QWidget* dialog, int nID) { Find<QAbstractButton>(dialog, nID)->click(); }

TEST_F(NavigationDialogs, MagnificationBetween25And400)
{
    CDisplayScaleDlg dialog;
    dialog.m_nPercent = 150;
    // The steps are handed over first and run once DoModal below has the window up. They have to
    // end by closing the dialog, or DoModal would not return.
    wintest::WhileModal({[&](QWidget* window) {
        auto* slider = Find<QSlider>(window, CDisplayScaleDlg::IDC_SLIDER);
        EXPECT_EQ(slider->value(), 150);
        EXPECT_EQ(Text(window, CDisplayScaleDlg::IDC_PERCENT), "150");
        // A page step is 25, so ten of them lead from 150 to 400 and the other ten push against
        // the end.
        for (int i = 0; i < 20; ++i)
            slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(slider->value(), 400) << "never past 400";
        EXPECT_EQ(Text(window, CDisplayScaleDlg::IDC_PERCENT), "400");
        // A single step is 5, hence 395.
        slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(Text(window, CDisplayScaleDlg::IDC_PERCENT), "395");
        Click(window, CDisplayScaleDlg::IDC_HUNDRED);
        EXPECT_EQ(Text(window, CDisplayScaleDlg::IDC_PERCENT), "100");
        EXPECT_EQ(slider->value(), 100);
        // Focus on the edit empties it; leaving it empty gives the percent
        // back, leaving a number moves the slider there.
        auto* edit = Find<QLineEdit>(window, CDisplayScaleDlg::IDC_PERCENT);
        // Sent by hand rather than through setFocus: sendEvent runs the handler before it returns,
        // and does so whether or not the window is active.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason), out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &in);
        EXPECT_EQ(edit->text(), "");
        QCoreApplication::sendEvent(edit, &out);
        EXPECT_EQ(edit->text(), "100");
        QCoreApplication::sendEvent(edit, &in);
        edit->setText("175");
        QCoreApplication::sendEvent(edit, &out);
        EXPECT_EQ(slider->value(), 175);
        // No focus event follows, so OK has to check the text itself rather than rely on the
        // slider, which still stands at 175.
        SetText(window, CDisplayScaleDlg::IDC_PERCENT, "500");
        Click(window, IDOK);
        EXPECT_TRUE(window->isVisible()) << "refused";
        SetText(window, CDisplayScaleDlg::IDC_PERCENT, "250");
        Click(window, IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // One box, for the 500; the 250 passes without one.
    EXPECT_EQ(m_boxes, std::vector<std::string>{"25 から 400 までの整数を入力してください。"});
    EXPECT_EQ(dialog.m_nPercent, 250);
}

// A typed number past 32 bits leaves the slider at the end it lies beyond,
// not where its low bits would put it.
TEST_F(NavigationDialogs, AHugeTypedPercentMovesTheSliderToItsEnd)
{
    struct Case {
        const char* typed;
        int slider;
    };
    // 4294967396 is 2^32 + 100 and -4294967196 is -2^32 + 100, so the low 32 bits of both read as
    // 100, a value within the range. Text that is no number puts the slider at the lower end, as a
    // number below 25 does.
    const Case cases[] = {
        {"4294967396", 400}, {"-4294967196", 25}, {"-5", 25}, {"abc", 25}, {"175", 175},
    };
    CDisplayScaleDlg dialog;
    dialog.m_nPercent = 150;
    wintest::WhileModal({[&](QWidget* window) {
        auto* slider = Find<QSlider>(window, CDisplayScaleDlg::IDC_SLIDER);
        auto* edit = Find<QLineEdit>(window, CDisplayScaleDlg::IDC_PERCENT);
        for (const Case& c : cases) {
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason), out(QEvent::FocusOut, Qt::TabFocusReason);
            // Entering first repeats what a user does: the edit is emptied, filled and left, and
            // leaving is what moves the slider.
            QCoreApplication::sendEvent(edit, &in);
            edit->setText(c.typed);
            QCoreApplication::sendEvent(edit, &out);
            EXPECT_EQ(slider->value(), c.slider) << c.typed;
        }
        Click(window, IDCANCEL);
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Enter while the edit has the focus (emptied) accepts the percent the
// slider shows, as OK does: a click on OK takes the focus first and so
// gives the edit its percent back.
TEST_F(NavigationDialogs, EnterInTheEmptiedEditAcceptsAsOKDoes)
{
    CDisplayScaleDlg dialog;
    dialog.m_nPercent = 150;
    wintest::WhileModal({[&](QWidget* window) {
        auto* slider = Find<QSlider>(window, CDisplayScaleDlg::IDC_SLIDER);
        // Takes the slider from 150 to 175, so the result shows whether Enter accepts the slider's
        // percent or the one the dialog opened with.
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        auto* edit = Find<QLineEdit>(window, CDisplayScaleDlg::IDC_PERCENT);
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(edit, &in);
        ASSERT_EQ(edit->text(), "");
        wintest::SendKey(edit, Qt::Key_Return);
        // Should Enter not close the dialog, Cancel does, and the test fails on the result of
        // DoModal instead of hanging in it.
        if (window->isVisible())
            Click(window, IDCANCEL);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The emptied edit must not be taken for a missing number and complained about.
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    EXPECT_EQ(dialog.m_nPercent, 175);
}

TEST_F(NavigationDialogs, DisplaySizeConvertsWithItsUnitAndChecksIt)
{
    CDisplaySettingDlg dialog;
    wintest::WhileModal({[&](QWidget* window) {
        EXPECT_TRUE(Find<QAbstractButton>(window, CDisplaySettingDlg::IDC_INCH)->isChecked()) << "no size yet";
        EXPECT_EQ(Text(window, CDisplaySettingDlg::IDC_SIZE), "");
        SetText(window, CDisplaySettingDlg::IDC_SIZE, "15.5");
        Press(window, CDisplaySettingDlg::IDC_MILLIMETRE);
        // 15.5 x 20.32 = 314.96, cut to 314. Back again, 314 / 20.32 = 15.45, which rounds to
        // 15.5, so switching the unit twice returns the size typed.
        EXPECT_EQ(Text(window, CDisplaySettingDlg::IDC_SIZE), "314");
        EXPECT_EQ(Find<QLabel>(window, CDisplaySettingDlg::IDC_UNIT)->text(), "ｍｍ");
        Press(window, CDisplaySettingDlg::IDC_INCH);
        EXPECT_EQ(Text(window, CDisplaySettingDlg::IDC_SIZE), "15.5");
        EXPECT_EQ(Find<QLabel>(window, CDisplaySettingDlg::IDC_UNIT)->text(), "インチ");
        Press(window, CDisplaySettingDlg::IDC_INCH);
        EXPECT_EQ(Text(window, CDisplaySettingDlg::IDC_SIZE), "15.5") << "the unit shown: nothing converts";
        // Two decimals are one too many for inches. OK shows the first of the two messages
        // expected below and leaves the dialog open.
        SetText(window, CDisplaySettingDlg::IDC_SIZE, "15.55");
        Click(window, IDOK);
        Press(window, CDisplaySettingDlg::IDC_MILLIMETRE);
        // The largest size allowed in millimetres becomes 30.5 inches, above the 30.0 allowed
        // there. The conversion lets it through; the check on OK refuses it with the second
        // message.
        SetText(window, CDisplaySettingDlg::IDC_SIZE, "620");
        Press(window, CDisplaySettingDlg::IDC_INCH);
        EXPECT_EQ(Text(window, CDisplaySettingDlg::IDC_SIZE), "30.5");
        Click(window, IDOK);
        EXPECT_TRUE(window->isVisible());
        Press(window, CDisplaySettingDlg::IDC_MILLIMETRE);
        SetText(window, CDisplaySettingDlg::IDC_SIZE, "300");
        Click(window, IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"小数点以下桁数が多すぎます", "５．０から３０．０の範囲で入力してください"}));
    // The size is kept in the unit chosen, not converted to a common one: 300 here means
    // millimetres.
    EXPECT_EQ(dialog.m_nUnit, kDisplayMillimetre);
    EXPECT_EQ(dialog.m_dSize, 300.0);

    // A size set shows in its unit.
    CDisplaySettingDlg again;
    // Tells a size that was set from none at all; with the flag left at its default the edit
    // opened empty above. Inches show one decimal, so 17 appears as "17.0".
    again.m_bHasSize = TRUE;
    again.m_nUnit = kDisplayInch;
    again.m_dSize = 17;
    wintest::WhileModal({[&](QWidget* window) {
        EXPECT_EQ(Text(window, CDisplaySettingDlg::IDC_SIZE), "17.0");
        Click(window, IDCANCEL);
    }});
    EXPECT_EQ(again.DoModal(), IDCANCEL);
}

TEST_F(NavigationDialogs, TheRegionSwitchSettingAndQuestion)
{
    CAreaChangeDlg setting;
    setting.m_bAsk = FALSE;
    wintest::WhileModal({[&](QWidget* window) {
        EXPECT_TRUE(Find<QAbstractButton>(window, CAreaChangeDlg::IDC_DONT_ASK)->isChecked());
        // The two buttons exclude each other: choosing one clears the other.
        Press(window, CAreaChangeDlg::IDC_ASK);
        EXPECT_FALSE(Find<QAbstractButton>(window, CAreaChangeDlg::IDC_DONT_ASK)->isChecked());
        Click(window, IDOK);
    }});
    EXPECT_EQ(setting.DoModal(), IDOK);
    EXPECT_TRUE(setting.m_bAsk);

    // The check box counts with "はい" only.
    for (const int answer : {IDCANCEL, IDOK}) {
        CAreaChangeConfirmDlg question;
        // Tied to the answer so that the two passes cover both values of the flag and with them
        // both wordings of the question.
        question.m_bCannotShow = answer == IDOK;
        std::string text;
        wintest::WhileModal({[&](QWidget* window) {
            // Copied while the window is up, for the comparison after DoModal has returned.
            text = Find<QLabel>(window, CAreaChangeConfirmDlg::IDC_MESSAGE)->text().toStdString();
            Press(window, CAreaChangeConfirmDlg::IDC_DONT_ASK_AGAIN);
            Click(window, answer);
        }});
        EXPECT_EQ(question.DoModal(), answer);
        // The box is ticked in both passes, yet a cancelled question leaves the flag unset.
        EXPECT_EQ(question.m_bDontAskAgain, answer == IDOK);
        EXPECT_EQ(text, answer == IDOK ? "このポイントは、地図を切り替えないと表示できません。地域を切り替えますか？"
                                       : "このポイントは、地図を切り替えるとより詳細な地図で表示できます。地域を切り替"
                                         "えますか？");
    }
}

TEST_F(NavigationDialogs, TheTrackLengthIsTypedOnlyWhileTheTrackShows)
{
    CGpsDispSettingDlg dialog;
    dialog.m_nTrackPoints = 300;
    wintest::WhileModal({[&](QWidget* window) {
        auto* points = Find<QLineEdit>(window, CGpsDispSettingDlg::IDC_TRACK_POINTS);
        // The track is off by default, so the count cannot be typed although 300 is already set.
        EXPECT_TRUE(points->isReadOnly());
        Press(window, CGpsDispSettingDlg::IDC_SHOW_TRACK);
        EXPECT_FALSE(points->isReadOnly());
        // One above the limit, which is refused; 1000 itself is the largest count accepted.
        points->setText("1001");
        Click(window, IDOK);
        EXPECT_TRUE(window->isVisible());
        points->setText("1000");
        Click(window, IDOK);
        // Keeps a refusal of 1000 from leaving DoModal waiting: the dialog is cancelled and the
        // check for IDOK fails.
        if (window->isVisible())
            Click(window, IDCANCEL);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_bShowTrack);
    EXPECT_EQ(dialog.m_nTrackPoints, 1000u);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"0 から 1000 までの整数を入力してください。"});
}

} // namespace
