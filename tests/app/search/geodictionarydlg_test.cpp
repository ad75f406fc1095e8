// The geographic dictionary window over a place container written here
// from its layout: kind 0 ("Sights", five entries of every entry type) and
// kind 1 ("Other", one entry). The genre filter, the word search and its
// wrap, the sorted "備考" column, the entry types' button, a page after
// "確認", pictures in the picture window (the window disabled while one is
// open) and pictures that stay in their folder.

#include "support/compoundfixtures.h"
#include "support/dialogdriver.h"
#include "support/listchoice.h"
#include "support/oldplacefile.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"

#include "app/points/oldpointimport.h"
#include "app/search/geodictionarydlg.h"
#include "app/search/geodictionaryhost.h"
#include "foundation/latlong.h"
#include "platform/text/cp932.h"

#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;
using Dlg = CGeoDictionaryDlg;

const std::string kKey = "FEDCBA9876543210";

std::string Sjis(const char* utf8) { return Cp932Literal(utf8); }

// Title, place, genre, remark, latitude, longitude, entry type, target.
const std::vector<std::string> kSights = {
    Sjis("浅草寺 台東区 3 観音堂_東京最古 35/42/52000 139/47/48000 0 _"),
    Sjis("横浜港 中区 5 大さん橋 35/27/0 139/38/0 2 https://example.org/port"),
    Sjis("明治神宮 渋谷区 3 初詣 35/40/35000 139/41/58000 1 shrine.jpg"),
    Sjis("外人墓地 中区 5 港の見える丘 35/26/0 139/39/0 1 ..\\secret.jpg"),
    // "ア" is 0x83 0x41: "A" only inside it.
    Sjis("壊れた絵 台東区 3 アイ 35/43/0 139/48/0 1 broken.jpg"),
};

struct HostCall {
    std::string what;
    std::string text;
};

class RecordingHost : public CGeoDictionaryHost {
public:
    void EndInputMode() override { calls.push_back({"end", ""}); }
    void MoveMapTo(const CLatLong& position) override
    {
        calls.push_back({"move", std::to_string(std::lround(position.latitude * 100))});
    }
    BOOL ConfirmConnect(const CString& title, const CString& url) override
    {
        calls.push_back({"confirm", Cp932ToUtf8(title.view()) + " " + url.str()});
        return confirm;
    }
    void OpenHyperlink(const CString& url) override { calls.push_back({"open", url.str()}); }

    std::vector<std::string> Calls(const std::string& what) const
    {
        std::vector<std::string> texts;
        for (const HostCall& call : calls)
            if (call.what == what)
                texts.push_back(call.text);
        return texts;
    }

    std::vector<HostCall> calls;
    BOOL confirm = TRUE;
};

class GeoDictionaryDlgTest : public wintest::BoxAnsweringTest {
protected:
    void SetUp() override
    {
        BoxAnsweringTest::SetUp();
        std::fill(std::begin(Dlg::s_nSortFlags), std::end(Dlg::s_nSortFlags), 0);
        CompoundFileWriter writer;
        writer.AddStream(CompoundFileWriter::kRoot, u"index.txt", BytesOf("1 Sights\n2 Other\n"));
        const int sights = writer.AddStorage(CompoundFileWriter::kRoot, u"Sights");
        writer.AddStream(sights, u"index.txt", BytesOf(Sjis("3 寺社\n5 港\n")));
        writer.AddStream(sights, u"data.txt", PlaceRecords(kSights, kKey));
        const int other = writer.AddStorage(CompoundFileWriter::kRoot, u"Other");
        writer.AddStream(other, u"index.txt", BytesOf("1 Rank\n"));
        writer.AddStream(other, u"data.txt", PlaceRecords({"Tokyo Shinjuku 1 1st 35/41/0 139/42/0 0 _"}, kKey));
        const std::vector<std::uint8_t> bytes = writer.Bytes();
        m_folder.Write("dict.dat", std::string(bytes.begin(), bytes.end()));
        m_folder.Write("pictures/shrine.jpg", photofixtures::SolidJpeg(300, 200, 30, 120, 60));
        m_folder.Write("pictures/broken.jpg", "not a picture at all");
        m_folder.Write("secret.jpg", photofixtures::SolidJpeg(10, 10, 0, 0, 0));
        m_places.SetRecordKey(kKey.c_str());
        ASSERT_TRUE(m_dialog.Create((m_folder / "dict.dat").c_str(), (m_folder / "pictures").c_str(), &m_places,
                                   nullptr));
    }
    void TearDown() override
    {
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
        BoxAnsweringTest::TearDown();
    }

    QWidget* Window() const { return m_dialog.GetWidget(); }
    QTreeWidget* List() const { return wintest::Find<QTreeWidget>(Window(), Dlg::IDC_LIST); }
    QPushButton* Button(int nID) const { return wintest::Find<QPushButton>(Window(), nID); }
    std::vector<std::string> Column(int nColumn) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < List()->topLevelItemCount(); ++row)
            texts.push_back(List()->topLevelItem(row)->text(nColumn).toStdString());
        return texts;
    }
    std::string Titles() const
    {
        std::string titles;
        for (const std::string& title : Column(0))
            titles += title + ";";
        return titles;
    }
    int Selected() const { return List()->currentItem() ? List()->indexOfTopLevelItem(List()->currentItem()) : -1; }
    void Select(int nRow) { List()->setCurrentItem(List()->topLevelItem(nRow)); }
    void Search(const char* word)
    {
        wintest::Find<QComboBox>(Window(), Dlg::IDC_WORD)->setEditText(QString::fromUtf8(word));
        Button(Dlg::IDC_SEARCH)->click();
    }
    std::string Header(int nColumn) const { return List()->headerItem()->text(nColumn).toStdString(); }

    TempFolder m_folder;
    RecordingHost m_host;
    CKivMap* m_pNoMap = nullptr;
    CKivOldPointImport m_places{m_pNoMap};
    CGeoDictionaryDlg m_dialog{&m_host};
};

TEST_F(GeoDictionaryDlgTest, OpensOnTheFirstKindWithEveryGenreAndFiltersByOne)
{
    EXPECT_EQ(Titles(), "浅草寺;横浜港;明治神宮;外人墓地;壊れた絵;");
    EXPECT_EQ(Column(2)[1], "港") << "the genre column shows the category's name";
    EXPECT_EQ(Column(3)[0], "観音堂 東京最古");
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(m_places.GetState(), 0);
    auto* genres = wintest::Find<QComboBox>(Window(), Dlg::IDC_GENRE);
    ASSERT_EQ(genres->count(), 3);
    EXPECT_EQ(genres->itemText(0), QString::fromUtf8("[ 全ジャンル ]"));

    wintest::ChooseLine(genres, QString::fromUtf8("港"));
    EXPECT_EQ(Titles(), "横浜港;外人墓地;");
    EXPECT_EQ(m_places.m_nCategoryFilter, 5);
    wintest::ChooseLine(genres, QString::fromUtf8("[ 全ジャンル ]"));
    EXPECT_EQ(Titles(), "浅草寺;横浜港;明治神宮;外人墓地;壊れた絵;");
    EXPECT_FALSE(m_host.Calls("end").empty()) << "a genre change ends the map's input mode";

    // Another kind loads its own set.
    wintest::Find<QRadioButton>(Window(), Dlg::IDC_KIND_FIRST + 1)->click();
    EXPECT_EQ(Titles(), "Tokyo;");
    EXPECT_EQ(genres->count(), 2);
}

// Each kind's button has its own picture before it, its light grey left out.
TEST_F(GeoDictionaryDlgTest, EachKindShowsItsPicture)
{
    std::vector<QImage> pictures;
    for (int spot = 0; spot < 4; ++spot) {
        auto* label = wintest::Find<QLabel>(Window(), Dlg::IDC_SPOT_FIRST + spot);
        ASSERT_FALSE(label->pixmap().isNull()) << spot;
        EXPECT_EQ(label->pixmap().size(), QSize(16, 16));
        pictures.push_back(label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(qAlpha(pictures.back().pixel(0, 0)), 0) << spot;
        EXPECT_EQ(label->geometry().center().y(),
                  wintest::Find<QWidget>(Window(), Dlg::IDC_KIND_FIRST + spot)->geometry().center().y())
            << "beside its button";
    }
    for (int spot = 1; spot < 4; ++spot)
        EXPECT_NE(pictures[spot], pictures[spot - 1]) << spot;
}

TEST_F(GeoDictionaryDlgTest, TheWordSearchWrapsAndMatchesWholeCharacters)
{
    // Two rows hold "港" (a title, a remark): the search alternates.
    Search("港");
    EXPECT_EQ(Selected(), 1);
    Search("港");
    EXPECT_EQ(Selected(), 3);
    Search("港");
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(wintest::Find<QComboBox>(Window(), Dlg::IDC_WORD)->itemText(0), QString::fromUtf8("港"));

    // Only the selected row matches: nothing changes, nothing is told.
    Select(2);
    Search("初詣");
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(m_boxes.empty());

    // No row matches: told once. "A" is only the second byte of "ア"; the
    // genre column is not searched.
    const std::string notFound = "該当する文字列は見つかりませんでした。";
    for (const char* word : {"A", "寺社", "zzz"}) {
        m_recorder.Clear();
        Search(word);
        EXPECT_EQ(m_boxes, std::vector<std::string>{notFound}) << word;
        EXPECT_EQ(Selected(), 2) << word;
    }
    // With no row selected every row is tried once.
    List()->clearSelection();
    List()->setCurrentItem(nullptr);
    m_recorder.Clear();
    Search("zzz");
    EXPECT_EQ(m_boxes, std::vector<std::string>{notFound});
    Search("大さん橋");
    EXPECT_EQ(Selected(), 1);
}

TEST_F(GeoDictionaryDlgTest, TheRemarkHeaderSortsDescendingFirstAndShowsItsMark)
{
    QHeaderView* header = List()->header();
    struct Click { const char* header; const char* firstRemark; };
    // Descending, ascending, descending; remarks compared byte by byte in
    // CP932 ("ア" 0x83, "港" 0x8D, "観" 0x8A, "初" 0x8F, "大" 0x91).
    const Click clicks[] = {{"備考 ▼", "大さん橋"}, {"備考 ▲", "アイ"}, {"備考 ▼", "大さん橋"}};
    for (const Click& click : clicks) {
        emit header->sectionClicked(3);
        EXPECT_EQ(Header(3), click.header);
        EXPECT_EQ(Column(3)[0], click.firstRemark);
        EXPECT_EQ(Header(0), "タイトル");
    }
    // Another column's click puts the plain caption back.
    emit header->sectionClicked(0);
    EXPECT_EQ(Header(3), "備考");
    EXPECT_EQ(Header(0), "タイトル ▼");
}

TEST_F(GeoDictionaryDlgTest, TheOpenButtonFollowsTheEntryTypeAndAPageAsksFirst)
{
    QPushButton* open = Button(Dlg::IDC_OPEN);
    struct Row { int row; bool enabled; const char* caption; };
    const Row rows[] = {{0, false, nullptr}, {1, true, "ＵＲＬ接続(&M)"}, {2, true, "鳥瞰図表示(&M)"}};
    for (const Row& row : rows) {
        Select(row.row);
        EXPECT_EQ(open->isEnabled(), row.enabled) << row.row;
        if (row.caption) {
            EXPECT_EQ(open->text(), QString::fromUtf8(row.caption)) << row.row;
        }
    }

    Select(1);
    m_host.confirm = FALSE;
    open->click();
    EXPECT_EQ(m_host.Calls("confirm"), std::vector<std::string>{"横浜港 https://example.org/port"});
    EXPECT_TRUE(m_host.Calls("open").empty());
    m_host.confirm = TRUE;
    open->click();
    EXPECT_EQ(m_host.Calls("open"), std::vector<std::string>{"https://example.org/port"});
}

TEST_F(GeoDictionaryDlgTest, APictureOpensInItsWindowAndTheDialogWaitsForIt)
{
    struct Picture { int row; int width; int height; };
    // The readable picture at its size; the unreadable one at 640 x 400.
    for (const Picture& picture : {Picture{2, 300, 200}, Picture{4, 640, 400}}) {
        Select(picture.row);
        Button(Dlg::IDC_OPEN)->click();
        CExifWindow* window = m_dialog.GetBirdView();
        ASSERT_NE(window, nullptr) << picture.row;
        EXPECT_EQ(window->GetWidget()->windowTitle(), QString::fromUtf8("鳥瞰図"));
        EXPECT_EQ(window->GetWidget()->width(), picture.width);
        EXPECT_EQ(window->GetWidget()->height(), picture.height);
        EXPECT_FALSE(Window()->isEnabled());
        window->SendMessage(WM_CLOSE);
        EXPECT_EQ(m_dialog.GetBirdView(), nullptr);
        EXPECT_TRUE(Window()->isEnabled()) << picture.row;
    }

    // A picture named outside the folder opens nothing and keeps the dialog.
    Select(3);
    Button(Dlg::IDC_OPEN)->click();
    EXPECT_EQ(m_dialog.GetBirdView(), nullptr);
    EXPECT_TRUE(Window()->isEnabled());
}

// A picture folder whose name ends in a character whose second byte has
// the value of "\\" still needs its separator before the picture's name.
TEST_F(GeoDictionaryDlgTest, APictureOpensFromAFolderNamedInJapanese)
{
    for (const char* folder : {"写真/表", "写真/予", "写真/ソ", "写真/能"}) {
        m_folder.Write(std::string(folder) + "/shrine.jpg", photofixtures::SolidJpeg(300, 200, 30, 120, 60));
        CGeoDictionaryDlg dialog{&m_host};
        ASSERT_TRUE(dialog.Create((m_folder / "dict.dat").c_str(),
                                  platform::text::Utf8ToCp932(m_folder / folder).c_str(), &m_places, nullptr))
            << folder;
        auto* list = wintest::Find<QTreeWidget>(dialog.GetWidget(), Dlg::IDC_LIST);
        list->setCurrentItem(list->topLevelItem(2));
        wintest::Find<QPushButton>(dialog.GetWidget(), Dlg::IDC_OPEN)->click();
        CExifWindow* window = dialog.GetBirdView();
        ASSERT_NE(window, nullptr) << folder;
        EXPECT_EQ(window->GetWidget()->width(), 300) << folder << ": the picture read";
        EXPECT_EQ(window->GetWidget()->height(), 200) << folder;
        window->SendMessage(WM_CLOSE);
        dialog.DestroyWindow();
    }
}

TEST(GeoDictionaryPicturePath, StaysInsideThePictureFolder)
{
    struct Case { const char* target; bool inside; };
    const Case cases[] = {
        {"a.jpg", true},
        {"sub\\a.jpg", true},
        {"表.jpg", true},           // 0x95 0x5C: no separator inside a character
        {"..\\a.jpg", false},
        {"sub/../../a.jpg", false},
        {"C:\\a.jpg", false},
        {"\\a.jpg", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const CString path = CGeoDictionaryDlg::PicturePath("K:\\PICS\\", Sjis(c.target).c_str());
        EXPECT_EQ(!path.IsEmpty(), c.inside) << c.target;
        if (c.inside) {
            EXPECT_EQ(path, CString("K:\\PICS\\") + Sjis(c.target).c_str());
        }
    }
}

TEST_F(GeoDictionaryDlgTest, ShowingOnTheMapDrivesThePlaceList)
{
    // "１件表示": the selected entry becomes the one shown and the map moves
    // to it.
    Select(1);
    Button(Dlg::IDC_SHOW)->click();
    EXPECT_EQ(m_places.GetState(), 1);
    ASSERT_NE(m_places.m_pSelected, nullptr);
    EXPECT_EQ(Cp932ToUtf8(m_places.m_pSelected->GetTitle().view()), "横浜港");
    EXPECT_EQ(m_host.Calls("move"), std::vector<std::string>{"3545"});
    EXPECT_EQ(m_places.m_bSingle, 1);

    // "全件表示" as points: every entry, no current one.
    wintest::Find<QRadioButton>(Window(), Dlg::IDC_ALL)->click();
    EXPECT_EQ(m_places.m_bSingle, 0);
    EXPECT_EQ(m_places.GetState(), 0);
    wintest::Find<QRadioButton>(Window(), Dlg::IDC_POINTS)->click();
    EXPECT_EQ(m_places.m_nDisplayMode, CKivOldPointImport::kModeDots);
    Button(Dlg::IDC_SHOW)->click();
    EXPECT_EQ(m_places.m_pSelected, nullptr);
    EXPECT_EQ(m_places.GetState(), 1);

    // A double click goes back to one entry and shows the row.
    Select(0);
    const QRect row = List()->visualItemRect(List()->topLevelItem(0));
    wintest::SendMouse(List()->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, row.center());
    EXPECT_TRUE(wintest::Find<QRadioButton>(Window(), Dlg::IDC_ONE)->isChecked());
    EXPECT_EQ(m_places.m_bSingle, 1);
    ASSERT_NE(m_places.m_pSelected, nullptr);
    EXPECT_EQ(Cp932ToUtf8(m_places.m_pSelected->GetTitle().view()), "浅草寺");

    // "終了" empties the list.
    Button(IDCANCEL)->click();
    EXPECT_EQ(m_dialog.GetSafeHwnd(), 0u);
    EXPECT_EQ(m_places.GetCount(), 0);
    EXPECT_EQ(m_places.GetState(), 0);
}

} // namespace
