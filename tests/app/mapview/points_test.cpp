// The user's points in the program on the sample atlas with the real map
// control: the registration dialog from the main menu, a point added where
// the map was double-clicked and drawn on the map's pixels, the detail
// dialog's live changes and its OK without a change, the genre dialog, and
// saving and opening files.

#include "registrationprogramtest.h"

#include "support/dialogdriver.h"
#include "support/imagecheck.h"
#include "support/listchoice.h"
#include "support/pointrecordbytes.h"
#include "support/sampleatlas.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"
#include "support/winsupport.h"

#include "app/map/mapcoordadapter.h"
#include "app/menuuser.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/overlaycontainer.h"
#include "app/points/genredlgs.h"
#include "app/points/pointdetaildlg.h"
#include "app/shell/kivapp.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "foundation/arcmsec.h"
#include "platform/gdi/imagelist.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"

#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace programtest;
using platform::text::Cp932ToUtf8;
using platform::text::Utf8ToCp932;

constexpr QRgb kPointerRed = 0xFFFF0000;

class PointsProgramTest : public RegistrationProgramTest {
protected:
    QImage Drawn() const
    {
        QCoreApplication::sendPostedEvents();
        Map().Invalidate(FALSE);
        Map().UpdateWindow();
        return Map().GetBackingImage()->copy();
    }
    std::string Row(int row, int column) const
    {
        return Cp932ToUtf8(PointDialog().GetList().GetItemText(row, column).view());
    }
};

TEST_F(PointsProgramTest, APointIsAddedWhereTheMapWasDoubleClickedAndDrawn)
{
    StartOnTokyo();
    EXPECT_NE(Drawn().pixel(m_clicked.x + 4, m_clicked.y), kPointerRed);
    // Without a place on the map there is nothing to add at.
    m_frame->SendMessage(WM_COMMAND, ID_POINTS_NEW);
    ASSERT_NE(PointDialog().GetSafeHwnd(), 0u);
    wintest::Click(PointDialog().GetWidget(), CPointRegisterDialog::IDC_ADD);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "先に地図上での場所を指定してください");
    EXPECT_EQ(Points().GetCount(), 0);
    PointDialog().SendMessage(WM_COMMAND, IDCANCEL);
    ASSERT_EQ(PointDialog().GetSafeHwnd(), 0u);

    AddPoint();
    EXPECT_EQ(Row(0, 0), "新しいテキスト");
    // The rows' pictures (a point, a point with a link) come with the
    // dialog's window, once however often it opens.
    const CImageList* pictures = PointDialog().GetList().GetImageList(LVSIL_SMALL);
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(pictures->GetImageCount(), 2);
    EXPECT_EQ(Cp932ToUtf8(Points().PointAt(0)->GetTitle().view()), "新しいテキスト");
    const POINT at = PixelOf(POINT{DegreesToMsec(Points().PointAt(0)->GetPosition().latitude),
                                   DegreesToMsec(Points().PointAt(0)->GetPosition().longitude)});
    EXPECT_NEAR(at.x, m_clicked.x, 1);
    EXPECT_NEAR(at.y, m_clicked.y, 1);
    const QImage drawn = Drawn();
    EXPECT_EQ(drawn.pixel(at.x + 4, at.y), kPointerRed) << "the pointer beside the point";
    EXPECT_TRUE(PointDialog().IsModified());
}

// A point and a search text that the person clicks are drawn chosen (dark
// grey boxes over the light grey ones) until a click beside them.
TEST_F(PointsProgramTest, AClickedPointAndSearchTextAreDrawnChosen)
{
    StartOnTokyo();
    // The point file is the registration window's: it stays open.
    AddPoint();
    CRect client;
    Map().GetClientRect(&client);
    const POINT textAt = GroundAt(POINT{client.Width() / 2 + 60, client.Height() / 2 + 80});
    m_doc->SetDispShape(std::make_unique<CMapShape>(MsecToLatLong(textAt.x, textAt.y),
                                                    CString(platform::text::Cp932Literal("検索語").c_str()), 1)
                            .get());
    struct Chosen {
        const char* what;
        std::function<CMapShape*()> object;
    };
    const Chosen objects[] = {
        {"user point", [&]() -> CMapShape* { return Points().PointAt(0); }},
        {"search text", [&]() -> CMapShape* { return m_doc->m_pDispText.get(); }},
    };
    const auto darkGrey = [&](const QImage& image, POINT around) {
        int count = 0;
        for (int y = around.y - 40; y <= around.y + 40; ++y)
            for (int x = around.x - 80; x <= around.x + 80; ++x)
                count += image.valid(x, y) && image.pixel(x, y) == qRgb(64, 64, 64);
        return count;
    };
    for (const Chosen& chosen : objects) {
        SCOPED_TRACE(chosen.what);
        const QImage unchosen = Drawn();
        CMapShape* object = chosen.object();
        const POINT anchor = PixelOf(
            POINT{DegreesToMsec(object->GetPosition().latitude), DegreesToMsec(object->GetPosition().longitude)});
        const POINT on =
            PixelWhere(anchor, [&](CPoint at) { return object->HitTestInWindow(at, &Map(), &Map()) != FALSE; });
        ASSERT_GE(on.x, 0);
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(on.x, on.y));
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(on.x, on.y));
        ASSERT_NE(m_doc->GetInputHandler(), nullptr);
        const int before = darkGrey(unchosen, anchor);
        const int after = darkGrey(Shown(), anchor);
        EXPECT_GT(after, before + 50) << SavedAs(Shown().copy(), std::string("chosen-") + chosen.what);
        // A click where there is nothing ends the choice.
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(10, 10));
        EXPECT_EQ(m_doc->GetInputHandler(), nullptr);
        EXPECT_EQ(darkGrey(Shown(), anchor), before);
    }
}

// The program's own marks (the overlay container's pins) lie over the
// custom data: a pin placed on a point's pointer covers it.
TEST_F(PointsProgramTest, TheProgramsMarksLieOverThePoints)
{
    StartOnTokyo();
    AddPoint();
    const POINT at = PixelOf(POINT{DegreesToMsec(Points().PointAt(0)->GetPosition().latitude),
                                   DegreesToMsec(Points().PointAt(0)->GetPosition().longitude)});
    const QPoint pointer(at.x + 4, at.y);
    ASSERT_EQ(Drawn().pixel(pointer), kPointerRed);
    COverlayContainer* overlays = GetAppOverlayContainer();
    ASSERT_NE(overlays, nullptr);
    IOverlayLayer* layer = overlays->CreateLayer(nullptr, false);
    // The red pin of 32 pixels, its head 2 pixels above its point.
    const QRgb pinRed = qRgb(0xE0, 0x20, 0x20);
    const CLatLong pinAt = overlays->GetAdapter()->PointToLatLong(CPoint(pointer.x(), pointer.y() + 2));
    layer->Add(layer->GetFactory()->CreateIcon(pinAt, 10010, nullptr, nullptr));
    const QImage drawn = Drawn();
    overlays->RemoveLayer(layer);
    EXPECT_EQ(drawn.pixel(pointer), pinRed) << SavedAs(drawn, "pin-over-point");
}

TEST_F(PointsProgramTest, TheDetailDialogMovesTheLabelLiveAndCancelRestoresIt)
{
    StartOnTokyo();
    AddPoint();
    CPointRecord* point = Points().PointAt(0);
    CPointDetailDialog* detail = OpenDetail(0);
    ASSERT_TRUE(detail && detail->GetSafeHwnd());
    EXPECT_FALSE(PointDialog().IsWindowEnabled());

    wintest::Find<QRadioButton>(detail->GetWidget(), CPointDetailDialog::IDC_LEFT)->click();
    EXPECT_EQ(point->m_nPlacement, CMapMark::kLeft);
    QImage drawn = Drawn();
    EXPECT_EQ(drawn.pixel(m_clicked.x - 4, m_clicked.y), kPointerRed) << "the pointer turned left";
    EXPECT_NE(drawn.pixel(m_clicked.x + 4, m_clicked.y), kPointerRed);

    wintest::Click(detail->GetWidget(), IDCANCEL);
    EXPECT_EQ(detail->GetSafeHwnd(), 0u);
    EXPECT_EQ(point->m_nPlacement, CMapMark::kRight);
    EXPECT_TRUE(PointDialog().IsWindowEnabled());
    drawn = Drawn();
    EXPECT_EQ(drawn.pixel(m_clicked.x + 4, m_clicked.y), kPointerRed);
    EXPECT_NE(drawn.pixel(m_clicked.x - 4, m_clicked.y), kPointerRed);
}

// The program ended (ファイル > 終了) while the detail dialog edits a point,
// and the changes saved: the file has the point as it was before the edit,
// as the detail dialog's Cancel leaves it.
TEST_F(PointsProgramTest, EndingTheProgramDuringAnEditSavesThePointAsItWas)
{
    StartOnTokyo();
    AddPoint();
    CPointDetailDialog* detail = OpenDetail(0);
    ASSERT_TRUE(detail && detail->GetSafeHwnd());
    wintest::Find<QRadioButton>(detail->GetWidget(), CPointDetailDialog::IDC_LEFT)->click();
    ASSERT_EQ(Points().PointAt(0)->m_nPlacement, CMapMark::kLeft);

    const std::string path = m_folder / "mine.rdc";
    SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& chosen) {
        chosen = path.c_str();
        return IDOK;
    });
    m_recorder.Answer(IDYES);
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_APP_EXIT));
    ASSERT_TRUE(wintest::PumpUntil([&] { return m_run.m_app.m_pMainWnd == nullptr; }));
    EXPECT_EQ(m_boxes, std::vector<std::string>{"ﾌｧｲﾙ:default.rdcには変更があります保存しますか"});
    CKivCustomPointFile saved{nullptr};
    ASSERT_EQ(saved.ImportDialog(path.c_str()), 1);
    ASSERT_EQ(saved.GetCount(), 1);
    EXPECT_EQ(saved.PointAt(0)->m_nPlacement, CMapMark::kRight);
}

TEST_F(PointsProgramTest, AGenreIsAddedAndThePointsOwnGenreIsProtected)
{
    StartOnTokyo();
    AddPoint();
    wintest::WhileModal({[](QWidget* genres) {
        wintest::WhileModal({[](QWidget* name) {
            EXPECT_EQ(wintest::Find<QLineEdit>(name, CGenreNameDialog::IDC_NAME)->text(),
                      QString::fromUtf8("新しいジャンル"));
            wintest::Click(name, IDOK);
        }});
        wintest::Click(genres, CGenreEditDialog::IDC_ADD);
        wintest::Click(genres, IDOK);
    }});
    wintest::Click(PointDialog().GetWidget(), CPointRegisterDialog::IDC_GENRE_EDIT);
    ASSERT_EQ(Points().m_genres.size(), 2u);
    EXPECT_EQ(Cp932ToUtf8(Points().m_genres[1].name.view()), "新しいジャンル");
    EXPECT_EQ(Points().m_genres[1].code, 1);

    // The point takes the new genre from the genre box.
    CComboBox* box = static_cast<CComboBox*>(PointDialog().GetDlgItem(CPointRegisterDialog::IDC_GENRE));
    ASSERT_EQ(box->GetCount(), 2);
    box->SetCurSel(1);
    PointDialog().GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    wintest::Click(PointDialog().GetWidget(), CPointRegisterDialog::IDC_GENRE_CHANGE);
    EXPECT_EQ(Points().PointAt(0)->m_nGenre, 1);
    EXPECT_EQ(Row(0, 2), "新しいジャンル");

    // From the detail dialog that genre may be neither hidden nor deleted.
    wintest::Click(PointDialog().GetWidget(), CPointRegisterDialog::IDC_DETAIL);
    CPointDetailDialog* detail = PointDialog().GetDetailDialog();
    ASSERT_TRUE(detail && detail->GetSafeHwnd());
    m_recorder.Clear();
    wintest::WhileModal({[](QWidget* genres) {
        auto* list = wintest::Find<QListWidget>(genres, CGenreEditDialog::IDC_GENRES);
        ASSERT_EQ(list->count(), 1);
        list->setCurrentItem(list->item(0));
        wintest::SendKey(list, Qt::Key_Space);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "the tick came back";
        list->item(0)->setSelected(true);
        wintest::Click(genres, CGenreEditDialog::IDC_DELETE);
        EXPECT_EQ(list->count(), 1);
        wintest::Click(genres, IDCANCEL);
    }});
    wintest::Click(detail->GetWidget(), CPointDetailDialog::IDC_GENRE_EDIT);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], "選択中のジャンルを変更することは出来ません。");
    EXPECT_EQ(m_boxes[1], "選択中のジャンルが含まれています。\nこのジャンルを削除することは出来ません。");
    EXPECT_EQ(Points().m_genres.size(), 2u);
    EXPECT_EQ(Points().m_genres[1].visible, 1);
    wintest::Click(detail->GetWidget(), IDCANCEL);
}

// Saved under a short name, and under the longest kanji name the folder
// holds (83 of them and ".rdc", 253 bytes), the file opens again with the
// same rows.
TEST_F(PointsProgramTest, SavedAsAFileThatOpensAgainWithTheSameRows)
{
    StartOnTokyo();
    std::string longest;
    for (int i = 0; i < 83; ++i)
        longest += "表";
    for (const std::string& name : {std::string("mine.rdc"), longest + ".rdc"}) {
        SCOPED_TRACE(name);
        AddPoint();
        const std::string path = m_folder / name;
        SetFileDialogAnswerer([path](const CFileDialogRequest&, CString& chosen) {
            chosen = Utf8ToCp932(path).c_str();
            return IDOK;
        });
        PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_SAVE_AS);
        EXPECT_FALSE(PointDialog().IsModified());
        EXPECT_EQ(Cp932ToUtf8(PointDialog().GetFilePath().view()), path);
        EXPECT_TRUE(m_boxes.empty());
        const std::string rows[2] = {Row(0, 0), Row(0, 1)};
        PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_CLOSE);
        ASSERT_EQ(PointDialog().GetSafeHwnd(), 0u);
        EXPECT_EQ(Points().GetCount(), 0);

        m_frame->SendMessage(WM_COMMAND, ID_POINTS_OPEN);
        ASSERT_NE(PointDialog().GetSafeHwnd(), 0u);
        ASSERT_EQ(PointDialog().GetList().GetItemCount(), 1);
        EXPECT_EQ(Row(0, 0), rows[0]);
        EXPECT_EQ(Row(0, 1), rows[1]);
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(m_folder.Names(), std::vector<std::string>{name}) << "no temporary file left";
        PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_CLOSE);
        std::filesystem::remove(m_folder.Path() / name);
    }
}

TEST_F(PointsProgramTest, ASaveThatCannotBeWrittenKeepsThePreviousFileAndTheChanges)
{
    StartOnTokyo();
    AddPoint();
    const std::string good = m_folder / "good.rdc";
    std::string chosen = good;
    SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& path) {
        path = chosen.c_str();
        return IDOK;
    });
    PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_SAVE_AS);
    const std::string saved = m_folder.Read("good.rdc");
    ASSERT_FALSE(saved.empty());

    // A new file with a point, saved into a "folder" that is a plain file.
    PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_NEW);
    m_folder.Write("blocker", "plain");
    chosen = m_folder / "blocker/x.rdc";
    AddPoint();
    PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_SAVE_AS);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "ﾌｧｲﾙ: " + chosen + " の保存に失敗しました。");
    EXPECT_TRUE(PointDialog().IsModified());
    EXPECT_EQ(Cp932ToUtf8(PointDialog().GetFilePath().view()), "default.rdc");
    EXPECT_EQ(m_folder.Read("good.rdc"), saved);
    EXPECT_EQ(m_folder.Read("blocker"), "plain");
}

// A file opened and saved unchanged is the file it was, byte for byte, in
// both of its forms: southern and western positions do not creep a
// thousandth of a second toward zero with each save.
TEST_F(PointsProgramTest, AFileSavedUnchangedStaysByteForByteTheSame)
{
    StartOnTokyo();
    ByteWriter archive;
    archive.i32(-1).i32(1).i32(1).i32(0);
    ArchiveString(archive, "").u32(0x00FF00).i32(1);
    archive.i32(2);
    WritePoint(archive, {0, 0, -121927679, -503228001, "south west", 1, 1, -121927001, -503228999, "", 0, ""});
    WritePoint(archive, {1, 0, 127800001, 503228001, "north east", 0, 1, 127810999, 503238001, "", 0, ""});
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"mine.rdc", std::string(archive.bytes().begin(), archive.bytes().end())},
        {"mine.csv", "\"south west\",\"-33/52/7679\",\"-139/47/8001\",1,1,\"-33/52/7001\",\"-139/47/8999\",\"\"\r\n"
                     "\"north east\",\"35/30/1\",\"139/47/8001\",0,1,\"35/30/10999\",\"139/47/18001\",\"\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Write(c.name, c.bytes);
        const std::string path = m_folder / c.name;
        SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return IDOK;
        });
        m_frame->SendMessage(WM_COMMAND, ID_POINTS_OPEN);
        ASSERT_NE(PointDialog().GetSafeHwnd(), 0u);
        ASSERT_EQ(Points().GetCount(), 2);
        for (int save = 1; save <= 3; ++save) {
            PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_SAVE_AS);
            EXPECT_EQ(m_folder.Read(c.name), c.bytes) << "save " << save;
        }
        PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_CLOSE);
        ASSERT_EQ(PointDialog().GetSafeHwnd(), 0u);
    }
    EXPECT_TRUE(m_boxes.empty());
}

// Titles and memos with commas and double quotes, typed in the detail
// dialog, saved as a CSV file by 名前を付けて保存 and opened again from the
// main menu: every point at its place, the rows' titles and memos whole.
TEST_F(PointsProgramTest, ACsvFileOfCommasAndQuotesOpensAgainWhole)
{
    StartOnTokyo();
    AddPoint();
    DoubleClick(POINT{m_clicked.x + 120, m_clicked.y + 60});
    wintest::Click(PointDialog().GetWidget(), CPointRegisterDialog::IDC_ADD);
    if (CEdit* edit = PointDialog().GetList().GetEditControl())
        wintest::SendKey(edit->GetWidget(), Qt::Key_Escape);
    ASSERT_EQ(Points().GetCount(), 2);
    const char* const typed[2][2] = {{"東京駅, 丸の内口", "改札は \"丸の内中央口\""},
                                     {"\"八重洲\" 口", "南口, 東口の間"}};
    for (int row = 0; row < 2; ++row) {
        CPointDetailDialog* detail = OpenDetail(row);
        ASSERT_TRUE(detail && detail->GetSafeHwnd());
        wintest::Find<QLineEdit>(detail->GetWidget(), CPointDetailDialog::IDC_TITLE)
            ->setText(QString::fromUtf8(typed[row][0]));
        wintest::Find<QPlainTextEdit>(detail->GetWidget(), CPointDetailDialog::IDC_MEMO)
            ->setPlainText(QString::fromUtf8(typed[row][1]));
        wintest::Click(detail->GetWidget(), IDOK);
    }
    std::vector<std::string> rows;
    std::vector<CLatLong> places;
    for (int row = 0; row < 2; ++row) {
        rows.push_back(Row(row, 0) + " | " + Row(row, 1) + " | " + Row(row, 3));
        places.push_back(Points().PointAt(row)->GetPosition());
    }
    ASSERT_EQ(rows[0].substr(0, rows[0].find(" | ")), typed[0][0]);

    AnswerFileDialogs(m_folder / "mine.csv");
    ASSERT_TRUE(ChooseMenuRow(&PointDialog(), CPointRegisterDialog::ID_FILE_SAVE_AS));
    ASSERT_TRUE(ChooseMenuRow(&PointDialog(), CPointRegisterDialog::ID_FILE_CLOSE));
    ASSERT_EQ(PointDialog().GetSafeHwnd(), 0u);
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_POINTS_OPEN));
    ASSERT_NE(PointDialog().GetSafeHwnd(), 0u);
    ASSERT_EQ(PointDialog().GetList().GetItemCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(Row(row, 0) + " | " + Row(row, 1) + " | " + Row(row, 3), rows[row]);
        EXPECT_NEAR(Points().PointAt(row)->GetPosition().latitude, places[row].latitude, 1e-6);
        EXPECT_NEAR(Points().PointAt(row)->GetPosition().longitude, places[row].longitude, 1e-6);
    }
    EXPECT_TRUE(m_boxes.empty());
}

// A name whose kind the program does not know, given to 名前を付けて保存 or to
// 開く: told with the file's name, nothing written, and the list stays
// changed under its own name, so that the program's end still asks for it.
TEST_F(PointsProgramTest, ANameOfAnUnknownKindIsToldAndTheListStaysChanged)
{
    StartOnTokyo();
    AddPoint();
    const auto told = [](const std::string& path) {
        return "ﾌｧｲﾙ: " + path + " は認識できない拡張子です。\n拡張子は .rdc か .csv にしてください。";
    };
    const auto fileShown = [this] {
        CString name;
        PointDialog().GetDlgItemText(CPointRegisterDialog::IDC_FILE, name);
        return Cp932ToUtf8(name.view());
    };
    for (const char* name : {"trip.txt", "旅行.2024"}) {
        SCOPED_TRACE(name);
        const std::string path = m_folder / name;
        AnswerFileDialogs(platform::text::Utf8ToCp932(path));
        m_recorder.Clear();
        ASSERT_TRUE(ChooseMenuRow(&PointDialog(), CPointRegisterDialog::ID_FILE_SAVE_AS));
        EXPECT_EQ(m_boxes, std::vector<std::string>{told(path)});
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(PointDialog().IsModified());
        EXPECT_EQ(fileShown(), "default.rdc");
    }

    m_folder.Write("trip.txt", "\"A\",\"35/30/0\",\"139/45/0\",1,0,\"\",\"\",\"\"\r\n");
    AnswerFileDialogs(m_folder / "trip.txt");
    m_recorder.Clear();
    m_recorder.Answer(IDNO);
    ASSERT_TRUE(ChooseMenuRow(&PointDialog(), CPointRegisterDialog::ID_FILE_OPEN));
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"ﾌｧｲﾙ:default.rdcには変更があります保存しますか",
                                                 told(m_folder / "trip.txt")}));
    EXPECT_EQ(PointDialog().GetList().GetItemCount(), 1);
    EXPECT_EQ(Row(0, 0), "新しいテキスト");
    EXPECT_TRUE(PointDialog().IsModified());
    EXPECT_EQ(fileShown(), "default.rdc");
}

// A genre that a file written elsewhere marks shown with a flag other than
// 1 shows ticked; looking through the genre dialog's list and confirming
// leaves the file byte for byte and the genre's points on the map; only the
// person's own tick hides them.
TEST_F(PointsProgramTest, AGenreShownByAnyNonZeroFlagStaysShownUntilTheTickIsCleared)
{
    StartOnTokyo();
    constexpr QRgb kGenreMagenta = 0xFFFF00FF;
    const POINT ground{Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude)};
    ByteWriter archive;
    archive.i32(-1).i32(1).i32(3);
    archive.i32(0);
    ArchiveString(archive, "").u32(0x00FF00).i32(1);
    archive.i32(1);
    ArchiveString(archive, "elsewhere").u32(0xFF00FF).i32(2);
    archive.i32(2);
    ArchiveString(archive, "plain").u32(0x00FF00).i32(1);
    archive.i32(1);
    WritePoint(archive, {0, 1, ground.x, ground.y, "framed", 1, 0, ground.x, ground.y});
    const std::string bytes(archive.bytes().begin(), archive.bytes().end());
    m_folder.Write("mine.rdc", bytes);
    const std::string path = m_folder / "mine.rdc";
    SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& chosen) {
        chosen = path.c_str();
        return IDOK;
    });
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_POINTS_OPEN));
    ASSERT_NE(PointDialog().GetSafeHwnd(), 0u);
    ASSERT_EQ(Points().GetCount(), 1);
    // The frame of the point's text in its genre's colour.
    const auto framed = [&] {
        const QImage image = Drawn();
        const POINT at = PixelOf(ground);
        int count = 0;
        for (int y = at.y - 40; y <= at.y + 40; ++y)
            for (int x = at.x - 120; x <= at.x + 120; ++x)
                count += image.valid(x, y) && image.pixel(x, y) == kGenreMagenta;
        return count;
    };
    ASSERT_GT(framed(), 0);

    // Each line chosen in turn with the mouse; the ticks are only looked at.
    wintest::WhileModal({[](QWidget* genres) {
        auto* list = wintest::Find<QListWidget>(genres, CGenreEditDialog::IDC_GENRES);
        ASSERT_EQ(list->count(), 2);
        for (int line : {1, 0}) {
            const QPoint at = list->visualItemRect(list->item(line)).center();
            wintest::SendMouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
            wintest::SendMouse(list->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
            EXPECT_TRUE(list->item(line)->isSelected());
        }
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "the genre the file shows";
        EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
        wintest::Click(genres, IDOK);
    }});
    wintest::Click(PointDialog().GetWidget(), CPointRegisterDialog::IDC_GENRE_EDIT);
    EXPECT_GT(framed(), 0) << "the genre's point still shows";
    PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_SAVE_AS);
    EXPECT_EQ(m_folder.Read("mine.rdc"), bytes);

    // The person's tick cleared hides the genre and is what the file keeps.
    wintest::WhileModal({[](QWidget* genres) {
        auto* list = wintest::Find<QListWidget>(genres, CGenreEditDialog::IDC_GENRES);
        list->setCurrentItem(list->item(0));
        wintest::SendKey(list, Qt::Key_Space);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
        wintest::Click(genres, IDOK);
    }});
    wintest::Click(PointDialog().GetWidget(), CPointRegisterDialog::IDC_GENRE_EDIT);
    EXPECT_EQ(framed(), 0);
    PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_SAVE_AS);
    CKivCustomPointFile saved{nullptr};
    ASSERT_EQ(saved.ImportDialog(path.c_str()), 1);
    ASSERT_EQ(saved.m_genres.size(), 3u);
    EXPECT_EQ(saved.m_genres[1].visible, 0);
    EXPECT_EQ(saved.m_genres[2].visible, 1);
    EXPECT_TRUE(m_boxes.empty());
}

// The detail dialog confirmed without a change changes nothing, also for
// what it cannot show: a label centred on its point (neither "右置き" nor
// "左置き") and a genre that a file written elsewhere names but does not
// list ("no genre" in the box).
TEST_F(PointsProgramTest, ADetailConfirmedUnchangedLeavesThePointAndItsFile)
{
    StartOnTokyo();
    ByteWriter archive;
    archive.i32(-1).i32(1).i32(2);
    archive.i32(0);
    ArchiveString(archive, "").u32(0x00FF00).i32(1);
    archive.i32(1);
    ArchiveString(archive, "mine").u32(0x0000FF).i32(1);
    archive.i32(3);
    // Without a leader line the label position stored is the point's own.
    WritePoint(archive, {0, 7, 127800001, 503228001, "unlisted genre", 1, 0, 127800001, 503228001});
    WritePoint(archive, {1, 1, 127810001, 503238001, "centred", 2, 0, 127810001, 503238001});
    WritePoint(archive, {2, 1, 127820001, 503248001, "left", 0, 0, 127820001, 503248001});
    const std::string bytes(archive.bytes().begin(), archive.bytes().end());
    m_folder.Write("mine.rdc", bytes);
    const std::string path = m_folder / "mine.rdc";
    SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& chosen) {
        chosen = path.c_str();
        return IDOK;
    });
    m_frame->SendMessage(WM_COMMAND, ID_POINTS_OPEN);
    ASSERT_NE(PointDialog().GetSafeHwnd(), 0u);
    ASSERT_EQ(PointDialog().GetList().GetItemCount(), 3);

    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(Row(row, 0));
        CPointDetailDialog* detail = OpenDetail(row);
        ASSERT_TRUE(detail && detail->GetSafeHwnd());
        wintest::Click(detail->GetWidget(), IDOK);
        ASSERT_EQ(detail->GetSafeHwnd(), 0u);
        EXPECT_FALSE(PointDialog().IsModified());
    }
    EXPECT_EQ(Points().PointAt(0)->m_nGenre, 7);
    EXPECT_EQ(Points().PointAt(1)->m_nPlacement, CMapMark::kCentred);
    EXPECT_EQ(Points().PointAt(2)->m_nPlacement, CMapMark::kLeft);
    PointDialog().SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_SAVE_AS);
    EXPECT_EQ(m_folder.Read("mine.rdc"), bytes);

    // A side or a genre the person picks is taken.
    CPointDetailDialog* detail = OpenDetail(1);
    ASSERT_TRUE(detail && detail->GetSafeHwnd());
    EXPECT_FALSE(wintest::Find<QRadioButton>(detail->GetWidget(), CPointDetailDialog::IDC_LEFT)->isChecked());
    EXPECT_FALSE(wintest::Find<QRadioButton>(detail->GetWidget(), CPointDetailDialog::IDC_RIGHT)->isChecked());
    wintest::Find<QRadioButton>(detail->GetWidget(), CPointDetailDialog::IDC_RIGHT)->click();
    wintest::Click(detail->GetWidget(), IDOK);
    EXPECT_EQ(Points().PointAt(1)->m_nPlacement, CMapMark::kRight);
    EXPECT_TRUE(PointDialog().IsModified());

    PointDialog().GetList().SetItemState(-1, 0, LVIS_SELECTED);
    PointDialog().GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    wintest::Click(PointDialog().GetWidget(), CPointRegisterDialog::IDC_DETAIL);
    detail = PointDialog().GetDetailDialog();
    ASSERT_TRUE(detail && detail->GetSafeHwnd());
    auto* genres = wintest::Find<QComboBox>(detail->GetWidget(), CPointDetailDialog::IDC_GENRE);
    EXPECT_EQ(genres->currentIndex(), 0) << "no genre shown";
    wintest::ChooseLine(genres, QString::fromUtf8("mine"));
    wintest::Click(detail->GetWidget(), IDOK);
    EXPECT_EQ(Points().PointAt(0)->m_nGenre, 1);
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
