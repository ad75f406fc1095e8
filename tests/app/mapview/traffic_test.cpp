// The traffic information on the sample atlas in the started program: the
// region's launcher list puts "ATIS交通情報" in the menu and on the
// information channel, which open the dialog once per document; an update
// runs against the scripted centre, and closing the program hangs up.

#include "databaseatlasmachine.h"

#include "app/programrun.h"

#include "app/shell/internetinfo.h"
#include "app/shell/kivdoc.h"
#include "app/shell/mainframe.h"
#include "app/shell/menubuilder.h"
#include "app/traffic/atisinfodlg.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "support/dialogdriver.h"
#include "support/modemdevice.h"
#include "support/modempeer.h"

#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

namespace {

using wintest::Find;
using wintest::PumpUntil;

QStringList ChannelButtons(CMainFrame* frame)
{
    QStringList texts;
    for (QAction* action : qobject_cast<QToolBar*>(frame->m_wndChannelBar.GetWidget())->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

class TrafficProgramTest : public wintest::BoxAnsweringTest {
protected:
    // The modem on the peer's terminal, the centre's direct number and the
    // user's account (the password "pw" as the settings keep it).
    void Install(const ModemPeer& peer)
    {
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegFile(
                      HKEY_LOCAL_MACHINE,
                      "REGEDIT4\r\n\r\n" + ModemDeviceSection(0, peer.Path(), "modem", 0x14) +
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n\"key3\"=\"me\"\r\n\"key1\"=\"7707\"\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\Atis]\r\n\"DirectNumber\"=\"0355556666\"\r\n",
                      error),
                  ERROR_SUCCESS)
            << error;
    }

    DatabaseAtlasMachine m_machine;
};

TEST_F(TrafficProgramTest, TheItemOpensOneDialogThatCallsAndClosingTheProgramHangsUp)
{
    ModemPeer peer("expect ATE0V1\nreply OK\nexpect ATDT*\nreply CONNECT 9600\nexpect \\CONNECT ATIS\n"
                   "send USER-ID:\\r\nexpect me/pw\nsend COMMAND:\\r\nexpect RI -K6202718D\nsend OK\\r\n"
                   "expect +++\nreply OK\nexpect ATH\nreply OK\n",
                   15000);
    Install(peer);
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame* frame = run.Frame();
    auto* doc = dynamic_cast<CKivDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);

    const QString traffic = QString::fromUtf8("ATIS交通情報");
    EXPECT_EQ(ChannelButtons(frame), (QStringList{traffic, QString::fromUtf8("高速道路料金")}));
    int pos = 0;
    CMenu* holder = FindSubMenuByCommand(frame->GetMenu(), ID_TRAFFIC_INFO, pos);
    ASSERT_NE(holder, nullptr);
    CString text;
    holder->GetMenuString(static_cast<UINT>(pos), text, MF_BYPOSITION);
    EXPECT_EQ(text.str(), platform::text::Utf8ToCp932("ATIS交通情報"));

    frame->SendMessage(WM_COMMAND, ID_TRAFFIC_INFO);
    CAtisInfoDlg* dialog = doc->m_pAtisHost->GetDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetSafeHwnd(), HWND{0});
    frame->SendMessage(WM_COMMAND, ID_TRAFFIC_INFO_BUTTON);
    EXPECT_EQ(doc->m_pAtisHost->GetDialog(), dialog) << "one dialog per document";

    QWidget* window = dialog->GetWidget();
    Find<QPushButton>(window, CAtisInfoDlg::IDC_UPDATE)->click();
    ASSERT_TRUE(PumpUntil(
        [&] { return Find<QLineEdit>(window, CAtisInfoDlg::IDC_STATUS)->text() == QString::fromUtf8("交通情報受信中。"); },
        10000));
    run.Close();
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
}

TEST_F(TrafficProgramTest, TheDialogsSettingsAreSavedWhenTheyChanged)
{
    ModemPeer peer("", 1000);  // never dialled
    Install(peer);
    const std::string before = m_machine.ReadAtlasFile("sample/Sample.ini");
    for (const int lineWidth : {2, 4}) {  // as loaded, then changed
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        auto* doc = dynamic_cast<CKivDoc*>(run.Frame()->GetActiveDocument());
        ASSERT_TRUE(doc->OpenTrafficInfo());
        doc->m_pAtisHost->GetDialog()->GetSession()->m_settings.m_nLineWidth = lineWidth;
        run.Close();
        const std::string after = m_machine.ReadAtlasFile("sample/Sample.ini");
        if (lineWidth == 2)
            EXPECT_EQ(after, before) << "nothing changed, nothing written";
        else
            EXPECT_NE(after.find("linewidth=4\r\n"), std::string::npos) << after;
    }
}

} // namespace
