// The handheld export in the program on the sample atlas: a band over
// central Tokyo sent at 1:30,000 reaches the folder that stands for the
// handheld as small indexed PNG pieces, each the control's own picture of
// its place, with their indexes; closing the dialog or ending the program
// mid-send stops it with each picture on the handheld beside its index. A
// send leaves the temporary folder as it found it, whatever another user
// planted there. The band marked for the export goes with its window.

#include "sampleprogramtest.h"
#include "smallarea.h"

#include "app/handingover.h"
#include "app/mapseen.h"
#include "app/menuuser.h"
#include "app/programprocess.h"
#include "app/refusedend.h"

#include "app/export/cutoutdlg.h"
#include "app/export/zaurussenddlg.h"
#include "app/points/pointregisterdlg.h"
#include "app/shell/doccutouthost.h"
#include "app/shell/doczaurushost.h"
#include "app/shell/resourceids.h"
#include "foundation/arcmsec.h"
#include "foundation/kivlayer.h"
#include "foundation/kivlayerblock.h"
#include "foundation/projection.h"
#include "platform/files/drives.h"
#include "platform/gdi/dc.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"
#include "platform/win/commandids.h"
#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"
#include "support/boxwatch.h"
#include "support/bytewriter.h"
#include "support/dialogdriver.h"
#include "support/filenode.h"
#include "support/imagecheck.h"
#include "support/photofixtures.h"
#include "support/sampleatlas.h"
#include "support/scopedenvironment.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace programtest;

// ツール > ｻﾞｳﾙｽへ切り出し図面を送信, and 指定した領域の図面ﾃﾞｰﾀを切出す.
constexpr UINT kSendToHandheld = 32850;
constexpr UINT kCutOut = 32812;

class HandheldProgramTest : public SampleProgramTest {
protected:
    HandheldProgramTest() = default;
    explicit HandheldProgramTest(std::unique_ptr<SampleProgramMachine> machine)
        : SampleProgramTest(std::move(machine))
    {
    }

    void SetUp() override
    {
        std::string error;
        const std::string reg = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\PcLink]\r\n\"Folder\"=\"" +
                                m_device.Path().string() + "\"\r\n";
        ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, reg, error), ERROR_SUCCESS) << error;
        ASSERT_TRUE(Start(m_run));
    }
    void TearDown() override
    {
        // What the program asks as it closes is agreed to, and the
        // document's changes are given up.
        m_recorder.Answer(IDOK);
        if (m_run.m_app.m_pMainWnd)
            m_doc->SetModifiedFlag(FALSE);
        m_run.Close();
        platform::files::testing::SetFreeSpace(std::nullopt);
    }

    CZaurusSendDlg* Dialog() const { return m_doc->m_pZaurusHost->GetDialog(); }

    // A band over central Tokyo at the scale, the dialog open on it.
    void OpenOnCentralTokyo(LONG scale = 30000, int halfHeight = 100)
    {
        OpenOn(CLatLong(35.68, 139.76), scale, halfHeight);
    }
    void OpenOn(const CLatLong& place, LONG scale, int halfHeight)
    {
        ASSERT_TRUE(m_doc->MoveMapTo(place, lmNoChange, scale));
        ASSERT_EQ(Map().GetLayerScale(), scale);
        // Room for a band wider than one piece, where the pointer can go (a
        // window placed as the last run left it may lie partly off the screen).
        m_frame->GetWidget()->move(0, 0);
        m_frame->GetWidget()->resize(1400, 900);
        QCoreApplication::processEvents();
        Map().UpdateWindow();
        // Wider than one piece: a whole piece and a half one across.
        const QPoint from(10, Widget()->height() / 2 - halfHeight);
        const QPoint to(Widget()->width() - 10, Widget()->height() / 2 + halfHeight);
        ASSERT_GT(to.x() - from.x(), 660);
        m_frame->SendMessage(WM_COMMAND, 32791);
        Drag(from, to);
        m_frame->SendMessage(WM_COMMAND, 32850);
        ASSERT_NE(Dialog(), nullptr);
    }
    // Index of the 1:30,000 entry, the only one ticked.
    int TickedEntry() const
    {
        const auto* list = wintest::Find<QListWidget>(Dialog()->GetWidget(), CZaurusSendDlg::IDC_AREAS);
        int ticked = -1;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) {
                EXPECT_EQ(ticked, -1) << "one entry ticked";
                ticked = i;
            }
        return ticked;
    }
    void Send()
    {
        wintest::WhileModal({[](QWidget* confirm) { wintest::Click(confirm, IDOK); }});
        wintest::Click(Dialog()->GetWidget(), CZaurusSendDlg::IDC_SEND);
    }
    void PumpUntilSent()
    {
        for (int i = 0; i < 20000 && Dialog() && Dialog()->IsSending(); ++i)
            QCoreApplication::processEvents();
        for (int i = 0; i < 100; ++i)
            QCoreApplication::processEvents();
    }

    // The sending window ("送信中・・・") on the screen, or null.
    static QWidget* SendingWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QStringLiteral("送信中・・・"))
                return window;
        return nullptr;
    }
    // Whether the handheld holds any piece.
    bool DeviceHoldsPieces() const
    {
        std::error_code error;
        for (const fs::directory_entry& file : fs::directory_iterator(m_device.Path() / "F0", error))
            if (file.path().filename().string().starts_with("zmap"))
                return true;
        return false;
    }
    // What the send left in the temporary folder: nothing of its own, once
    // it has ended.
    std::vector<std::string> TempLeftovers() const { return m_temp.Names(); }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
    TempFolder m_device;
    // The person's own files, outside the temporary folder.
    TempFolder m_home;
    // The temporary folder the program sees: the test's own, so that what
    // a test plants there and what a send leaves are its alone.
    TempFolder m_temp;
    ScopedEnvironment m_tempDir{"TMPDIR", m_temp.Path().string()};
};

// A band over a city at 1:30,000, in either block of the layer.
struct CityBand {
    const char* name;
    SamplePlace centre;
};

class HandheldSendTest : public HandheldProgramTest, public ::testing::WithParamInterface<CityBand> {};

TEST_P(HandheldSendTest, PiecesOfTheBandReachTheHandheldAsTheControlDrawsThem)
{
    OpenOn(CLatLong(GetParam().centre.latitude, GetParam().centre.longitude), 30000, 100);
    const int entry = TickedEntry();
    ASSERT_GE(entry, 0);
    // A copy: the list is made anew when the map moved during the send.
    const CZaurusSendDlg::AreaEntry area = Dialog()->GetEntries()[entry];
    ASSERT_EQ(std::lround(area.pLayer->m_dScale), 30000);
    ASSERT_GE(area.pieces.size(), 2u);
    Send();
    PumpUntilSent();
    EXPECT_EQ(m_boxes, std::vector<std::string>{});

    const fs::path drive = m_device.Path() / "F0";
    for (size_t n = 0; n < area.pieces.size(); ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "zmap%04zu", n);
        SCOPED_TRACE(name);
        const fs::path png = drive / (std::string(name) + ".PNG");
        ASSERT_TRUE(fs::exists(png));
        EXPECT_TRUE(fs::exists(drive / (std::string(name) + ".TXT")));
        EXPECT_LT(fs::file_size(png), 204800u);
        QImage sent(QString::fromStdString(png.string()));
        EXPECT_EQ(sent.format(), QImage::Format_Indexed8);
        const CRect& piece = area.pieces[n];
        ASSERT_EQ(sent.size(), QSize(piece.Width(), piece.Height()));

        // The control's own picture of the piece's place.
        const double x = (piece.left + piece.right) / 2.0 / area.dPixelsPerMetre;
        const double y = -(piece.top + piece.bottom) / 2.0 / area.dPixelsPerMetre;
        LONG latitude = 0;
        LONG longitude = 0;
        LatLongToMsec(area.pBlock->m_pProjection->PlaneToLatLong(CDblPoint(x, y)), &latitude, &longitude);
        QImage own(piece.Width(), piece.Height(), QImage::Format_RGB32);
        {
            CDC dc(&own);
            Map().GetMapImageWithLatLong(static_cast<LONG>(dc.GetSafeHdc()), 0, 0, piece.Width(), piece.Height(),
                                         latitude, longitude, 30000);
        }
        const QImage sentColours = sent.convertToFormat(QImage::Format_RGB32);
        // The caption stands in the bottom right corner of the sent piece.
        int differing = 0;
        for (int row = 0; row < piece.Height() - 40; ++row)
            for (int column = 0; column < piece.Width(); ++column)
                differing += sentColours.pixel(column, row) != own.pixel(column, row);
        EXPECT_EQ(differing, 0);
    }
    // Nothing is left in the temporary folder, the window still open.
    EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(CityMaps, HandheldSendTest,
                         ::testing::Values(CityBand{"CentralTokyo", kTokyoStation},
                                           CityBand{"CentralYokohama", kYokohamaStation}),
                         [](const ::testing::TestParamInfo<CityBand>& info) { return std::string(info.param.name); });

// Each scale is one line of the list: its name, then its size and the
// size's unit each in a column of its own, the same for every line; a scale
// with nothing of the band to send is grey.
TEST_F(HandheldProgramTest, TheAreaListShowsEachScaleInColumnsAndGreysWhatCannotBeSent)
{
    // Utsunomiya: on the Kanto map, beyond Tokyo Bay's and the city maps.
    OpenOn(CLatLong(36.56, 139.88), 600000, 100);
    auto* list = wintest::Find<QListWidget>(Dialog()->GetWidget(), CZaurusSendDlg::IDC_AREAS);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);
    list->clearSelection();
    const QImage shown = list->viewport()->grab().toImage();
    // Where each run of ink of a line starts, right of the check box: the
    // name, "約", the figure and the unit; and the darkest ink.
    const auto runsOf = [&](const QRect& line, int& darkest) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = line;
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const int left = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).right() + 2;
        std::vector<int> starts;
        int lastInk = -100;
        darkest = 255;
        for (int x = left; x < line.right(); ++x)
            for (int y = line.top(); y <= line.bottom(); ++y)
                if (const int grey = qGray(shown.pixel(x, y)); grey < 200) {
                    darkest = std::min(darkest, grey);
                    if (x - lastInk > 4)
                        starts.push_back(x);
                    lastInk = x;
                }
        return starts;
    };
    std::vector<int> columns;
    for (int i = 0; i < list->count(); ++i) {
        SCOPED_TRACE(i);
        const QRect line = list->visualItemRect(list->item(i));
        EXPECT_LT(line.height(), 2 * list->fontMetrics().height()) << "one line of text";
        const bool sendable = std::lround(Dialog()->GetEntries()[i].pLayer->m_dScale) >= 600000;
        EXPECT_EQ((list->item(i)->flags() & Qt::ItemIsEnabled) != 0, sendable);
        int darkest = 255;
        const std::vector<int> starts = runsOf(line, darkest);
        ASSERT_GE(starts.size(), 4u);
        // From the end: a name's glyphs may stand apart.
        const std::vector<int> fromEnd(starts.rbegin(), starts.rbegin() + 3);
        if (columns.empty())
            columns = fromEnd;
        EXPECT_NEAR(fromEnd[2], columns[2], 1) << "the size's column";
        EXPECT_NEAR(fromEnd[0], columns[0], 1) << "the unit's column";
        if (sendable)
            EXPECT_LT(darkest, 80) << "black";
        else
            EXPECT_NEAR(darkest, 0x80, 8) << "grey";
    }
}

TEST_F(HandheldProgramTest, MoreThan99PiecesOfOneScaleAreRefusedBeforeAnythingIsWritten)
{
    // Japan's window at the bay's 1:150,000 is far more than 99 pieces.
    OpenOnCentralTokyo(3000000, 360);
    auto* list = wintest::Find<QListWidget>(Dialog()->GetWidget(), CZaurusSendDlg::IDC_AREAS);
    int bay = -1;
    for (int i = 0; i < list->count(); ++i)
        if (std::lround(Dialog()->GetEntries()[i].pLayer->m_dScale) == 150000)
            bay = i;
    ASSERT_GE(bay, 0);
    ASSERT_GE(Dialog()->GetEntries()[bay].pieces.size(), 100u);
    list->item(bay)->setCheckState(Qt::Checked);
    wintest::Click(Dialog()->GetWidget(), CZaurusSendDlg::IDC_SEND);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"送信する地図データが多すぎます。\n領域を狭くするか、縮尺を減らしてから、やり直してください。"});
    EXPECT_FALSE(Dialog()->IsSending());
    EXPECT_FALSE(fs::exists(m_device.Path() / "F0"));
    EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
}

// The program started with a handheld link set up, which keeps the
// export's row in the ツール menu, and with the cut-outs' index, which the
// cut-out's window writes as it closes.
class HandheldRowTest : public HandheldProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WritePrivateProfileString("environ", "zaurusconnect", "4206593", "C:\\KIV\\Kiv.ini"));
        ASSERT_TRUE(WritePrivateProfileString("environ", "cutfile", "C:\\KIV\\cut.lst", "C:\\KIV\\Kiv.ini"));
        HandheldProgramTest::SetUp();
    }
};

// ツール > ｻﾞｳﾙｽへ切り出し図面を送信, 領域指定 and a band dragged on the map:
// the band goes with the window however it closes, the map shown as it was
// before the band, and as a fresh paint shows it after a scroll.
TEST_F(HandheldRowTest, TheBandGoesWithTheWindowHoweverItCloses)
{
    struct Case {
        const char* what;
        std::function<void(QWidget*)> close;
    };
    const Case cases[] = {
        {"終 了", [](QWidget* window) { wintest::Click(window, IDCANCEL); }},
        {"Escape", [](QWidget* window) { wintest::SendKey(window, Qt::Key_Escape); }},
        {"its close box", [](QWidget* window) { window->close(); }},
    };
    ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.68, 139.76), lmNoChange, 30000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage before = RepaintedMap(Map());
        ASSERT_TRUE(ChooseMenuRow(m_frame, kSendToHandheld));
        ASSERT_NE(Dialog(), nullptr);
        wintest::Click(Dialog()->GetWidget(), CZaurusSendDlg::IDC_AREA);
        Drag(QPoint(60, 50), QPoint(300, 220));
        ASSERT_FALSE(Dialog()->GetEntries().empty()) << "the band was not taken";
        ASSERT_NE(DifferingPixels(SeenMap(Map()), before), 0) << "no band is drawn";

        c.close(Dialog()->GetWidget());
        ASSERT_EQ(Dialog(), nullptr);
        const QImage closed = SeenMap(Map());
        EXPECT_EQ(DifferingPixels(closed, before), 0) << SavedAs(closed, "handheld-closed");
        EXPECT_EQ(DifferingPixels(RepaintedMap(Map()), before), 0) << "a fresh paint draws the band";
        const POINT middle{Widget()->width() / 2, Widget()->height() / 2};
        const POINT ground = GroundAt(middle);
        Key(Qt::Key_Right);
        ASSERT_NE(GroundAt(middle).y, ground.y) << "the arrow did not scroll the map";
        const QImage scrolled = SeenMap(Map());
        EXPECT_EQ(DifferingPixels(scrolled, RepaintedMap(Map())), 0) << SavedAs(scrolled, "handheld-scrolled");
        Key(Qt::Key_Left);
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// The cut-out's window, open beside the export's, shares the band: once
// the export's window has closed and taken the band with it, the cut-out's
// 詳細 and 切り出し wait for a band again.
TEST_F(HandheldRowTest, TheCutOutsWindowFollowsTheBandTheExportsWindowTakesAway)
{
    ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.455, 139.635), lmMostNarrow, 0));
    ASSERT_TRUE(ChooseMenuRow(m_frame, kCutOut));
    CCutOutDialog* cutOut = m_doc->m_pCutOutHost->GetDialog();
    ASSERT_NE(cutOut, nullptr);
    const auto enabled = [cutOut](int id) { return wintest::Find<QPushButton>(cutOut->GetWidget(), id)->isEnabled(); };
    ASSERT_TRUE(ChooseMenuRow(m_frame, kSendToHandheld));
    ASSERT_NE(Dialog(), nullptr);
    wintest::Click(Dialog()->GetWidget(), CZaurusSendDlg::IDC_AREA);
    const QPoint centre(Widget()->width() / 2, Widget()->height() / 2);
    Drag(centre - QPoint(120, 90), centre + QPoint(120, 90));
    ASSERT_TRUE(enabled(IDOK) && enabled(CCutOutDialog::IDC_CUT));

    wintest::Click(Dialog()->GetWidget(), IDCANCEL);
    ASSERT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(enabled(IDOK));
    EXPECT_FALSE(enabled(CCutOutDialog::IDC_CUT));
    wintest::Click(cutOut->GetWidget(), IDCANCEL);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// The handheld's map files: the extensions of each base name.
std::map<std::string, std::set<std::string>> FilesOn(const fs::path& drive)
{
    std::map<std::string, std::set<std::string>> files;
    std::error_code error;
    for (const fs::directory_entry& file : fs::directory_iterator(drive, error))
        if (file.path().filename().string().starts_with("zmap"))
            files[file.path().stem().string()].insert(file.path().extension().string());
    return files;
}

// Runs the event loop a round at a time until the handheld holds a picture
// without its index (the index follows within a few rounds).
bool PumpUntilHalfPairOn(const fs::path& drive)
{
    const auto halfPair = [&] {
        for (const auto& [name, extensions] : FilesOn(drive))
            if (extensions.size() == 1)
                return true;
        return false;
    };
    const QDeadlineTimer deadline(wintest::kWaitBoundMs);
    while (!halfPair() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    return halfPair();
}

const char* const kStoppedNotice = "通信を中断しました。\n"
                                   "ザウルス側のＰＣリンクが実行中の場合は中断してください。";

// After a send was broken off: each picture on the handheld beside its
// index (and some there when the break came after the first picture), no
// half-written file there, no piece left behind, the person told once.
void ExpectBrokenOffWithWholePairs(const fs::path& device, const fs::path& temp,
                                   const std::vector<std::string>& boxes, bool bPiecesSent)
{
    const fs::path drive = device / "F0";
    const auto files = FilesOn(drive);
    EXPECT_EQ(files.empty(), !bPiecesSent);
    for (const auto& [name, extensions] : files)
        EXPECT_EQ(extensions, (std::set<std::string>{".PNG", ".TXT"})) << name;
    EXPECT_EQ(boxes, std::vector<std::string>{kStoppedNotice});
    std::error_code error;
    for (const fs::directory_entry& file : fs::directory_iterator(drive, error))
        EXPECT_FALSE(file.path().filename().string().starts_with(".")) << file.path();
    for (const fs::directory_entry& file : fs::directory_iterator(temp, error))
        ADD_FAILURE() << "left in the temporary folder: " << file.path();
}

// A way a person closes the export window, at a moment of the send.
struct CloseDuringSend {
    const char* name;
    bool bAtHalfPair;  // else at once, while the handheld's list is read
    void (*close)(QWidget* dialog);
};

void PrintTo(const CloseDuringSend& way, std::ostream* out) { *out << way.name; }

class HandheldCloseTest : public HandheldProgramTest, public ::testing::WithParamInterface<CloseDuringSend> {};

// Closed during a send, the window stops it as the sending window's ｷｬﾝｾﾙ
// does and goes when it has ended: a picture that has reached the handheld
// keeps its index, and the person is told that the send was broken off.
TEST_P(HandheldCloseTest, ClosingTheDialogDuringASendLeavesEachPictureWithItsIndex)
{
    OpenOnCentralTokyo();
    ASSERT_GE(TickedEntry(), 0);
    Send();
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    ASSERT_TRUE(Dialog()->IsSending());
    const fs::path drive = m_device.Path() / "F0";
    if (GetParam().bAtHalfPair) {
        ASSERT_TRUE(PumpUntilHalfPairOn(drive));
    }
    GetParam().close(Dialog()->GetWidget());
    ASSERT_TRUE(wintest::PumpUntil([&] { return Dialog() == nullptr; }));
    ExpectBrokenOffWithWholePairs(m_device.Path(), m_temp.Path(), m_boxes, GetParam().bAtHalfPair);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HandheldCloseTest,
    ::testing::Values(
        CloseDuringSend{"QuitButton", true,
                        [](QWidget* dialog) { wintest::Click(dialog, IDCANCEL); }},
        CloseDuringSend{"Escape", true, [](QWidget* dialog) { wintest::SendKey(dialog, Qt::Key_Escape); }},
        CloseDuringSend{"CloseBox", true, [](QWidget* dialog) { dialog->close(); }},
        CloseDuringSend{"QuitButtonAtTheStart", false,
                        [](QWidget* dialog) { wintest::Click(dialog, IDCANCEL); }}),
    [](const ::testing::TestParamInfo<CloseDuringSend>& info) { return std::string(info.param.name); });

// A way a person ends the program.
struct QuitDuringSend {
    const char* name;
    void (*quit)(CMainFrame* frame);
};

void PrintTo(const QuitDuringSend& way, std::ostream* out) { *out << way.name; }

class HandheldQuitTest : public HandheldProgramTest, public ::testing::WithParamInterface<QuitDuringSend> {};

// Ended while a picture stands on the handheld without its index, the
// program stops the send as the export window's close does, and ends once
// the send has ended: the index follows its picture and the person is told
// that the send was broken off.
TEST_P(HandheldQuitTest, EndingTheProgramDuringASendLeavesEachPictureWithItsIndex)
{
    OpenOnCentralTokyo();
    ASSERT_GE(TickedEntry(), 0);
    Send();
    ASSERT_TRUE(Dialog()->IsSending());
    ASSERT_TRUE(PumpUntilHalfPairOn(m_device.Path() / "F0"));
    GetParam().quit(m_frame);
    ASSERT_TRUE(wintest::PumpUntil([&] { return m_run.m_app.m_pMainWnd == nullptr; }));
    ExpectBrokenOffWithWholePairs(m_device.Path(), m_temp.Path(), m_boxes, true);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HandheldQuitTest,
    ::testing::Values(
        QuitDuringSend{"MenuRow", [](CMainFrame* frame) { ASSERT_TRUE(ChooseMenuRow(frame, ID_APP_EXIT)); }},
        QuitDuringSend{"FrameCloseBox", [](CMainFrame* frame) { frame->GetWidget()->close(); }}),
    [](const ::testing::TestParamInfo<QuitDuringSend>& info) { return std::string(info.param.name); });

// What the program asks before it ends, and the person's answer.
struct AnswerDuringSend {
    const char* name;
    bool bWizard;  // the map-server wizard's question, else the document's
    int nAnswer;
    bool bEnds;
};

void PrintTo(const AnswerDuringSend& way, std::ostream* out) { *out << way.name; }

class HandheldEndQuestionTest : public HandheldProgramTest,
                                public ::testing::WithParamInterface<AnswerDuringSend> {};

// What the program asks before it ends comes while the send goes on, and
// once. Refused, the program stays (with its wizard) and the send goes on
// to its end, every picture with its index; agreed to, the send is then
// stopped as the export window's close stops it and the program ends after
// it without asking again.
TEST_P(HandheldEndQuestionTest, TheSendGoesOnUntilTheEndIsAgreedTo)
{
    if (GetParam().bWizard) {
        PressKey(m_frame, Qt::Key_W, Qt::ControlModifier);
        ASSERT_TRUE(m_frame->m_wizard.IsRunning());
    } else {
        // Changes of the document's own: it asks, and asks again on every
        // close it is put to.
        m_doc->SetModifiedFlag();
    }
    OpenOnCentralTokyo();
    const int entry = TickedEntry();
    ASSERT_GE(entry, 0);
    const size_t pieces = Dialog()->GetEntries()[entry].pieces.size();
    Send();
    const fs::path drive = m_device.Path() / "F0";
    ASSERT_TRUE(PumpUntilHalfPairOn(drive));
    const std::string question =
        GetParam().bWizard ? "マップサーバウィザードを終了してよろしいですか？" : DocumentQuestion(*m_doc);
    m_recorder.Answer(GetParam().nAnswer);
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_APP_EXIT));
    if (GetParam().bEnds) {
        ASSERT_TRUE(wintest::PumpUntil([&] { return m_run.m_app.m_pMainWnd == nullptr; }));
        EXPECT_EQ(m_boxes, (std::vector<std::string>{question, kStoppedNotice}));
        ExpectBrokenOffWithWholePairs(m_device.Path(), m_temp.Path(), {kStoppedNotice}, true);
        return;
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{question});
    ASSERT_EQ(m_run.m_app.m_pMainWnd, m_frame);
    EXPECT_EQ(m_frame->m_wizard.IsRunning(), GetParam().bWizard);
    ASSERT_TRUE(Dialog() && Dialog()->IsSending());
    ASSERT_TRUE(wintest::PumpUntil([&] { return !Dialog() || !Dialog()->IsSending(); }));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(m_boxes, std::vector<std::string>{question});
    EXPECT_EQ(FilesOn(drive).size(), pieces);
    for (const auto& [name, extensions] : FilesOn(drive))
        EXPECT_EQ(extensions, (std::set<std::string>{".PNG", ".TXT"})) << name;
    EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Answers, HandheldEndQuestionTest,
                         ::testing::Values(AnswerDuringSend{"WizardNo", true, IDNO, false},
                                           AnswerDuringSend{"DocumentCancel", false, IDCANCEL, false},
                                           AnswerDuringSend{"DocumentNo", false, IDNO, true}),
                         [](const ::testing::TestParamInfo<AnswerDuringSend>& info) {
                             return std::string(info.param.name);
                         });

// The end agreed to during a send while the point list holds a point of
// its own, given up at the end's question; the send is still winding down.
class HandheldWindDownTest : public HandheldProgramTest {
public:
    // 追加 in the list, the point's title left as proposed.
    void AddPoint() const
    {
        DoubleClickTheMap();
        wintest::Click(PointList().GetWidget(), CPointRegisterDialog::IDC_ADD);
        if (CEdit* edit = PointList().GetList().GetEditControl())
            wintest::SendKey(edit->GetWidget(), Qt::Key_Escape);
    }
    bool ChooseRow(UINT nID) const { return ChooseMenuRow(m_frame, nID); }
    bool FigureListOpen() const { return m_frame->m_pFigListDlg->GetSafeHwnd() != 0; }

protected:
    CPointRegisterDialog& PointList() const { return *m_frame->m_pPointRegisterDlg; }
    int Rows() const { return PointList().GetList().GetItemCount(); }
    // Where the map is double-clicked for a point: away from the band.
    void DoubleClickTheMap() const
    {
        const QPoint at(Widget()->width() / 2, Widget()->height() / 4);
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
        Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
    }
    void EndDuringTheSend()
    {
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_POINTS_NEW));
        AddPoint();
        ASSERT_EQ(Rows(), 1);
        OpenOnCentralTokyo();
        ASSERT_GE(TickedEntry(), 0);
        Send();
        ASSERT_TRUE(PumpUntilHalfPairOn(m_device.Path() / "F0"));
        m_recorder.AnswerInTurn({IDNO});
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_APP_EXIT));
        ASSERT_EQ(m_boxes, std::vector<std::string>{kListQuestion});
        ASSERT_TRUE(Dialog() && m_run.m_app.m_pMainWnd == m_frame) << "the send has not wound down yet";
    }

    static constexpr const char* kListQuestion = "ﾌｧｲﾙ:default.rdcには変更があります保存しますか";
};

// What a person tries while the send winds down.
struct WindDownChange {
    const char* name;
    void (*act)(HandheldWindDownTest& test);
};

void PrintTo(const WindDownChange& change, std::ostream* out) { *out << change.name; }

class HandheldWindDownChangeTest : public HandheldWindDownTest,
                                  public ::testing::WithParamInterface<WindDownChange> {};

// The end was agreed to for what the program held then, and comes back
// without asking again: while the send winds down the program's windows
// take nothing (they show greyed), so nothing is lost unasked.
TEST_P(HandheldWindDownChangeTest, NothingIsTakenWhileTheSendWindsDown)
{
    ASSERT_NO_FATAL_FAILURE(EndDuringTheSend());
    GetParam().act(*this);
    EXPECT_EQ(Rows(), 1);
    EXPECT_FALSE(PointList().GetWidget()->isEnabled());
    EXPECT_FALSE(m_frame->GetWidget()->isEnabled());
    EXPECT_EQ(m_boxes, std::vector<std::string>{kListQuestion});
    ASSERT_TRUE(wintest::PumpUntil([&] { return m_run.m_app.m_pMainWnd == nullptr; }));
    EXPECT_EQ(m_boxes, (std::vector<std::string>{kListQuestion, kStoppedNotice}));
    ExpectBrokenOffWithWholePairs(m_device.Path(), m_temp.Path(), {kStoppedNotice}, true);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HandheldWindDownChangeTest,
    ::testing::Values(WindDownChange{"AddAPoint", [](HandheldWindDownTest& test) { test.AddPoint(); }},
                      WindDownChange{"NewFigureListFromTheMenu",
                                     [](HandheldWindDownTest& test) {
                                         EXPECT_FALSE(test.ChooseRow(ID_FIGURES_NEW));
                                         EXPECT_FALSE(test.FigureListOpen());
                                     }}),
    [](const ::testing::TestParamInfo<WindDownChange>& info) { return std::string(info.param.name); });

// The list's close box still closes it while the send winds down (a window
// that takes no input still takes the window manager's close), and its
// question comes as ever, over the sending window the person watches. The
// send ends while the question waits for its answer, and its windows go:
// the question stays, and the program ends only once it has been answered.
TEST_F(HandheldWindDownTest, TheListsQuestionOpenWhenTheSendEndsHoldsTheEndUntilItIsAnswered)
{
    ASSERT_NO_FATAL_FAILURE(EndDuringTheSend());
    ASSERT_EQ(QApplication::activeWindow(), SendingWindow());
    // The real boxes from now on, as the person meets them.
    SetMessageBoxAnswerer(nullptr);
    std::vector<std::string> shown;
    bool bSendEnded = false;
    bool bQuestionStayed = false;
    const wintest::BoxWatch watch([&](QMessageBox* box) {
        shown.push_back(box->text().toStdString());
        if (shown.back() == kStoppedNotice) {
            box->button(QMessageBox::Ok)->click();
            return;
        }
        const QPointer<QMessageBox> question(box);
        bSendEnded = wintest::PumpUntil([&] { return Dialog() == nullptr; });
        // What the send's end posted (the deletion of its windows, the
        // program's close) is delivered.
        QCoreApplication::sendPostedEvents();
        bQuestionStayed = m_run.m_app.m_pMainWnd == m_frame && question && question->isVisible();
        if (question)
            question->button(QMessageBox::No)->click();
    });
    PointList().GetWidget()->close();
    EXPECT_EQ(shown, (std::vector<std::string>{kListQuestion, kStoppedNotice}));
    EXPECT_TRUE(bSendEnded);
    EXPECT_TRUE(bQuestionStayed) << "the question or the program went under it";
    EXPECT_TRUE(wintest::PumpUntil([&] { return m_run.m_app.m_pMainWnd == nullptr; }));
}

// While the send winds down (the end held, here, by the list's question
// asked at its close box), a photo or a point file handed over is refused
// and the program lets another start: a second start with a script opens
// it in its own program. Nothing opens in the program that ends, where
// what the person did with it would go with the end unasked.
TEST_F(HandheldWindDownTest, WhatIsHandedOverWhileTheSendWindsDownOpensInAProgramOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(EndDuringTheSend());
    m_home.Write("harbour.jpg", photofixtures::ExifJpeg(64, 48, photofixtures::ExifFields{}));
    ByteWriter points;  // a point file without genres or points
    points.i32(-1).i32(1).i32(0).i32(0);
    m_home.Write("mine.rdc", std::string(points.bytes().begin(), points.bytes().end()));
    m_home.Write("tour.mps", "zazodoraz script;\r\n");
    const unsigned long long firstSocket = ServedSocket();
    ASSERT_NE(firstSocket, 0u);
    SetMessageBoxAnswerer(nullptr);
    struct WhileWindingDown {
        bool asked = false;
        std::vector<std::optional<LRESULT>> handed;
        std::optional<LRESULT> anotherMayStart;
        bool secondWindow = false;
        bool photoOpened = false;
    } seen;
    const wintest::BoxWatch watch([&](QMessageBox* box) {
        if (box->text().toStdString() == kStoppedNotice) {
            box->button(QMessageBox::Ok)->click();
            return;
        }
        if (std::exchange(seen.asked, true))
            return;
        for (const char* name : {"harbour.jpg", "mine.rdc"})
            seen.handed.push_back(HandOver(m_home / name));
        seen.anotherMayStart = AskWhetherAnotherMayStart();
        {
            ProgramProcess second({QString::fromStdString(m_home / "tour.mps")});
            seen.secondWindow =
                wintest::PumpUntil([&] { return second.Ended() || !SocketOtherThan(firstSocket).empty(); }) &&
                !second.Ended();
        }
        seen.photoOpened = m_frame->m_dlgExifInfo.GetSafeHwnd() != 0;
        box->button(QMessageBox::No)->click();
    });
    PointList().GetWidget()->close();
    ASSERT_TRUE(seen.asked);
    EXPECT_EQ(seen.handed, (std::vector<std::optional<LRESULT>>{FALSE, FALSE}));
    EXPECT_NE(seen.anotherMayStart.value_or(0), 0);
    EXPECT_TRUE(seen.secondWindow) << "the second start did not open its own program";
    EXPECT_FALSE(seen.photoOpened);
    ASSERT_TRUE(wintest::PumpUntil([&] { return m_run.m_app.m_pMainWnd == nullptr; }));
    ExpectBrokenOffWithWholePairs(m_device.Path(), m_temp.Path(), {kStoppedNotice}, true);
}

// ｷｬﾝｾﾙ in the sending window once a picture has reached the handheld: its
// index follows, and the handheld keeps each picture with its index.
TEST_F(HandheldProgramTest, ACancelledSendLeavesEachPictureWithItsIndex)
{
    OpenOnCentralTokyo();
    ASSERT_GE(TickedEntry(), 0);
    Send();
    QWidget* sending = SendingWindow();
    ASSERT_NE(sending, nullptr);
    const fs::path drive = m_device.Path() / "F0";
    ASSERT_TRUE(PumpUntilHalfPairOn(drive));
    wintest::Click(sending, IDCANCEL);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !Dialog()->IsSending(); }));
    const auto files = FilesOn(drive);
    EXPECT_FALSE(files.empty());
    for (const auto& [name, extensions] : files)
        EXPECT_EQ(extensions, (std::set<std::string>{".PNG", ".TXT"})) << name;
    EXPECT_EQ(m_boxes, std::vector<std::string>{kStoppedNotice});
    EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
}

// Only the scales ticked count: the map's own scale, of a few pieces, is
// sent while a scale of more than 99 pieces stays unticked beside it.
TEST_F(HandheldProgramTest, AnUntickedScaleOfMoreThan99PiecesLeavesTheTickedOneToBeSent)
{
    OpenOnCentralTokyo(3000000, 360);
    const int ticked = TickedEntry();
    ASSERT_GE(ticked, 0);
    const size_t pieces = Dialog()->GetEntries()[ticked].pieces.size();
    ASSERT_GT(pieces, 0u);
    ASSERT_LT(pieces, 100u);
    const auto& entries = Dialog()->GetEntries();
    ASSERT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.pieces.size() >= 100; }));
    Send();
    ASSERT_TRUE(wintest::PumpUntil([&] { return !Dialog()->IsSending(); }));
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    EXPECT_EQ(FilesOn(m_device.Path() / "F0").size(), pieces);
    EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
}

// The program started with the small area listed beside the sample atlas.
class HandheldAreaTest : public HandheldProgramTest {
protected:
    void SetUp() override
    {
        WriteSmallArea(*m_machine);
        HandheldProgramTest::SetUp();
    }
};

// The list is of the book the map shows: with the window open the map goes
// to the small area, and a band marked there lists that area's one scale.
TEST_F(HandheldAreaTest, TheListFollowsTheMapToAnotherArea)
{
    OpenOnCentralTokyo();
    auto* list = wintest::Find<QListWidget>(Dialog()->GetWidget(), CZaurusSendDlg::IDC_AREAS);
    ASSERT_EQ(list->count(), 4);
    ASSERT_TRUE(ChooseMenuRow(m_frame, 40941));
    ASSERT_EQ(Map().GetAreaCode(), "KIV990");
    ASSERT_NE(Dialog(), nullptr);
    Map().UpdateWindow();
    const QPoint centre(Widget()->width() / 2, Widget()->height() / 2);
    wintest::Click(Dialog()->GetWidget(), CZaurusSendDlg::IDC_AREA);
    Drag(centre - QPoint(100, 100), centre + QPoint(100, 100));
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("房総沖"))) << list->item(0)->text().toStdString();
    EXPECT_TRUE(list->item(0)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
}

// The map goes to the small area during a send: the send goes on with the
// list it began with, and a band marked once it has ended lists the small
// area's scale.
TEST_F(HandheldAreaTest, AnAreaChosenDuringASendIsListedOnceTheSendHasEnded)
{
    OpenOnCentralTokyo();
    auto* list = wintest::Find<QListWidget>(Dialog()->GetWidget(), CZaurusSendDlg::IDC_AREAS);
    ASSERT_EQ(list->count(), 4);
    Send();
    ASSERT_TRUE(Dialog()->IsSending());
    ASSERT_TRUE(ChooseMenuRow(m_frame, 40941));
    ASSERT_EQ(Map().GetAreaCode(), "KIV990");
    EXPECT_EQ(list->count(), 4);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !Dialog()->IsSending(); }));
    Map().UpdateWindow();
    const QPoint centre(Widget()->width() / 2, Widget()->height() / 2);
    wintest::Click(Dialog()->GetWidget(), CZaurusSendDlg::IDC_AREA);
    Drag(centre - QPoint(100, 100), centre + QPoint(100, 100));
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("房総沖"))) << list->item(0)->text().toStdString();
}

// Where the pieces find no room: too little free space on the temporary
// folder's drive, or a temporary folder so deep that the send's own folder
// cannot be named in it.
struct NoRoomCase {
    const char* name;
    bool bDeepFolder;  // else too little free space
};

void PrintTo(const NoRoomCase& room, std::ostream* out) { *out << room.name; }

class HandheldNoRoomTest : public HandheldProgramTest, public ::testing::WithParamInterface<NoRoomCase> {};

TEST_P(HandheldNoRoomTest, StopsTheSendWithItsNotice)
{
    fs::path temp = m_temp.Path();
    std::optional<ScopedEnvironment> deepTemp;
    if (GetParam().bDeepFolder) {
        // A path a few bytes short of the longest one: a name of a dozen
        // bytes more in it is too long.
        std::string deep = temp.string();
        while (deep.size() < PATH_MAX - 6)
            deep += "/" + std::string(std::clamp<size_t>(PATH_MAX - 7 - deep.size(), 1, 200), 'd');
        ASSERT_LT(deep.size(), PATH_MAX - 2u);
        temp = deep;
        ASSERT_TRUE(fs::create_directories(temp));
        deepTemp.emplace("TMPDIR", deep);
    } else {
        // The bound itself is too little: more than 512,000 bytes must be free.
        platform::files::testing::SetFreeSpace(512000);
    }
    OpenOnCentralTokyo();
    ASSERT_GE(TickedEntry(), 0);
    QString title;
    wintest::WhileModal({[&title](QWidget* notice) {
        title = notice->windowTitle();
        wintest::Click(notice, IDOK);
    }});
    wintest::Click(Dialog()->GetWidget(), CZaurusSendDlg::IDC_SEND);
    EXPECT_EQ(title.toStdString(), "送信の中止");
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    EXPECT_FALSE(Dialog()->IsSending());
    EXPECT_FALSE(fs::exists(m_device.Path() / "F0"));
    EXPECT_TRUE(fs::is_empty(temp));
}

INSTANTIATE_TEST_SUITE_P(Rooms, HandheldNoRoomTest,
                         ::testing::Values(NoRoomCase{"TooLittleDiskSpace", false},
                                           NoRoomCase{"TooDeepATemporaryFolder", true}),
                         [](const ::testing::TestParamInfo<NoRoomCase>& info) { return std::string(info.param.name); });

TEST_F(HandheldProgramTest, APieceOverTheHandheldsLimitIsLeftOut)
{
    OpenOnCentralTokyo();
    ASSERT_GE(TickedEntry(), 0);
    // Every piece is over this limit, so none is left to send.
    Dialog()->m_nMaxPngBytes = 1;
    Send();
    PumpUntilSent();
    EXPECT_EQ(m_boxes, std::vector<std::string>{"正しく送信できるデータがありませんでした。\n"
                                                "ザウルス側のＰＣリンクが実行中の場合は中断してください。"});
    EXPECT_FALSE(DeviceHoldsPieces());
    EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
}

// What another user may have put in the shared temporary folder under
// the names the pieces had there: a link to one of the person's files, one
// to a file the person does not have yet, a pipe, a socket.
struct PlantedCase {
    const char* name;
    // At "zmap0000.png", "zmap0000.txt", "zmap0001.png", "zmap0001.txt":
    // "link", "link to nothing", or a kind FileNode makes.
    const char* kinds[4];
};

void PrintTo(const PlantedCase& planted, std::ostream* out) { *out << planted.name; }

class HandheldPlantedTest : public HandheldProgramTest, public ::testing::WithParamInterface<PlantedCase> {};

// The send works in a folder of its own: nothing planted is written,
// followed, waited on or removed, a linked file keeps its bytes, a link to
// nothing makes no file, and every piece reaches the handheld with its
// index.
TEST_P(HandheldPlantedTest, WhatStandsUnderAPiecesNameInTheTemporaryFolderIsLeftAsItIs)
{
    OpenOnCentralTokyo();
    const int entry = TickedEntry();
    ASSERT_GE(entry, 0);
    const CZaurusSendDlg::AreaEntry area = Dialog()->GetEntries()[entry];
    ASSERT_GE(area.pieces.size(), 2u);
    const char* const names[] = {"zmap0000.png", "zmap0000.txt", "zmap0001.png", "zmap0001.txt"};
    std::vector<std::unique_ptr<FileNode>> nodes;
    std::map<std::string, std::string> planted;
    for (size_t i = 0; i < std::size(names); ++i) {
        const std::string kind = GetParam().kinds[i];
        const fs::path at = m_temp.Path() / names[i];
        if (kind == "link" || kind == "link to nothing") {
            if (kind == "link")
                m_home.Write(names[i], "the person's own");
            fs::create_symlink(m_home.Path() / names[i], at);
        } else {
            nodes.push_back(std::make_unique<FileNode>(at, kind));
            ASSERT_TRUE(nodes.back()->Made()) << kind;
        }
        planted[names[i]] = KindAt(at);
    }
    const std::vector<std::string> ownFiles = m_home.Names();
    Send();
    PumpUntilSent();
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    for (const auto& node : nodes)
        EXPECT_FALSE(node->WaitedOn()) << "the export waited on the pipe";

    std::map<std::string, std::string> left;
    for (const std::string& name : m_temp.Names())
        left[name] = KindAt(m_temp.Path() / name);
    EXPECT_EQ(left, planted);
    EXPECT_EQ(m_home.Names(), ownFiles);
    for (const std::string& name : ownFiles)
        EXPECT_TRUE(m_home.Read(name) == "the person's own") << name << " was written over";

    const fs::path drive = m_device.Path() / "F0";
    EXPECT_EQ(FilesOn(drive).size(), area.pieces.size());
    for (size_t n = 0; n < area.pieces.size(); ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "zmap%04zu", n);
        SCOPED_TRACE(name);
        const CRect& piece = area.pieces[n];
        EXPECT_EQ(QImage(QString::fromStdString((drive / (std::string(name) + ".PNG")).string())).size(),
                  QSize(piece.Width(), piece.Height()));
        const std::string index = KindAt(drive / (std::string(name) + ".TXT"));
        EXPECT_TRUE(index.starts_with("file:[ZMAP]\r\n")) << index;
        EXPECT_NE(index.find("\r\nPixMapSize=" + std::to_string(piece.Width()) + "X" +
                             std::to_string(piece.Height()) + "\r\n"),
                  std::string::npos)
            << index;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stands, HandheldPlantedTest,
    ::testing::Values(PlantedCase{"LinksToThePersonsFiles", {"link", "link", "link", "link"}},
                      PlantedCase{"LinksToNothing", {"link to nothing", "link to nothing", "link to nothing",
                                                     "link to nothing"}},
                      PlantedCase{"PipesAndSockets", {"pipe", "socket", "socket", "pipe"}}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

// The map data's folder gone by the time the user sends: what the user is
// told depends on the drive it was on.
struct MissingDataCase {
    const char* driveKind;
    const char* message;
};

class HandheldMissingDataTest : public HandheldProgramTest, public ::testing::WithParamInterface<MissingDataCase> {
protected:
    HandheldMissingDataTest() : HandheldProgramTest(std::make_unique<SampleProgramMachine>(GetParam().driveKind)) {}
};

TEST_P(HandheldMissingDataTest, IsToldAndNothingIsSent)
{
    OpenOnCentralTokyo();
    ASSERT_GE(TickedEntry(), 0);
    const fs::path data = m_machine->CopyOf("BLR");
    const fs::path moved = data.string() + ".away";
    fs::rename(data, moved);
    Send();
    fs::rename(moved, data);
    EXPECT_EQ(m_boxes, std::vector<std::string>{GetParam().message});
    EXPECT_FALSE(Dialog()->IsSending());
    EXPECT_FALSE(fs::exists(m_device.Path() / "F0"));
    EXPECT_EQ(TempLeftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Drives, HandheldMissingDataTest,
    ::testing::Values(
        MissingDataCase{"fixed", "地図データがありません。終了します。\n"
                                 "ザウルス側のＰＣリンクが実行中の場合は中断してください。"},
        MissingDataCase{"cdrom", "ＣＤ－ＲＯＭが装着されていません。終了します。\n"
                                 "ザウルス側のＰＣリンクが実行中の場合は中断してください。"}),
    [](const ::testing::TestParamInfo<MissingDataCase>& info) { return std::string(info.param.driveKind); });

// The export draws each piece by the map control's picture of its place;
// a piece in another block of the layer shown (Yokohama, while the window
// shows central Tokyo at 1:30,000) leaves the window's map as it was.
TEST_F(HandheldProgramTest, APieceInAnotherBlockLeavesTheWindowAsItWas)
{
    ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.68, 139.76), lmNoChange, 30000));
    Map().UpdateWindow();
    const QImage before = Map().GetBackingImage()->copy();
    QImage piece(240, 160, QImage::Format_RGB32);
    {
        CDC dc(&piece);
        LONG latitude = 0;
        LONG longitude = 0;
        LatLongToMsec(CLatLong(35.465833, 139.622778), &latitude, &longitude);
        m_doc->m_pZaurusHost->RenderMap(&dc, piece.width(), piece.height(), latitude, longitude, 30000);
    }
    Map().Invalidate(FALSE);
    Map().UpdateWindow();
    EXPECT_TRUE(Map().GetBackingImage()->copy() == before);
}

} // namespace
