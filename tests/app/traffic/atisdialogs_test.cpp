// The traffic-information dialog, its settings sheet and its small dialogs,
// driven as their user would, offscreen; updates against the scripted
// centre on a pseudo-terminal.

#include "app/traffic/accesspointdlgs.h"
#include "app/traffic/accesspointlist.h"
#include "app/traffic/atisdocument.h"
#include "app/traffic/atisinfodlg.h"
#include "app/traffic/atisinfosheet.h"
#include "app/traffic/atisnoticedlg.h"
#include "app/traffic/atispopupdlgs.h"

#include "atiscentre.h"

#include "support/dialogdriver.h"
#include "support/modempeer.h"
#include "support/tempfolder.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeView>
#include <QtCore/QAbstractItemModel>

#include <gtest/gtest.h>

namespace {

using atistest::Sjis;
using wintest::Click;
using wintest::Find;
using wintest::PumpUntil;
using wintest::WhileModal;

// Turns the UTF-8 literals of the tests into what Qt's widgets hold; Japanese text meant for
// CString members or the list file goes through Sjis instead.
QString Utf(const char* utf8) { return QString::fromUtf8(utf8); }

// Stands in for the application's document: there is no map behind it, so coordinate conversions
// fail, the overlay container is null and drawing requests do nothing. The tests steer it through
// its public fields, which have to be set before the dialog is opened on it.
class CTestDocument : public CAtisDocument {
public:
    // The number of modem lines the dialog gets to see; 0 makes it open with the no-modem text and
    // its working buttons disabled.
    int RunDialer() override { return m_nLines; }
    // The titles are handed over even when the result is FALSE, so the result alone tells whether
    // there is a map.
    BOOL GetPaletteTitles(std::vector<CString>& titles) override
    {
        titles = m_palettes;
        return m_bMap;
    }
    IOverlayContainer* GetOverlayContainer() override { return nullptr; }
    BOOL LatLongToMeter(LONG, LONG, double*, double*) override { return FALSE; }
    BOOL MeterToLatLong(double, double, LONG*, LONG*) override { return FALSE; }
    LONG GetLayerScale() override { return 0; }
    int GetPaletteID() override { return -1; }
    void SendMainCommand(UINT) override {}
    void RedrawMap() override {}
    CWnd* GetPopupParent() override { return nullptr; }
    void SetAtisStatusText(const char*) override {}

    int m_nLines = 1;
    BOOL m_bMap = FALSE;
    std::vector<CString> m_palettes;
};

// Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal is
// sent by hand. Without it a page that listens to activated would not notice the new choice.
void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Holds a dialog that has not been created yet, so each test can change the settings, the document
// or the registry first and then call Open.
class AtisDialogs : public wintest::BoxAnsweringTest {
protected:
    AtisDialogs()
    {
        m_settings.m_strId1 = "myid";
        m_settings.m_strPassword1 = "mypass";
        m_settings.m_strAreaCode = "03";
        m_settings.m_nConnectCode = CAtisSession::kDirect;
        m_settings.m_nReadTimeout = 2000;
    }

    // The dialog, modeless, started up.
    void Open()
    {
        // The settings go in before the window exists, and StartUp runs once it does. Tests that
        // loop change m_settings first and call Open again after DestroyWindow; m_window is
        // fetched anew each time because the earlier widget belonged to the closed window.
        m_dialog.SetSettings(m_settings);
        ASSERT_TRUE(m_dialog.Create(nullptr));
        m_dialog.StartUp();
        m_window = m_dialog.GetWidget();
    }
    // The modem on the peer's terminal, and the centre's direct number.
    void UseModem(const ModemPeer& peer) const
    {
        // The modem entry carries the path of this very peer, so the file is written again for
        // each new ModemPeer, and before Open. The direct number sits in the same file because
        // both are read as registry values.
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg",
                                  "REGEDIT4\r\n\r\n" + ModemDeviceSection(0, peer.Path(), "modem", 0x14, kPatientModem) +
                                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\Atis]\r\n"
                                      "\"DirectNumber\"=\"0355556666\"\r\n\r\n");
    }
    QString Status() const { return Find<QLineEdit>(m_window, CAtisInfoDlg::IDC_STATUS)->text(); }
    QPushButton* Button(int nID) const { return Find<QPushButton>(m_window, nID); }
    // Runs the event loop until the status line reads exactly this text. The call advances through
    // events, so without pumping the status would never move on.
    bool StatusBecomes(const char* utf8) { return PumpUntil([&] { return Status() == Utf(utf8); }); }

    // Members are destroyed in reverse order: the dialog goes before the document it points to,
    // and the registry folder goes last.
    ScopedRegistryFolder m_registry;
    AtisSettings m_settings;
    CTestDocument m_document;
    CAtisInfoDlg m_dialog{&m_document};
    QWidget* m_window = nullptr;
};

TEST_F(AtisDialogs, AnUpdateRunsToItsEndInTheStatusLineAndKeepsBothBlocks)
{
    // The centre's part of the script expects the id and password joined by a slash and the area
    // code, the same values the fixture's constructor puts into the settings.
    ModemPeer peer(atistest::ConnectSteps() + atistest::CentreSteps("myid/mypass", "03"));
    UseModem(peer);
    Open();
    EXPECT_EQ(m_window->windowTitle(), Utf("ＡＴＩＳ交通情報"));
    EXPECT_EQ(Status(), Utf("ＡＴＩＳ交通情報を表示します。"));
    Button(CAtisInfoDlg::IDC_UPDATE)->click();
    // The click only starts the call and returns, so the busy state can be checked here before any
    // event is pumped. While busy, the update button turns into the abort button, and settings and
    // close are locked.
    EXPECT_TRUE(m_dialog.IsBusy());
    EXPECT_EQ(Button(CAtisInfoDlg::IDC_UPDATE)->text(), Utf("通信中断"));
    EXPECT_FALSE(Button(CAtisInfoDlg::IDC_SETTINGS)->isEnabled());
    EXPECT_FALSE(Button(IDCANCEL)->isEnabled());
    // The last step says so too: the end is when the dialog is idle again.
    ASSERT_TRUE(PumpUntil([&] { return !m_dialog.IsBusy(); })) << "the update never ended: " << Status().toStdString();
    // The settings name no link database to decode with.
    EXPECT_EQ(Status(), Utf("データベースファイルがありません。"));
    EXPECT_EQ(Button(CAtisInfoDlg::IDC_UPDATE)->text(), Utf("情報更新"));
    EXPECT_TRUE(Button(IDCANCEL)->isEnabled());
    // Both blocks are kept as received, although the missing database stops them from being
    // decoded.
    EXPECT_EQ(m_dialog.GetTrafficBlock(), atistest::kTrafficBlock);
    EXPECT_EQ(m_dialog.GetCongestionBlock(), atistest::kCongestionBlock);
    m_dialog.DestroyWindow();
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
}

TEST_F(AtisDialogs, AFailedCallShowsItsTextAndLeavesTheDialogIdle)
{
    // The modem answers its set-up command, then reports BUSY to the dial command. The script also
    // expects ATH, so a failed call still has to hang up.
    ModemPeer peer("expect ATE0V1\nreply OK\nexpect ATDT*\nreply BUSY\nexpect ATH\nreply OK\n");
    UseModem(peer);
    Open();
    Button(CAtisInfoDlg::IDC_UPDATE)->click();
    ASSERT_TRUE(StatusBecomes("話し中か、外線番号が正しくない可能性があります。")) << Status().toStdString();
    EXPECT_FALSE(m_dialog.IsBusy());
    EXPECT_EQ(Button(CAtisInfoDlg::IDC_UPDATE)->text(), Utf("情報更新"));
    EXPECT_TRUE(Button(CAtisInfoDlg::IDC_SETTINGS)->isEnabled());
}

TEST_F(AtisDialogs, CancelledOrClosedDuringABlockTheCallIsDroppedAndNothingFollows)
{
    // The first pass aborts with the update button, the second destroys the window in the middle
    // of the call. Each pass needs its own peer, as a script is played only once.
    for (const bool close : {false, true}) {
        // The centre answers the request with OK and just the first 40 bytes of the block, then
        // waits for the hang-up. The block stays incomplete, which holds the dialog in its
        // receiving state until the test breaks in.
        ModemPeer peer(atistest::ConnectSteps() +
                       "expect \\CONNECT ATIS\nsend USER-ID:\\r\nexpect myid/mypass\nsend COMMAND:\\r\n"
                       "expect RI -K6202718D\nsend OK\\r" +
                       atistest::Escaped(atistest::kTrafficBlock.substr(0, 40)) + "\n" + atistest::HangUpSteps());
        UseModem(peer);
        Open();
        Button(CAtisInfoDlg::IDC_UPDATE)->click();
        ASSERT_TRUE(StatusBecomes("交通情報受信中。")) << Status().toStdString();
        // A condition that never holds makes PumpUntil a plain wait during which events are still
        // handled.
        PumpUntil([] { return false; }, 100);  // the first frame is read
        if (close) {
            // Only the window goes; the dialog object lives on in the fixture and can still be
            // asked whether it is busy.
            m_dialog.DestroyWindow();
            EXPECT_FALSE(m_dialog.IsBusy());
        } else {
            // The same button that started the update now aborts it. The new status is there as
            // soon as the click returns, without pumping.
            Button(CAtisInfoDlg::IDC_UPDATE)->click();
            EXPECT_EQ(Status(), Utf("中断しました。"));
            EXPECT_EQ(Button(CAtisInfoDlg::IDC_UPDATE)->text(), Utf("情報更新"));
            // Gives late data or timers of the dropped call time to arrive; any of them writing to
            // the status line would replace the abort text.
            PumpUntil([] { return false; }, 300);
            EXPECT_EQ(Status(), Utf("中断しました。")) << "nothing of the dropped call is told";
            EXPECT_TRUE(Button(IDCANCEL)->isEnabled());
            m_dialog.DestroyWindow();
        }
        EXPECT_EQ(peer.Finish(), 0) << close << ": " << peer.Errors();
    }
}

// Both connection types put a question before the call. Cancelling it must leave the dialog as it
// was when opened: idle, with the opening status text and the settings button enabled.
TEST_F(AtisDialogs, PaidConnectionsAskFirstAndACancelStartsNoCall)
{
    struct Case {
        int connectionType;
        const char* caption;
    };
    const Case cases[] = {
        {CAtisSession::kDialQ2, "ダイアルＱ２接続"},
        {CAtisSession::kGateway, "ニフティサーブ経由での接続"},
    };
    // A modem that is dialled would fail the test: it expects nothing.
    ModemPeer peer("", 1000);
    UseModem(peer);
    for (const Case& c : cases) {
        // Open copies the settings into the dialog, so the type is changed before it.
        m_settings.m_nConnectCode = c.connectionType;
        Open();
        // Filled in by the step below and checked after the click. If no question came up, it
        // would stay empty and the comparison would fail.
        QString caption;
        // The step is set up before the click, because the click does not return until the modal
        // question has been closed.
        WhileModal({[&](QWidget* window) {
            caption = window->windowTitle();
            EXPECT_EQ(Find<QPushButton>(window, IDOK)->text(), Utf("接続"));
            Click(window, IDCANCEL);
        }});
        Button(CAtisInfoDlg::IDC_UPDATE)->click();
        EXPECT_EQ(caption, Utf(c.caption));
        EXPECT_FALSE(m_dialog.IsBusy());
        EXPECT_EQ(Status(), Utf("ＡＴＩＳ交通情報を表示します。"));
        EXPECT_TRUE(Button(CAtisInfoDlg::IDC_SETTINGS)->isEnabled());
        m_dialog.DestroyWindow();
    }
    // Not even the modem's set-up command may have gone out, so the question comes before the line
    // is used at all.
    EXPECT_EQ(peer.Received(), "") << "the modem was never spoken to";
}

// An access point typed with its digits grouped by blanks and added through
// the settings: the settings reopen on its line, and an update through the
// gateway dials the whole number.
TEST_F(AtisDialogs, AnAccessPointTypedWithBlanksIsChosenAgainAndDialledWhole)
{
    TempFolder folder;
    // A list line is the number padded with blanks to 16 columns, then the comment in Shift-JIS,
    // then CR LF. Here 10 digits are followed by 6 blanks.
    folder.Write("ap.lst", "0322223333      " + Sjis("東京") + "\r\n");
    m_settings.m_strAccessPointList = (folder / "ap.lst").c_str();
    m_settings.m_strAccessPoint = "0322223333";
    m_settings.m_nConnectCode = CAtisSession::kGateway;
    // BUSY ends the call straight after dialling, which is enough to see the number that was sent.
    ModemPeer peer(ModemDialScript("ATDT0312345678", "BUSY"));
    UseModem(peer);
    Open();
    // The steps are nested like the dialogs: the one for the add dialog is set up inside the
    // sheet's step, just before the click that opens it.
    WhileModal({[](QWidget* sheet) {
        WhileModal({[](QWidget* add) {
            Find<QLineEdit>(add, CAccessPointAddDlg::IDC_NUMBER)->setText(QStringLiteral("03 1234 5678"));
            Find<QLineEdit>(add, CAccessPointAddDlg::IDC_COMMENT)->setText(Utf("新宿"));
            Click(add, IDOK);
        }});
        Click(sheet, CAtisCommPage::IDC_ADD);
        Click(sheet, IDOK);
    }});
    Button(CAtisInfoDlg::IDC_SETTINGS)->click();
    // The blanks typed between the digits are gone: "03 1234 5678" is stored as the 10 digits
    // 0312345678 plus 6 blanks of padding. With the blanks left in, reading up to the first one
    // would give back just "03".
    EXPECT_EQ(folder.Read("ap.lst"), "0322223333      " + Sjis("東京") + "\r\n0312345678      " + Sjis("新宿") + "\r\n");

    // The sheet is opened a second time only to read what it shows as chosen, and cancelled so
    // that nothing is changed before the update.
    std::string chosen;
    WhileModal({[&](QWidget* sheet) {
        chosen = Find<QComboBox>(sheet, CAtisCommPage::IDC_ACCESS_POINT)->currentText().toStdString();
        Click(sheet, IDCANCEL);
    }});
    Button(CAtisInfoDlg::IDC_SETTINGS)->click();
    EXPECT_EQ(chosen, "0312345678      新宿");

    WhileModal({[](QWidget* question) { Click(question, IDOK); }});  // the gateway's charge
    Button(CAtisInfoDlg::IDC_UPDATE)->click();
    ASSERT_TRUE(StatusBecomes("話し中か、外線番号が正しくない可能性があります。")) << Status().toStdString();
    m_dialog.DestroyWindow();
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
    // The carriage return belongs to the search: it proves that the dial command ends after the
    // last digit.
    EXPECT_NE(peer.Received().find("ATDT0312345678\r"), std::string::npos) << peer.Received();
}

TEST_F(AtisDialogs, WithoutAModemOnlyCloseIsLeft)
{
    // Set before Open, since the dialog already shows the result when Open returns.
    m_document.m_nLines = 0;
    Open();
    EXPECT_EQ(Status(), Utf("モデムがインストールされていません。"));
    for (int nID : {int{CAtisInfoDlg::IDC_UPDATE}, int{CAtisInfoDlg::IDC_SETTINGS}, int{CAtisInfoDlg::IDC_NOTICE}})
        EXPECT_FALSE(Button(nID)->isEnabled()) << nID;
    EXPECT_TRUE(Button(IDCANCEL)->isEnabled());
    // After this click m_window must not be used any more, which is why the check below asks the
    // dialog object instead.
    Button(IDCANCEL)->click();
    EXPECT_EQ(m_dialog.GetSafeHwnd(), HWND{0}) << "the modeless dialog's close destroys its window";
}

// No update has run, so there is nothing to list. The button answers in the status line and opens
// no modal dialog, hence no step is set up for one.
TEST_F(AtisDialogs, NoticesWithoutDataSaySo)
{
    Open();
    Button(CAtisInfoDlg::IDC_NOTICE)->click();
    EXPECT_EQ(Status(), Utf("データがありません。"));
}

// ---------------------------------------------------------------------------
// The settings sheet

class AtisSheet : public wintest::BoxAnsweringTest {
protected:
    AtisSheet()
    {
        m_settings.m_strId1 = "myid";
        m_settings.m_strPassword1 = "mypass";
        m_settings.m_strId2 = "nifid";
        m_settings.m_strPassword2 = "nifpass";
        m_settings.m_strAccessPoint = "0311112222";
        m_settings.m_strAccessPointList = (m_folder / "ap.lst").c_str();
        m_settings.m_nConnectCode = 1;
        m_settings.m_nPalette = 2;
        m_settings.m_nLineWidth = 3;
        m_folder.Write("ap.lst", "0322223333      " + Sjis("東京") + "\r\n0311112222      " + Sjis("大手町") + "\r\n");
    }
    // Runs the sheet with the steps; the result of DoModal.
    int Run(std::vector<std::function<void(QWidget*)>> steps)
    {
        CAtisInfoSheet sheet;
        sheet.m_pSettings = &m_settings;
        // A null pointer, not an empty list, makes the page fall back on its fixed palette table.
        sheet.m_pPaletteTitles = m_palettes.empty() ? nullptr : &m_palettes;
        sheet.LoadFromSettings();
        WhileModal(std::move(steps));
        const int result = static_cast<int>(sheet.DoModal());
        if (result == IDOK)
            sheet.SaveToSettings();
        return result;
    }

    ScopedRegistryFolder m_registry;
    TempFolder m_folder;
    AtisSettings m_settings;
    std::vector<CString> m_palettes;
};

TEST_F(AtisSheet, KeepsTypedIdsAcrossDialMethodsAndANewAccessPointRoundTrips)
{
    const int result = Run({[&](QWidget* sheet) {
        EXPECT_EQ(sheet->windowTitle(), Utf("設定"));
        auto* id = Find<QLineEdit>(sheet, CAtisCommPage::IDC_ID);
        auto* access = Find<QComboBox>(sheet, CAtisCommPage::IDC_ACCESS_POINT);
        EXPECT_EQ(id->text(), QStringLiteral("myid"));
        // A direct connection has no use for the access point, so the box is locked, yet it still
        // shows the stored one.
        EXPECT_FALSE(access->isEnabled());
        EXPECT_EQ(access->currentIndex(), 1) << "the stored access point is chosen";
        // Typed while the direct connection is chosen, so it belongs to the first pair. Switching
        // to the gateway must put it aside and show the second pair, and the password typed next
        // belongs to that one.
        id->setText(QStringLiteral("typed"));
        Choose(Find<QComboBox>(sheet, CAtisCommPage::IDC_CONNECT), 2);  // through the gateway
        EXPECT_EQ(id->text(), QStringLiteral("nifid"));
        EXPECT_TRUE(access->isEnabled());
        Find<QLineEdit>(sheet, CAtisCommPage::IDC_PASSWORD)->setText(QStringLiteral("newpass"));
        WhileModal({[](QWidget* add) {
            EXPECT_EQ(add->windowTitle(), Utf("ｱｸｾｽﾎﾟｲﾝﾄの追加"));
            // Sixteen digits fill the number column completely, leaving no padding to part the
            // number from the comment.
            Find<QLineEdit>(add, CAccessPointAddDlg::IDC_NUMBER)->setText(QStringLiteral("0123456789012345"));
            Find<QLineEdit>(add, CAccessPointAddDlg::IDC_COMMENT)->setText(Utf("遠方"));
            Click(add, IDOK);
        }});
        Click(sheet, CAtisCommPage::IDC_ADD);
        // Adding a line also chooses it: the list had rows 0 and 1, and the new one is row 2.
        EXPECT_EQ(access->currentIndex(), 2);
        Choose(Find<QComboBox>(sheet, CAtisCommPage::IDC_CONNECT), 0);  // Dial Q2 shows no id
        EXPECT_EQ(id->text(), QString());
        EXPECT_FALSE(id->isEnabled());
        Click(sheet, IDOK);
    }});
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(m_settings.m_nConnectCode, 0);
    // The sheet was closed with empty, locked fields, but those blanks overwrite neither pair. The
    // typed values of both methods are saved, and so is the access point, although the method
    // finally chosen uses none of them.
    EXPECT_EQ(m_settings.m_strId1.str(), "typed");
    EXPECT_EQ(m_settings.m_strPassword1.str(), "mypass");
    EXPECT_EQ(m_settings.m_strId2.str(), "nifid");
    EXPECT_EQ(m_settings.m_strPassword2.str(), "newpass");
    EXPECT_EQ(m_settings.m_strAccessPoint.str(), "0123456789012345");
    EXPECT_EQ(m_folder.Read("ap.lst"), "0322223333      " + Sjis("東京") + "\r\n0311112222      " + Sjis("大手町") +
                                           "\r\n0123456789012345 " + Sjis("遠方") + "\r\n");

    // The list read back: the new number whole, and chosen again.
    Run({[](QWidget* sheet) {
        EXPECT_EQ(Find<QComboBox>(sheet, CAtisCommPage::IDC_ACCESS_POINT)->currentIndex(), 2);
        Click(sheet, IDCANCEL);
    }});
}

TEST_F(AtisSheet, CancelLeavesTheSettingsAndTheListAlone)
{
    // With the gateway chosen, the id field shows the second pair, so m_strId2 is the value the
    // typed text would have reached.
    m_settings.m_nConnectCode = 2;
    const std::string list = m_folder.Read("ap.lst");
    const int result = Run({[](QWidget* sheet) {
        Find<QLineEdit>(sheet, CAtisCommPage::IDC_ID)->setText(QStringLiteral("typed"));
        WhileModal({[](QWidget* remove) {
            EXPECT_EQ(remove->windowTitle(), Utf("ｱｸｾｽﾎﾟｲﾝﾄの削除"));
            Click(remove, CAccessPointDeleteDlg::IDC_DELETE);  // nothing chosen: nothing goes
            Click(remove, IDOK);
        }});
        Click(sheet, CAtisCommPage::IDC_DELETE);
        Click(sheet, IDCANCEL);
    }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_settings.m_strId2.str(), "nifid");
    EXPECT_EQ(m_folder.Read("ap.lst"), list);
}

TEST_F(AtisSheet, PalettesComeFromTheMapOrTheFixedTable)
{
    struct Case {
        std::vector<CString> palettes;
        QStringList texts;
        int stored;  // as the page shows and keeps it
    };
    // Both cases show the third entry, yet the fixed table keeps it as 2 and the map's titles as
    // 40982. The value kept is therefore not always the row in the box.
    const Case cases[] = {
        {{}, {Utf("標準"), Utf("ｸﾞﾚｰｽｹｰﾙ"), Utf("ﾊｰﾌﾄｰﾝ")}, 2},
        {{"day", "night", "dusk"}, {QStringLiteral("day"), QStringLiteral("night"), QStringLiteral("dusk")}, 40982},
    };
    for (const Case& c : cases) {
        m_palettes = c.palettes;
        // The pass before has saved its own values, so both are set back; otherwise the check box
        // would start out ticked and the click below would clear it.
        m_settings.m_nPalette = 2;
        m_settings.m_nPaletteChange = 0;
        Run({[&](QWidget* sheet) {
            // The palette controls are on the second tab, which is brought to the front before
            // they are used.
            sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
            auto* palette = Find<QComboBox>(sheet, CAtisDisplayPage::IDC_PALETTE);
            QStringList texts;
            for (int i = 0; i < palette->count(); ++i)
                texts << palette->itemText(i);
            EXPECT_EQ(texts, c.texts);
            EXPECT_EQ(palette->currentIndex(), 2);
            EXPECT_FALSE(palette->isEnabled()) << "until the map's colours are to change";
            Find<QCheckBox>(sheet, CAtisDisplayPage::IDC_PALETTE_CHANGE)->click();
            EXPECT_TRUE(palette->isEnabled());
            EXPECT_EQ(Find<QComboBox>(sheet, CAtisDisplayPage::IDC_LINE_WIDTH)->currentText(), Utf("中"));
            Click(sheet, IDOK);
        }});
        EXPECT_EQ(m_settings.m_nPalette, c.stored);
        EXPECT_EQ(m_settings.m_nPaletteChange, 1);
    }
}

TEST(AccessPointList, NumbersArePaddedToSixteenAndAlwaysReadBackWhole)
{
    struct Case {
        const char* number;
        const char* line;
    };
    // Numbers are padded to 16 columns but always followed by at least one blank: 10 digits get 6,
    // 15 get 1, and 16 and 18 get 1 as well, giving a prefix of 17 and 19 columns.
    const Case cases[] = {
        {"0312345678", "0312345678      Tokyo"},
        {"031234567890123", "031234567890123 Tokyo"},    // 15: one blank
        {"0312345678901234", "0312345678901234 Tokyo"},  // 16: still one blank
        {"031234567890123456", "031234567890123456 Tokyo"},
    };
    for (const Case& c : cases) {
        const CString line = AccessPointLine(c.number, "Tokyo");
        EXPECT_EQ(line.str(), c.line);
        EXPECT_EQ(AccessPointNumber(line).str(), c.number);
    }
    // A line of the old writer, number and comment run together.
    EXPECT_EQ(AccessPointNumber("0312345678901234Tokyo Office").str(), "0312345678901234Tokyo");
}

// ---------------------------------------------------------------------------
// The small dialogs

TEST(AtisNotices, EachContentLineIsARowAndASpacerFollowsEachNotice)
{
    // The dialog is given pointers to these, so they are declared ahead of it and outlive it.
    CAtisNotice notices[2];
    notices[0].m_strIssuer = Sjis("自治体").c_str();
    notices[0].m_strText = Sjis("工事のお知らせ\n３日まで").c_str();
    notices[1].m_strIssuer = Sjis("日本道路公団").c_str();
    notices[1].m_strText = Sjis("通行止め").c_str();
    CAtisNoticeDlg dialog;
    dialog.m_strUpdateTime = CString(Sjis("2026年12月12日 18時30分 更新"));
    dialog.m_notices = {&notices[0], &notices[1]};
    WhileModal({[](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), Utf("お知らせ"));
        EXPECT_EQ(Find<QLineEdit>(window, CAtisNoticeDlg::IDC_UPDATE_TIME)->text(),
                  Utf("2026年12月12日 18時30分 更新"));
        const QAbstractItemModel* rows = window->findChild<QTreeView*>()->model();
        // The table read row by row, two columns each. The first notice has two content lines and
        // gives three rows: issuer with line one, a blank with line two, and the spacer. The
        // second has one line and gives two, so 5 rows make 10 strings.
        const QStringList expected = {Utf("自治体"),       Utf("工事のお知らせ"), Utf(" "), Utf("３日まで"),
                                      Utf(" "),            QString(),            Utf("日本道路公団"), Utf("通行止め"),
                                      Utf(" "),            QString()};
        QStringList shown;
        for (int row = 0; row < rows->rowCount(); ++row)
            shown << rows->index(row, 0).data().toString() << rows->index(row, 1).data().toString();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(rows->headerData(0, Qt::Horizontal).toString(), Utf("情報源"));
        EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), Utf("内容"));
        Click(window, IDCANCEL);
    }});
    dialog.DoModal();
}

TEST(AtisPopups, RecordPopupsShowTheirStringsUnderTheirTitle)
{
    CAtisRegulation2Dlg popup;
    popup.m_strTitle = CString(Sjis("通行止め"));
    popup.m_strRegulation = CString(Sjis("通行止め"));
    popup.m_strEndTime = "18:00";
    popup.m_strCause = CString(Sjis("工事"));
    popup.m_strPlace = CString(Sjis("東名"));
    popup.m_strUpstream = CString(Sjis("東京ＩＣ"));
    popup.m_strDownstream = CString(Sjis("横浜町田ＩＣ"));
    ASSERT_TRUE(popup.Create(CAtisRegulation2Dlg::IDD, nullptr));
    QWidget* window = popup.GetWidget();
    EXPECT_EQ(window->windowTitle(), Utf("通行止め"));
    EXPECT_EQ(Find<QLineEdit>(window, CAtisRegulation2Dlg::IDC_UPSTREAM)->text(), Utf("東京ＩＣ"));
    EXPECT_EQ(Find<QLineEdit>(window, CAtisRegulation2Dlg::IDC_DOWNSTREAM)->text(), Utf("横浜町田ＩＣ"));
    EXPECT_EQ(Find<QLineEdit>(window, CAtisRegulation2Dlg::IDC_END_TIME)->text(), QStringLiteral("18:00"));

    // A record's pop-up already open is refreshed, not made again.
    popup.m_strEndTime = "19:00";
    // FALSE copies from the members to the controls. Setting m_strEndTime alone changes nothing on
    // screen, and the window fetched before is still the one showing it.
    popup.UpdateData(FALSE);
    EXPECT_EQ(Find<QLineEdit>(window, CAtisRegulation2Dlg::IDC_END_TIME)->text(), QStringLiteral("19:00"));
    popup.DestroyWindow();

    CAtisJamDlg jam;
    ASSERT_TRUE(jam.Create(CAtisJamDlg::IDD, nullptr));
    // No string has been set here, and the title still ends in a blank, which the comparison has
    // to include.
    EXPECT_EQ(jam.GetWidget()->windowTitle(), Utf("渋滞情報 "));
    jam.DestroyWindow();
}

} // namespace

// The line the sheet shows chosen after a delete is the one the next update
// dials, also when the chosen one went.
TEST_F(AtisSheet, DeletingTheChosenAccessPointChoosesTheLineShownInItsPlace)
{
    struct Case {
        const char* name;
        std::vector<int> deleted;
        int shown;
        const char* dialled;
    };
    // Row 1 is the chosen one at the start. Deleting row 0 moves it up to row 0 with its number
    // unchanged; deleting row 1 itself leaves row 0, whose number takes over; deleting both leaves
    // no row (-1) and an empty number.
    const Case cases[] = {
        {"another line", {0}, 0, "0311112222"},
        {"the chosen line", {1}, 0, "0322223333"},
        {"every line", {0, 1}, -1, ""},
    };
    for (const Case& c : cases) {
        // The pass before has shortened the list file and saved another access point, so each case
        // starts from the full list again.
        m_settings.m_nConnectCode = 2;
        m_settings.m_strAccessPoint = "0311112222";
        m_folder.Write("ap.lst", "0322223333      " + Sjis("東京") + "\r\n0311112222      " + Sjis("大手町") + "\r\n");
        const int result = Run({[&](QWidget* sheet) {
            WhileModal({[&](QWidget* remove) {
                // All rows are selected first and deleted with one click, so the row numbers in
                // the case still fit the list while they are used.
                auto* list = remove->findChild<QListWidget*>();
                for (const int row : c.deleted)
                    list->item(row)->setSelected(true);
                Click(remove, CAccessPointDeleteDlg::IDC_DELETE);
                Click(remove, IDOK);
            }});
            Click(sheet, CAtisCommPage::IDC_DELETE);
            // The delete dialog has closed by the time the click above returns, so the box already
            // shows its new choice.
            EXPECT_EQ(Find<QComboBox>(sheet, CAtisCommPage::IDC_ACCESS_POINT)->currentIndex(), c.shown) << c.name;
            Click(sheet, IDOK);
        }});
        ASSERT_EQ(result, IDOK) << c.name;
        EXPECT_EQ(m_settings.m_strAccessPoint.str(), c.dialled) << c.name;
    }
}

// The settings bring back at most 255 bytes a value, and a password is kept
// as two digits a byte: the page takes no more than comes back whole.
TEST_F(AtisSheet, IdsAndPasswordsTakeNoMoreThanTheSettingsBringBack)
{
    const int result = Run({[](QWidget* sheet) {
        auto* id = Find<QLineEdit>(sheet, CAtisCommPage::IDC_ID);
        auto* password = Find<QLineEdit>(sheet, CAtisCommPage::IDC_PASSWORD);
        id->clear();
        password->clear();
        // Sends single key presses, as a user's typing would, so the field's own length limit
        // decides which letters are taken. The edit inserts the event's text; the key code is
        // worked out to match, for instance Key_A + 8 for 'i'.
        const auto typeInto = [](QLineEdit* edit, char letter, int count) {
            for (int i = 0; i < count; ++i)
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent key(type, Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QChar(letter)));
                    QCoreApplication::sendEvent(edit, &key);
                }
        };
        typeInto(id, 'i', 300);
        typeInto(password, 'p', 200);
        Click(sheet, IDOK);
    }});
    ASSERT_EQ(result, IDOK);
    // Of 300 letters 255 stay, as the id is kept at one byte a letter.
    EXPECT_EQ(m_settings.m_strId1.str(), std::string(255, 'i'));
    // Of 200 letters 127 stay: they take 254 digits when stored, while 128 would take 256 and pass
    // the limit of 255.
    EXPECT_EQ(m_settings.m_strPassword1.str(), std::string(127, 'p'));
}
