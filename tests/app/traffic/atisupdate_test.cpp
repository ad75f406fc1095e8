// The traffic dialog with its decoding: an update against the scripted
// centre sending the sample atlas's blocks ends with the marks on the
// overlay container, the stored-data file and the notices; the next start
// shows the stored data, a damaged one is told; the replay command decodes
// the blocks of the temporary folder.

#include "app/traffic/atisinfodlg.h"
#include "app/traffic/accesspointdlgs.h"
#include "app/traffic/atisinfosheet.h"
#include "app/traffic/atisnoticedlg.h"
#include "app/overlays/overlaystyles.h"

#include "atiscentre.h"
#include "atisfakedocument.h"

#include "support/bytewriter.h"
#include "support/dialogdriver.h"
#include "support/modempeer.h"
#include "support/listchoice.h"
#include "support/tempfolder.h"

#include <QtCore/QAbstractItemModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using wintest::Find;
using wintest::PumpUntil;
using wintest::WhileModal;

QString Utf(const char* utf8) { return QString::fromUtf8(utf8); }

std::string SampleBlock(const char* name)
{
    std::ifstream in(std::string(KIV_ATIS_SAMPLE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int Figures(IOverlayLayer* layer) { return layer ? layer->GetCount() : 0; }

std::string SampleCentre()
{
    return atistest::CentreSteps("myid/mypass", "13", SampleBlock("koutuu.bin"), SampleBlock("jyuutai.bin"));
}

// The script with each of its writes cut into pieces, ms apart: the first
// write into pieces of the first size, the next of the next, and so on
// round the list.
std::string InPieces(const std::string& script, const std::vector<int>& sizes, int ms)
{
    std::string cut;
    size_t next = 0;
    size_t at = 0;
    while (at < script.size()) {
        const size_t end = std::min(script.find('\n', at), script.size());
        const std::string line = script.substr(at, end - at);
        if (line.starts_with("send "))
            cut += "pieces " + std::to_string(sizes[next++ % sizes.size()]) + " " + std::to_string(ms) + "\n";
        cut += line + "\n";
        at = end + 1;
    }
    return cut;
}

class AtisUpdate : public wintest::BoxAnsweringTest {
protected:
    AtisUpdate()
    {
        m_settings.m_strId1 = "myid";
        m_settings.m_strPassword1 = "mypass";
        m_settings.m_strAreaCode = "13";
        m_settings.m_nConnectCode = CAtisSession::kDirect;
        m_settings.m_nReadTimeout = 2000;
        // A copy: the dialog opens the database for itself alone, and other
        // tests read the sample's at the same time.
        std::filesystem::copy_file(KIV_SOURCE_DIR "/data/sample/DATA/Atis.mdb", m_folder / "Atis.mdb");
        m_settings.m_strDbFile = (m_folder / "Atis.mdb").c_str();
        m_settings.m_strCmpFile = (m_folder / "Atis.cmp").c_str();
        m_settings.m_bDataLoad = TRUE;
    }
    // The document's dialog, made on first use as the document does.
    void Open()
    {
        if (!m_pDialog)
            m_pDialog = std::make_unique<CAtisInfoDlg>(&m_document);
        m_pDialog->SetSettings(m_settings);
        ASSERT_TRUE(m_pDialog->Create(nullptr));
        m_pDialog->StartUp();
        m_window = m_pDialog->GetWidget();
    }
    void UseModem(const ModemPeer& peer) const
    {
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg",
                                  "REGEDIT4\r\n\r\n" + ModemDeviceSection(0, peer.Path(), "modem", 0x14, kPatientModem) +
                                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\Atis]\r\n"
                                      "\"DirectNumber\"=\"0355556666\"\r\n\r\n");
    }
    QString Status() const { return Find<QLineEdit>(m_window, CAtisInfoDlg::IDC_STATUS)->text(); }
    QString UpdateTime() const { return Find<QLineEdit>(m_window, CAtisInfoDlg::IDC_UPDATE_TIME)->text(); }
    QPushButton* Button(int nID) const { return Find<QPushButton>(m_window, nID); }
    // An update against the centre sending the sample's blocks.
    void Update(const std::string& centre = SampleCentre())
    {
        m_pPeer = std::make_unique<ModemPeer>(atistest::ConnectSteps() + centre);
        UseModem(*m_pPeer);
        Open();
        Button(CAtisInfoDlg::IDC_UPDATE)->click();
        ASSERT_TRUE(PumpUntil([&] { return !m_pDialog->IsBusy(); })) << "the update never ended: " << Status().toStdString();
    }
    // The link goes with the window, and the centre sees the call end.
    void Close()
    {
        m_pDialog->DestroyWindow();
        EXPECT_EQ(m_pPeer->Finish(), 0) << m_pPeer->Errors();
    }

    TempFolder m_folder;
    ScopedRegistryFolder m_registry;
    std::unique_ptr<ModemPeer> m_pPeer;
    AtisSettings m_settings;
    FakeAtisDocument m_document;
    std::unique_ptr<CAtisInfoDlg> m_pDialog;
    QWidget* m_window = nullptr;
};

TEST_F(AtisUpdate, TheReceivedBlocksAreDrawnStoredAndTheirNoticesListed)
{
    Update();
    EXPECT_EQ(Status(), Utf("終了しました"));
    CAtisOverlay* overlay = m_pDialog->GetOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(Figures(overlay->GetJamList().GetLayer()), 10);
    EXPECT_EQ(Figures(overlay->GetParkingList().GetLayer()), 6);
    EXPECT_EQ(Figures(overlay->GetRegulationList().GetLayer()), 8);  // a line and an icon each
    EXPECT_TRUE(UpdateTime().endsWith(Utf("分 更新"))) << UpdateTime().toStdString();
    EXPECT_GT(std::filesystem::file_size(m_folder / "Atis.cmp"), 100u);
    EXPECT_TRUE(Button(IDCANCEL)->isEnabled());

    int rows = 0;
    WhileModal({[&](QWidget* window) {
        rows = window->findChild<QTreeView*>()->model()->rowCount();
        wintest::Click(window, IDCANCEL);
    }});
    Button(CAtisInfoDlg::IDC_NOTICE)->click();
    // Three notices, one of two lines, each with a spacer row.
    EXPECT_EQ(rows, 7);
    Close();
}

TEST_F(AtisUpdate, TheCentresWritesInPiecesOfAnySizeGiveTheSameRecords)
{
    struct Case {
        std::vector<int> sizes;  // one write after the other
        int ms;
    };
    std::vector<Case> cases = {{{8}, 5}, {{1}, 1}};
    // Every size up to 64, eight writes of an update each.
    for (int first = 1; first <= 64; first += 8)
        cases.push_back({{first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7}, 1});
    for (const Case& c : cases) {
        const std::string name = "sizes from " + std::to_string(c.sizes[0]) + ", " + std::to_string(c.ms) + " ms";
        Update(InPieces(SampleCentre(), c.sizes, c.ms));
        EXPECT_EQ(Status(), Utf("終了しました")) << name;
        CAtisOverlay* overlay = m_pDialog->GetOverlay();
        ASSERT_NE(overlay, nullptr) << name;
        EXPECT_EQ(Figures(overlay->GetJamList().GetLayer()), 10) << name;
        EXPECT_EQ(Figures(overlay->GetParkingList().GetLayer()), 6) << name;
        EXPECT_EQ(Figures(overlay->GetRegulationList().GetLayer()), 8) << name;
        int rows = 0;
        WhileModal({[&](QWidget* window) {
            rows = window->findChild<QTreeView*>()->model()->rowCount();
            wintest::Click(window, IDCANCEL);
        }});
        Button(CAtisInfoDlg::IDC_NOTICE)->click();
        EXPECT_EQ(rows, 7) << name;
        EXPECT_GT(std::filesystem::file_size(m_folder / "Atis.cmp"), 100u) << name;
        Close();
        m_pDialog.reset();
    }
}

TEST_F(AtisUpdate, AFailedSaveKeepsTheMarksAndSaysSo)
{
    m_settings.m_strCmpFile = (m_folder / "missing/Atis.cmp").c_str();
    Update();
    EXPECT_EQ(Status(), Utf("データを保存できませんでした。"));
    ASSERT_NE(m_pDialog->GetOverlay(), nullptr);
    EXPECT_EQ(Figures(m_pDialog->GetOverlay()->GetJamList().GetLayer()), 10);
    Close();
}

// The display settings chosen on the sheet reach the marks on the map at
// once, also when no stored data are to be loaded (and none are read).
TEST_F(AtisUpdate, DisplaySettingsChosenReachTheMarksShown)
{
    m_settings.m_bDataLoad = FALSE;
    m_settings.m_nLineWidth = 2;
    m_settings.m_nPaletteChange = 0;
    Update();
    Close();
    CAtisOverlay* overlay = m_pDialog->GetOverlay();
    ASSERT_NE(overlay, nullptr);
    const auto lineWidth = [&] {
        IOverlayLayer* layer = overlay->GetJamList().GetLayer();
        layer->MoveFirst();
        const auto* style = OverlayQuery<CLineStyle>(OverlayQuery<IOverlayPolyline>(layer->GetNext())->GetAttribute());
        return style ? style->GetWidth() : 0;
    };
    ASSERT_EQ(lineWidth(), 2);
    std::filesystem::remove(m_folder / "Atis.cmp");

    Open();
    WhileModal({[](QWidget* sheet) {
        sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
        wintest::ChooseLine(Find<QComboBox>(sheet, CAtisDisplayPage::IDC_LINE_WIDTH), Utf("極太"));
        Find<QCheckBox>(sheet, CAtisDisplayPage::IDC_PALETTE_CHANGE)->click();
        wintest::ChooseLine(Find<QComboBox>(sheet, CAtisDisplayPage::IDC_PALETTE), Utf("ｸﾞﾚｰｽｹｰﾙ"));
        wintest::Click(sheet, IDOK);
    }});
    Button(CAtisInfoDlg::IDC_SETTINGS)->click();
    EXPECT_EQ(m_pDialog->GetOverlay(), overlay);
    EXPECT_EQ(lineWidth(), 5);
    EXPECT_EQ(m_document.m_nPalette, 1) << "the map takes the palette the marks are shown on";

    // Switching the palette off gives the map its own back.
    WhileModal({[](QWidget* sheet) {
        sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
        Find<QCheckBox>(sheet, CAtisDisplayPage::IDC_PALETTE_CHANGE)->click();
        wintest::Click(sheet, IDOK);
    }});
    Button(CAtisInfoDlg::IDC_SETTINGS)->click();
    EXPECT_EQ(m_document.m_nPalette, 0);
    m_pDialog->DestroyWindow();
}

// The access-point list lies with the map book, often read-only: an
// unchanged list is not written again, a changed one that cannot be is told.
TEST_F(AtisUpdate, AnAccessPointListIsWrittenOnlyWhenChangedAndAFailureIsTold)
{
    m_settings.m_nConnectCode = CAtisSession::kGateway;
    m_settings.m_strAccessPointList = (m_folder / "ap.lst").c_str();
    m_folder.Write("ap.lst", "0311112222      first\r\n");
    const auto written = std::filesystem::last_write_time(m_folder / "ap.lst");
    const auto settle = [&](bool add) {
        WhileModal({[&](QWidget* sheet) {
            if (add) {
                WhileModal({[](QWidget* dialog) {
                    Find<QLineEdit>(dialog, CAccessPointAddDlg::IDC_NUMBER)->setText(QStringLiteral("0322223333"));
                    wintest::Click(dialog, IDOK);
                }});
                wintest::Click(sheet, CAtisCommPage::IDC_ADD);
            }
            wintest::Click(sheet, IDOK);
        }});
        Button(CAtisInfoDlg::IDC_SETTINGS)->click();
    };
    Open();
    std::filesystem::last_write_time(m_folder / "ap.lst", written - std::chrono::hours(1));
    settle(false);
    EXPECT_EQ(std::filesystem::last_write_time(m_folder / "ap.lst"), written - std::chrono::hours(1));
    EXPECT_TRUE(m_boxes.empty());
    m_pDialog->DestroyWindow();
    m_pDialog.reset();

    m_settings.m_strAccessPointList = (m_folder / "missing/ap.lst").c_str();
    Open();
    settle(true);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"アクセスポイントの一覧を保存できませんでした。"});
    m_pDialog->DestroyWindow();
}

// A stored-data file of one congestion record on the sample's link 101,
// written from the layout: the update time, then per list its count and
// records (car parks, congestion, regulations, notices).
std::string StoredFile(const std::string& updateTime)
{
    ByteWriter w;
    w.u8(static_cast<std::uint8_t>(updateTime.size())).text(updateTime);
    w.u32(0);  // car parks
    w.u32(1).u32(0).u32(0x01).i32(533946).u32(0x00FC03CA).i32(0);
    for (std::uint16_t value : {2026, 12, 12, 18, 30, 0})
        w.u16(value);
    w.u32(101).u32(0x01).u32(0).u32(0).u32(255).u32(0);
    w.u32(0).u32(0);  // regulations, notices
    return {w.bytes().begin(), w.bytes().end()};
}

TEST_F(AtisUpdate, TheNextStartShowsTheStoredDataAndADamagedFileIsTold)
{
    const std::string time = platform::text::Utf8ToCp932("2026年12月12日 18時30分 更新");
    struct Case { const char* why; std::string bytes; BOOL dataLoad; int lines; const char* status; };
    const std::string good = StoredFile(time);
    const Case cases[] = {
        {"stored", good, TRUE, 1, ""},
        {"not asked for", good, FALSE, 0, "ＡＴＩＳ交通情報を表示します。"},
        {"cut short", good.substr(0, good.size() - 9), TRUE, 0, "保存データを読み込めませんでした。"},
        {"empty", "", TRUE, 0, "ＡＴＩＳ交通情報を表示します。"},
    };
    for (const Case& c : cases) {
        std::ofstream(m_folder / "Atis.cmp", std::ios::binary | std::ios::trunc) << c.bytes;
        m_settings.m_bDataLoad = c.dataLoad;
        const int layers = m_document.m_overlays.GetCount();
        Open();
        EXPECT_EQ(Status(), Utf(c.status)) << c.why;
        CAtisOverlay* overlay = m_pDialog->GetOverlay();
        EXPECT_EQ(overlay ? Figures(overlay->GetJamList().GetLayer()) : 0, c.lines) << c.why;
        if (c.lines)
            EXPECT_EQ(UpdateTime(), Utf("2026年12月12日 18時30分 更新"));
        else
            EXPECT_EQ(m_document.m_overlays.GetCount(), layers) << c.why << ": nothing else changes";
        EXPECT_TRUE(m_window->isEnabled()) << c.why;
        m_pDialog.reset();
    }
}

TEST_F(AtisUpdate, TheReplayCommandDecodesTheBlocksOfTheTemporaryFolder)
{
    const char* previous = std::getenv("TMPDIR");
    const std::string saved = previous ? previous : "";
    ::setenv("TMPDIR", m_folder.Path().c_str(), 1);
    std::ofstream(m_folder / "koutuu.bin", std::ios::binary) << SampleBlock("koutuu.bin");
    std::ofstream(m_folder / "jyuutai.bin", std::ios::binary) << SampleBlock("jyuutai.bin");
    Open();
    m_pDialog->SendMessage(WM_COMMAND, ID_ATIS_REPLAY, 0);
    EXPECT_EQ(Status(), Utf("終了しました"));
    ASSERT_NE(m_pDialog->GetOverlay(), nullptr);
    EXPECT_EQ(Figures(m_pDialog->GetOverlay()->GetJamList().GetLayer()), 10);
    // A damaged block adds nothing and says so.
    std::ofstream(m_folder / "jyuutai.bin", std::ios::binary) << SampleBlock("jyuutai.bin").substr(0, 50);
    m_pDialog->SendMessage(WM_COMMAND, ID_ATIS_REPLAY, 0);
    EXPECT_EQ(Status(), Utf("取得したデータが不正です。"));
    if (previous)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    m_pDialog->DestroyWindow();
}

} // namespace

// A link database damaged in what the look-ups need is told when it opens,
// instead of failing in the middle of drawing with the dialog half-way.
TEST_F(AtisUpdate, ALinkDatabaseWithoutWhatTheLookUpsNeedCannotBeOpened)
{
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"no link index", "DROP INDEX \"ATISINFO/MeshLink\";"},
        {"no shape index", "DROP INDEX \"ATISDATA/ID\";"},
        {"no shape identifier field", "CREATE TABLE T AS SELECT MeshCode, LinkNo, RoadClass FROM ATISINFO;"
                                      "DROP TABLE ATISINFO; ALTER TABLE T RENAME TO ATISINFO;"
                                      "CREATE UNIQUE INDEX \"ATISINFO/MeshLink\" ON ATISINFO (MeshCode, LinkNo, RoadClass);"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(m_folder / "Atis.mdb");
        std::filesystem::copy_file(KIV_SOURCE_DIR "/data/sample/DATA/Atis.mdb", m_folder / "Atis.mdb");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(std::string(m_folder / "Atis.mdb").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
        sqlite3_close(db);

        Update();
        EXPECT_EQ(Status(), Utf("データベースのオープンに失敗しました。")) << c.name;
        EXPECT_TRUE(m_boxes.empty()) << c.name << ": " << m_boxes.front();
        EXPECT_TRUE(Button(IDCANCEL)->isEnabled()) << c.name;
        EXPECT_TRUE(Button(CAtisInfoDlg::IDC_UPDATE)->isEnabled()) << c.name;
        Close();
        m_pDialog.reset();
        m_recorder.Clear();
    }
}
