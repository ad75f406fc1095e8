// The modem settings and calling dialogs, driven as their user would.

#include "app/traffic/callingdlg.h"
#include "app/traffic/kivtapiline.h"
#include "app/traffic/modemsettingsdlg.h"

#include "support/dialogdriver.h"
#include "support/modempeer.h"
#include "support/tempfolder.h"

#include "platform/text/cp932.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::text::Utf8ToCp932;
using wintest::Click;
using wintest::Find;
using wintest::WhileModal;

// These tests drive the modem settings and the calling dialog through their widgets, with the
// registry replaced by a file in a scoped folder. Configure writes modem sections followed by
// these two locations, and then a test makes its dialog or line. Location 1, 自宅, is the current
// one at the start. Because DoModal blocks, the steps inside a dialog are handed to WhileModal
// beforehand, and what the dialog leaves in its members is checked after it returns. The last test
// adds a scripted modem peer, whose record of the commands is the final evidence.
const std::string kTwoLocations =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Locations]\r\n\"CurrentLocation\"=dword:00000001\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Locations\\1]\r\n\"Name\"=\"" + Utf8ToCp932("自宅") +
    "\"\r\n\"CityCode\"=\"03\"\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Locations\\2]\r\n\"Name\"=\"" + Utf8ToCp932("会社") +
    "\"\r\n\"CityCode\"=\"045\"\r\n\r\n";

QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class TelephonyDialogs : public wintest::BoxAnsweringTest {
protected:
    // The whole registry file is written in one go, so a test passes every modem it needs in a
    // single call, before the dialog or the line is made.
    void Configure(const std::string& sections) const
    {
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg", "REGEDIT4\r\n\r\n" + sections + kTwoLocations);
    }

    ScopedRegistryFolder m_registry;
};

TEST_F(TelephonyDialogs, ModemSettingsListVoiceDevicesAndKeepTheChoiceWhateverTheButton)
{
    // Device 0 takes data calls and must be left out of the list, so the voice devices 1 and 2
    // appear as entries 0 and 1.
    Configure(ModemDeviceSection(0, "/dev/null", "data", LINEMEDIAMODE_DATAMODEM) +
              ModemDeviceSection(1, "/dev/null", "voice one", LINEMEDIAMODE_INTERACTIVEVOICE) +
              ModemDeviceSection(2, "/dev/null", "voice two", LINEMEDIAMODE_INTERACTIVEVOICE));
    CModemSettingsDialog dialog;
    // The index counts the listed voice devices, not the registry's numbers: 1 means "voice two",
    // which is device 2.
    dialog.m_nDeviceIndex = 1;
    WhileModal({[](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("モデムの設定"));
        auto* modems = Find<QComboBox>(window, CModemSettingsDialog::IDC_MODEM);
        EXPECT_EQ(Items(modems), (QStringList{QStringLiteral("voice one"), QStringLiteral("voice two")}));
        EXPECT_EQ(modems->currentText(), QStringLiteral("voice two"));
        EXPECT_EQ(Find<QLineEdit>(window, CModemSettingsDialog::IDC_LOCATION)->text(), QString::fromUtf8("自宅"));
        auto* speakerphone = Find<QCheckBox>(window, CModemSettingsDialog::IDC_SPEAKERPHONE);
        EXPECT_FALSE(speakerphone->isChecked());
        modems->setCurrentIndex(0);
        // In Qt setCurrentIndex does not emit activated, which stands for a choice by the user, so
        // the test emits it itself.
        emit modems->activated(0);
        speakerphone->click();
        EXPECT_TRUE(speakerphone->isChecked());
        wintest::Type(window, Qt::Key_Escape);
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Escape ends the dialog with IDCANCEL, yet the entry chosen inside it, 0 instead of 1, and
    // the ticked speakerphone stay in the members.
    EXPECT_EQ(dialog.m_nDeviceIndex, 0);
    EXPECT_TRUE(dialog.m_bSpeakerPhone);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TelephonyDialogs, DialingPropertiesRefreshTheLocationWithoutRefillingTheModems)
{
    Configure(ModemDeviceSection(0, "/dev/null", "voice", LINEMEDIAMODE_INTERACTIVEVOICE));
    CModemSettingsDialog dialog;
    dialog.m_nDeviceIndex = 7;  // no longer listed: the first entry shows and serves
    WhileModal({[](QWidget* window) {
        auto* modems = Find<QComboBox>(window, CModemSettingsDialog::IDC_MODEM);
        EXPECT_EQ(modems->currentText(), QStringLiteral("voice"));
        // This inner step has to be in place before the click below, since the click returns when
        // the locations dialog has closed.
        WhileModal({[](QWidget* locations) {
            auto* location = locations->findChild<QComboBox*>(QStringLiteral("location"));
            location->setCurrentIndex(1);
            locations->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        }});
        Click(window, CModemSettingsDialog::IDC_DIALING_PROPERTIES);
        EXPECT_EQ(Find<QLineEdit>(window, CModemSettingsDialog::IDC_LOCATION)->text(), QString::fromUtf8("会社"));
        // A second filling of the box would leave two entries here.
        EXPECT_EQ(modems->count(), 1);
        Click(window, IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The index 7 from before the dialog has been replaced by that of the entry shown.
    EXPECT_EQ(dialog.m_nDeviceIndex, 0);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TelephonyDialogs, HangingUpInTheCallingDialogEndsTheVoiceCall)
{
    // The peer's script is the order of the call: set up, dial, hang up. The semicolon after 117
    // keeps the modem in command mode after dialling, so the dial command is answered with OK and
    // ATH can follow without an escape.
    ModemPeer peer("expect ATE0V1\nreply OK\nexpect ATDT117;\nreply OK\nexpect ATH\nreply OK\n");
    Configure(ModemDeviceSection(0, peer.Path(), "voice", LINEMEDIAMODE_INTERACTIVEVOICE, kPatientModem));
    wintest::CRecorderWnd owner({UM_LINE_CONNECTED});
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, 0, 0));
    auto line = std::make_unique<CKivTapiLine>(owner.GetSafeHwnd(), 0, FALSE);
    line->m_strNumber = "117";
    line->m_bInternational = FALSE;
    line->MakeCall();
    // The calling dialog belongs to a call already connected, so the test pumps messages until the
    // line has told its owner window.
    ASSERT_TRUE(wintest::PumpUntil([&] { return !owner.m_messages.empty(); }));

    CCallingDlg calling(&owner);
    WhileModal({[](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("ヴィストラーノ９８"));
        EXPECT_EQ(window->findChild<QLabel*>()->text(), QString::fromUtf8("ただいま通話中です。"));
        EXPECT_EQ(Find<QPushButton>(window, IDCANCEL)->text(), QString::fromUtf8("切断(&C)"));
        Click(window, IDCANCEL);
    }});
    EXPECT_EQ(calling.DoModal(), IDCANCEL);
    // The line is released before the peer is asked for its result, so that the call is over by
    // then.
    line.reset();
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
    EXPECT_EQ(peer.Received(), "ATE0V1\rATDT117;\rATH\r");
    owner.DestroyWindow();
}

} // namespace
