// The handheld link settings: the packed "zaurusconnect" value and the
// dialog that edits it.

#include "app/export/zauruscommsettingsdlg.h"

#include "support/dialogdriver.h"
#include "support/listchoice.h"

#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

namespace {

// Low bits hold the port, bits around 0x7800 the speed code, 0x10000 infrared and 0x20000 the
// card, with 0x400000 set on any saved value. So 0x412803 reads as port 3, speed code 0x2800,
// infrared, no card.
TEST(ZaurusConnectTest, TheValueHoldsPortSpeedModeAndDestination)
{
    const struct {
        LONG value;
        ZaurusLinkSettings settings;
    } cases[] = {
        {0, {1, 0x3000, FALSE, FALSE}},  // never set up: the dialog's defaults
        {0x403001, {1, 0x3000, FALSE, FALSE}},
        {0x404809, {9, 0x4800, FALSE, FALSE}},
        {0x412803, {3, 0x2800, TRUE, FALSE}},
        {0x424002, {2, 0x4000, FALSE, TRUE}},
    };
    for (const auto& c : cases) {
        const ZaurusLinkSettings read = UnpackZaurusConnect(c.value);
        EXPECT_EQ(read.nPort, c.settings.nPort) << std::hex << c.value;
        EXPECT_EQ(read.nSpeedCode, c.settings.nSpeedCode) << std::hex << c.value;
        EXPECT_EQ(read.bInfrared, c.settings.bInfrared) << std::hex << c.value;
        EXPECT_EQ(read.bCard, c.settings.bCard) << std::hex << c.value;
        // Zero is left out of the way back: it unpacks to the defaults, and these pack to
        // 0x403001.
        if (c.value) {
            EXPECT_EQ(PackZaurusConnect(read), c.value);
        }
    }
    // Saved settings are never 0, whatever was chosen.
    EXPECT_EQ(PackZaurusConnect(ZaurusLinkSettings{}), 0x403001);
}

class ZaurusCommSettingsTest : public wintest::BoxAnsweringTest {};

TEST_F(ZaurusCommSettingsTest, OkKeepsTheChoicesAndTheSpeedFollowsTheMode)
{
    CZaurusCommSettingsDlg dialog(UnpackZaurusConnect(0), nullptr);
    // Starts as true so that the check after DoModal fails if the steps in the window never ran.
    bool speedEnabledForInfrared = true;
    // The steps are handed over before DoModal, which does not return until the dialog closes.
    wintest::WhileModal({[&](QWidget* window) {
        auto* speed = wintest::Find<QComboBox>(window, CZaurusCommSettingsDlg::IDC_SPEED);
        EXPECT_EQ(speed->currentText(), "19200");
        EXPECT_TRUE(speed->isEnabled());
        wintest::Find<QComboBox>(window, CZaurusCommSettingsDlg::IDC_PORT)->setCurrentIndex(3);
        speed->setCurrentIndex(0);
        wintest::ChooseLine(wintest::Find<QComboBox>(window, CZaurusCommSettingsDlg::IDC_MODE),
                            QString::fromUtf8("光通信(IrDA 115k)"));
        // Read while the window is still open, since the combo box belongs to it.
        speedEnabledForInfrared = speed->isEnabled();
        wintest::Find<QComboBox>(window, CZaurusCommSettingsDlg::IDC_DESTINATION)->setCurrentIndex(1);
        wintest::Click(window, IDOK);
    }});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(speedEnabledForInfrared);
    EXPECT_EQ(PackZaurusConnect(dialog.m_settings), 0x400000 + 0x4800 + 4 + 0x10000 + 0x20000);
}

TEST_F(ZaurusCommSettingsTest, CancelChangesNothing)
{
    CZaurusCommSettingsDlg dialog(UnpackZaurusConnect(0x404809), nullptr);
    wintest::WhileModal({[](QWidget* window) {
        wintest::Find<QComboBox>(window, CZaurusCommSettingsDlg::IDC_PORT)->setCurrentIndex(0);
        wintest::Click(window, IDCANCEL);
    }});
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    // The port was moved to the first line before the cancel, so a value still ending in port 9
    // shows that the edit stayed in the window.
    EXPECT_EQ(PackZaurusConnect(dialog.m_settings), 0x404809);
}

} // namespace
