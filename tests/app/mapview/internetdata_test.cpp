// The internet links of places as the user meets them in the program on
// the sample atlas with the real map control: "ｲﾝﾀｰﾈｯﾄ情報を地図上に表示"
// draws the marks of the current internet genre, the genre bar's choice
// draws another genre's, and a mark, a search's link, a line of the URL
// list or an entry of the geographic dictionary opens its page after
// "確認". Pages go to a handler the test puts in the desktop's place.

#include "databaseatlasmachine.h"

#include "app/programrun.h"

#include "app/overlays/overlaystyles.h"
#include "app/points/oldpointimport.h"
#include "app/search/geodictionarydlg.h"
#include "app/search/kivsearchdb.h"
#include "app/search/urlresultlists.h"
#include "app/shell/kivdoc.h"
#include "app/shell/internetinfo.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "app/shell/urldialogs.h"
#include "platform/text/cp932.h"
#include "app/menuuser.h"
#include "platform/win/filedialog.h"
#include "support/dialogdriver.h"
#include "support/listchoice.h"
#include "support/probecmdui.h"
#include "support/fakebrowser.h"
#include "support/winsupport.h"
#include "support/menuchooser.h"
#include "app/mapmouse.h"
#include "platform/dao/daodatabase.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

constexpr QRgb kRed = 0xFFFF0000;     // single links' frames, COLORREF 0x0000FF
constexpr QRgb kOrange = 0xFFFF8040;  // the dictionary's places' frames and dots
using Dlg = CGeoDictionaryDlg;

class PageCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> m_urls;
public slots:
    void open(const QUrl& url) { m_urls << url; }
};

class InternetDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareAtlas();
        ASSERT_TRUE(m_run.Start());
        m_frame = m_run.Frame();
        m_doc = dynamic_cast<CKivDoc*>(m_frame->GetActiveDocument());
        ASSERT_NE(m_doc, nullptr);
        m_list = m_doc->m_pSearchHost->GetInternetGenreList();
        ASSERT_NE(m_list, nullptr);
        QDesktopServices::setUrlHandler("https", &m_pages, "open");
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler("https"); }
    // The atlas's files as this fixture wants them, before the start.
    virtual void PrepareAtlas() {}

    // The next confirmation before connecting is answered so; its caption
    // and URL are noted.
    void AnswerConfirmation(int answer)
    {
        wintest::WhileModal({[this, answer](QWidget* window) {
            m_asked.push_back(window->windowTitle().toStdString());
            m_confirmedUrls.push_back(
                wintest::Find<QLineEdit>(window, CUrlConfirmDlg::IDC_URL)->text().toStdString());
            wintest::Click(window, answer);
        }});
    }

    void Command(UINT nID)
    {
        m_frame->SendMessage(WM_COMMAND, nID, 0);
        Settle();
    }
    // The posted redraw done.
    void Settle()
    {
        QApplication::processEvents();
        m_doc->m_map.UpdateWindow();
    }
    int RedPixels() const
    {
        const QImage& image = *m_doc->m_map.GetBackingImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == kRed;
        return count;
    }
    int OrangePixels() const
    {
        const QImage& image = *m_doc->m_map.GetBackingImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == kOrange;
        return count;
    }
    QWidget* Window() const { return m_frame->m_pGeoDictionaryDlg->GetWidget(); }
    QTreeWidget* List() const { return wintest::Find<QTreeWidget>(Window(), Dlg::IDC_LIST); }
    QString SelectedTitle() const { return List()->currentItem() ? List()->currentItem()->text(0) : QString(); }
    std::vector<IOverlayObject*> Marks(const CSearchResultList& list) const
    {
        std::vector<IOverlayObject*> marks;
        list.GetLayer()->MoveFirst();
        while (IOverlayObject* mark = list.GetLayer()->GetNext())
            marks.push_back(mark);
        return marks;
    }
    static std::string Label(IOverlayObject* mark)
    {
        return Cp932ToUtf8(OverlayQuery<IOverlayText>(mark)->GetLabel().view());
    }

    DatabaseAtlasMachine m_machine;
    ProgramRun m_run;
    CMainFrame* m_frame = nullptr;
    CKivDoc* m_doc = nullptr;
    CInternetGenreList* m_list = nullptr;
    PageCatcher m_pages;
    std::vector<std::string> m_asked;
    std::vector<std::string> m_confirmedUrls;
};

TEST_F(InternetDataTest, TheLayerShowsTheChosenGenreAndAMarkOpensItsPage)
{
    // The atlas asks for the genres' table: its first genre is current.
    EXPECT_TRUE(m_list->m_bGenreTable);
    EXPECT_EQ(m_list->m_nGenre, 1);
    const int before = RedPixels();
    Command(102);
    ASSERT_TRUE(m_list->IsVisible());
    const size_t municipalities = Marks(*m_list).size();
    ASSERT_GT(municipalities, 50u);

    // The bar's second genre, the wards (where the atlas opens), takes the
    // place of the first.
    CInternetGenreBar& bar = m_frame->m_wndInfoBar;
    CString name;
    bar.m_genreCombo.GetLBText(2, name);
    EXPECT_EQ(name, Cp932Literal("区").c_str());
    bar.m_genreCombo.SetCurSel(2);
    bar.ChooseGenre(2);
    EXPECT_EQ(m_list->m_nGenre, 2);
    const std::vector<IOverlayObject*> wards = Marks(*m_list);
    ASSERT_FALSE(wards.empty());
    for (IOverlayObject* mark : wards)
        EXPECT_EQ(Label(mark).substr(Label(mark).size() - 3), "区") << Label(mark);
    m_doc->m_map.UpdateWindow();
    EXPECT_GT(RedPixels(), before + 100) << "red frames round the marks";

    // A mark asks first; a refusal opens nothing.
    AnswerConfirmation(IDCANCEL);
    EXPECT_TRUE(m_list->OnMarkSelect(wards[0]));
    EXPECT_EQ(m_asked, std::vector<std::string>{"確認"});
    EXPECT_TRUE(m_pages.m_urls.isEmpty());
    AnswerConfirmation(IDOK);
    EXPECT_TRUE(m_list->OnMarkSelect(wards[0]));
    ASSERT_EQ(m_pages.m_urls.size(), 1);
    EXPECT_TRUE(m_pages.m_urls[0].toString().startsWith("https://ja.wikipedia.org/wiki/"));
    EXPECT_EQ(m_confirmedUrls[1], "＜" + m_pages.m_urls[0].toEncoded().toStdString() + "＞");
    EXPECT_TRUE(m_doc->m_bConfirmConnect) << "the dialog never offers not to ask again";

    // The menu's genre command goes back, the bar with it.
    Command(kInternetGenreAll + 1);
    EXPECT_EQ(Marks(*m_list).size(), municipalities);
    EXPECT_EQ(bar.m_genreCombo.GetCurSel(), 1);

    Command(kInternetDataHide);
    EXPECT_FALSE(m_list->IsVisible());
    EXPECT_TRUE(Marks(*m_list).empty());
}

TEST_F(InternetDataTest, ASearchsLinksShowAndOpenTheirPages)
{
    CSearchKeywordBar& bar = m_frame->m_wndSearchBar;
    int internet = -1;
    for (int i = 0; i < bar.m_itemCombo.GetCount(); ++i)
        if (static_cast<LONG>(bar.m_itemCombo.GetItemData(i)) == kSearchUrl)
            internet = i;
    ASSERT_GE(internet, 0);
    m_doc->m_pSearchDB->SetKeyword(kSearchUrl, Cp932Literal("横浜市").c_str(), {});
    bar.SetState(kSearchUrl, {}, Cp932Literal("横浜市").c_str());
    m_doc->m_pSearchDB->m_bSearchNotice = FALSE;
    Command(41115);
    CSearchResultDlg* dialog = m_frame->m_pSearchResultDlg.get();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetSafeHwnd(), 0u);
    auto* list = dialog->GetWidget()->findChild<QTreeWidget*>(QString::number(CSearchResultDlg::IDC_LIST));
    ASSERT_GT(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));
    QApplication::processEvents();

    const int before = RedPixels();
    wintest::Click(dialog->GetWidget(), CSearchResultDlg::IDC_SHOW_ONE);
    m_doc->m_map.UpdateWindow();
    ASSERT_EQ(dialog->GetResultCount(), 1);
    EXPECT_GT(RedPixels(), before) << "a red frame";
    wintest::Click(dialog->GetWidget(), CSearchResultDlg::IDC_SHOW_ALL);
    EXPECT_EQ(dialog->GetResultCount(), 18) << "the wards of 横浜市";

    auto* connect = dialog->GetWidget()->findChild<QPushButton*>(QString::number(CSearchResultDlg::IDC_CONNECT));
    ASSERT_TRUE(connect->isEnabled());
    AnswerConfirmation(IDOK);
    connect->click();
    EXPECT_EQ(m_asked, std::vector<std::string>{"確認"});
    ASSERT_EQ(m_pages.m_urls.size(), 1);
    EXPECT_EQ(m_pages.m_urls[0].toEncoded().toStdString(), list->topLevelItem(0)->text(2).toStdString());
}

// A place's links in the frame's URL list: a second place's links take the
// place of the first's in the open window, and the chosen line opens its
// own page after "確認".
TEST_F(InternetDataTest, TheUrlListOpensTheChosenLinkOfTheLastPlace)
{
    const auto link = [](const char* title, const char* address) { return SlaveUrl{Cp932Literal(title).c_str(), address}; };
    m_doc->m_pSearchHost->ShowUrlList({link("港", "https://example.org/a"), link("駅", "https://example.org/b")});
    CUrlListDlg& dialog = m_frame->m_dlgUrlList;
    ASSERT_NE(dialog.GetSafeHwnd(), 0u);
    m_doc->m_pSearchHost->ShowUrlList(
        {link("城", "https://example.org/c"), link("寺", "https://example.org/d"), link("滝", "https://example.org/e")});
    auto* lines = wintest::Find<QListWidget>(dialog.GetWidget(), CUrlListDlg::IDC_LIST);
    ASSERT_EQ(lines->count(), 3);
    EXPECT_EQ(lines->item(0)->text(), QString::fromUtf8("城"));
    EXPECT_EQ(lines->currentRow(), 0);

    lines->setCurrentRow(1);
    AnswerConfirmation(IDOK);
    wintest::Click(dialog.GetWidget(), IDOK);
    EXPECT_EQ(m_asked, std::vector<std::string>{"確認"});
    ASSERT_EQ(m_pages.m_urls.size(), 1);
    EXPECT_EQ(m_pages.m_urls[0].toString(), "https://example.org/d");
    EXPECT_EQ(dialog.GetSafeHwnd(), 0u);
}

// A link whose address holds blanks and quotes, as stored data may, opens
// all the same: on the desktop's handler with them encoded, or, with no
// handler, in the browser the person chooses, which is given the address
// as it is written.
TEST_F(InternetDataTest, ALinkWithBlanksAndQuotesInItsAddressOpens)
{
    const char* address = "https://example.org/?q=東京 駅&x=\"1\"";
    const auto openLine = [&] {
        m_doc->m_pSearchHost->ShowUrlList({SlaveUrl{Cp932Literal("駅").c_str(), Cp932Literal(address).c_str()}});
        CUrlListDlg& dialog = m_frame->m_dlgUrlList;
        ASSERT_NE(dialog.GetSafeHwnd(), 0u);
        AnswerConfirmation(IDOK);
        wintest::Click(dialog.GetWidget(), IDOK);
    };
    const FakeBrowser browser;
    bool chooseBrowser = false;
    SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& path) {
        path = browser.Program().c_str();
        return chooseBrowser ? IDOK : IDCANCEL;
    });
    openLine();
    std::vector<std::string> pages;
    for (const QUrl& page : m_pages.m_urls)
        pages.push_back(page.toEncoded().toStdString());
    EXPECT_EQ(pages, std::vector<std::string>{"https://example.org/?q=%E6%9D%B1%E4%BA%AC%20%E9%A7%85&x=%221%22"});

    QDesktopServices::unsetUrlHandler("https");
    chooseBrowser = true;
    openLine();
    SetFileDialogAnswerer(nullptr);
    EXPECT_EQ(m_pages.m_urls.size(), 1) << "the handler is gone";
    ASSERT_TRUE(wintest::PumpUntil([&] { return std::filesystem::exists(browser.Opened()); }));
    std::ifstream file(browser.Opened());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), address);
}

// Wards that group links of their own under one mark: 千代田区 lists three,
// 中央区 two, all in the wards' genre.
class GroupingLinksTest : public InternetDataTest {
protected:
    inline static const std::map<std::string, std::string> kChiyodaLinks = {
        {"千代田区", "https://ja.wikipedia.org/wiki/%E5%8D%83%E4%BB%A3%E7%94%B0%E5%8C%BA"},
        {"城", "https://example.org/chiyoda/castle"},
        {"駅", "https://example.org/chiyoda/station"},
    };

    void PrepareAtlas() override
    {
        CDaoDatabase database;
        database.Open("K:\\SAMPLE\\DATA\\Search.mdb", FALSE, FALSE, ";PWD=QRMWZPLDXBNJ4");
        // Masters 236 and 237 are the two wards.
        const char* sql = "UPDATE URLテーブル SET URLType = 0 WHERE URLID IN (236, 237);"
                          "INSERT INTO SLAVEURLテーブル VALUES (236, '城', 'https://example.org/chiyoda/castle', 52), "
                          "(236, '駅', 'https://example.org/chiyoda/station', 52), "
                          "(237, '市場', 'https://example.org/chuo/market', 52);";
        EXPECT_EQ(sqlite3_exec(database.GetConnection(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(database.GetConnection());
        EXPECT_EQ(sqlite3_total_changes(database.GetConnection()), 5);
    }

    // The mark of the genre layer labelled so, and a pixel of the map where
    // a click reaches it.
    QPoint PixelOnMark(const char* label)
    {
        IOverlayObject* mark = nullptr;
        for (IOverlayObject* candidate : Marks(*m_list))
            if (Label(candidate) == label)
                mark = candidate;
        EXPECT_NE(mark, nullptr) << label;
        if (!mark)
            return QPoint(-1, -1);
        const CLatLong place = OverlayQuery<IOverlayAnchored>(mark)->GetPosition();
        LONG x = 0, y = 0;
        EXPECT_TRUE(m_doc->m_map.GetLogPoint(std::lround(place.latitude * 3600000), std::lround(place.longitude * 3600000),
                                             &x, &y));
        IOverlayLayerView* view = OverlayQuery<IOverlayLayerView>(m_list->GetLayer());
        for (int dy = -30; dy <= 30; ++dy)
            for (int dx = -30; dx <= 30; ++dx)
                if (view->HitTest(POINT{x + dx, y + dy}, m_run.m_app.m_pCoordAdapter.get(), false) == mark)
                    return QPoint(x + dx, y + dy);
        ADD_FAILURE() << label << " is drawn nowhere near its place";
        return QPoint(-1, -1);
    }
    void RightClick(QPoint at)
    {
        QWidget* map = m_doc->m_map.GetWidget();
        programtest::PointerMouse(map, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
        programtest::PointerMouse(map, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
        QCoreApplication::sendPostedEvents();
    }
};

// Each line of 千代田区's list, opened by a double click on its mark, opens
// its own link, though 中央区's menu of links was opened while the list was.
TEST_F(GroupingLinksTest, AListsLinesOpenTheirOwnLinksAfterAnotherMarksMenu)
{
    Command(kInternetGenreAll + 2);
    ASSERT_TRUE(m_list->IsVisible());
    // Both wards in view, at the atlas's first scale.
    ASSERT_TRUE(m_doc->SetLayerScale(150000) || m_doc->m_map.GetLayerScale() == 150000);
    ASSERT_TRUE(m_doc->MoveMapTo(CLatLong(35.679, 139.766), lmNoChange, 0));
    Settle();
    const QPoint chiyoda = PixelOnMark("千代田区");
    const QPoint chuo = PixelOnMark("中央区");
    ASSERT_GE(chiyoda.x(), 0);
    ASSERT_GE(chuo.x(), 0);

    CUrlListDlg& dialog = m_frame->m_dlgUrlList;
    for (int line = 0; line < static_cast<int>(kChiyodaLinks.size()); ++line) {
        SCOPED_TRACE(line);
        programtest::DoubleClick(m_doc->m_map.GetWidget(), chiyoda);
        ASSERT_NE(dialog.GetSafeHwnd(), 0u) << "the ward's list";
        auto* lines = wintest::Find<QListWidget>(dialog.GetWidget(), CUrlListDlg::IDC_LIST);
        ASSERT_EQ(lines->count(), static_cast<int>(kChiyodaLinks.size()));

        // The other ward's links in its menu, looked at and left.
        std::vector<wintest::MenuItem> shown;
        wintest::ChooseWhenShown(0xFFFF, shown);
        RightClick(chuo);
        std::vector<std::string> menuLinks;
        for (const wintest::MenuItem& item : shown)
            if (item.id >= kLinkItemFirst && item.id <= kLinkItemLast)
                menuLinks.push_back(item.text);
        EXPECT_EQ(menuLinks, (std::vector<std::string>{"中央区", "市場"}));
        ASSERT_NE(dialog.GetSafeHwnd(), 0u);

        lines->setCurrentRow(line);
        const std::string title = lines->item(line)->text().toStdString();
        AnswerConfirmation(IDOK);
        wintest::Click(dialog.GetWidget(), IDOK);
        EXPECT_EQ(dialog.GetSafeHwnd(), 0u);
        ASSERT_EQ(m_pages.m_urls.size(), line + 1) << title << " opened nothing";
        EXPECT_EQ(m_pages.m_urls.back().toEncoded().toStdString(), kChiyodaLinks.at(title)) << title;
    }
}

// The frame given the focus while the URL list is open (as the window
// system gives it to a frame the person brings to the front) hands it to
// the list, where the person chooses the link; once the list is closed
// the frame keeps it.
TEST_F(InternetDataTest, TheUrlListTakesTheFocusTheFrameIsGiven)
{
    const auto link = [](const char* title, const char* address) { return SlaveUrl{Cp932Literal(title).c_str(), address}; };
    m_doc->m_pSearchHost->ShowUrlList({link("港", "https://example.org/a"), link("駅", "https://example.org/b")});
    CUrlListDlg& dialog = m_frame->m_dlgUrlList;
    ASSERT_NE(dialog.GetSafeHwnd(), 0u);
    const auto focusIn = [](CWnd& window) {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == window.GetWidget() || window.GetWidget()->isAncestorOf(focus));
    };
    QApplication::setActiveWindow(m_frame->GetWidget());
    m_frame->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(focusIn(dialog)) << "the focus stays on the frame";

    wintest::Click(dialog.GetWidget(), IDCANCEL);
    ASSERT_EQ(dialog.GetSafeHwnd(), 0u);
    QApplication::setActiveWindow(m_frame->GetWidget());
    m_frame->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(focusIn(*m_frame));
}

// The geographic dictionary: the information item "地理情報事典" (command
// 32845) opens it on the sample's dictionary, "地理百科" lists the
// municipalities with their pages, a genre and a word narrow the list,
// "地図表示" draws the entry as text and all entries as points in orange,
// and an entry's page opens after "確認".
TEST_F(InternetDataTest, TheGeographicDictionaryListsShowsAndOpensItsEntries)
{
    ProbeCmdUI probe;
    probe.m_nID = ID_GEO_DICTIONARY;
    m_frame->OnCmdMsg(ID_GEO_DICTIONARY, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_TRUE(probe.m_bEnableChanged && probe.enabled) << "the sample names its dictionary";
    m_frame->SendMessage(WM_COMMAND, ID_INTERNET_INFO_FIRST + 7, 0);
    ASSERT_TRUE(m_frame->m_pGeoDictionaryDlg && m_frame->m_pGeoDictionaryDlg->GetSafeHwnd());
    EXPECT_EQ(List()->topLevelItemCount(), 0) << "the sample has no sightseeing entries";

    // 統計ランキング: the most populous first.
    wintest::Find<QRadioButton>(Window(), Dlg::IDC_KIND_FIRST + 1)->click();
    ASSERT_GT(List()->topLevelItemCount(), 100);
    EXPECT_TRUE(List()->topLevelItem(0)->text(3).startsWith(QString::fromUtf8("第001位 人口"))) << List()->topLevelItem(0)->text(3).toStdString();

    wintest::Find<QRadioButton>(Window(), Dlg::IDC_KIND_FIRST + 2)->click();
    const int municipalities = List()->topLevelItemCount();
    ASSERT_GT(municipalities, 150);
    wintest::ChooseLine(wintest::Find<QComboBox>(Window(), Dlg::IDC_GENRE), QString::fromUtf8("区"));
    ASSERT_GT(List()->topLevelItemCount(), 10);
    for (int row = 0; row < List()->topLevelItemCount(); ++row)
        EXPECT_TRUE(List()->topLevelItem(row)->text(0).endsWith(QString::fromUtf8("区")));
    wintest::Find<QComboBox>(Window(), Dlg::IDC_WORD)->setEditText(QString::fromUtf8("横浜市西区"));
    wintest::Click(Window(), Dlg::IDC_SEARCH);
    ASSERT_EQ(SelectedTitle(), QString::fromUtf8("横浜市西区"));

    // The entry as text over the map, where the map has moved.
    const int before = OrangePixels();
    wintest::Click(Window(), Dlg::IDC_SHOW);
    Settle();
    const int oneEntry = OrangePixels();
    EXPECT_GT(oneEntry, before) << "the entry's orange frame";
    // All the wards as points.
    wintest::Find<QRadioButton>(Window(), Dlg::IDC_ALL)->click();
    wintest::Find<QRadioButton>(Window(), Dlg::IDC_POINTS)->click();
    wintest::Click(Window(), Dlg::IDC_SHOW);
    Settle();
    EXPECT_GT(OrangePixels(), before + 150) << "orange dots of the wards in view";
    const QImage& image = *m_doc->m_map.GetBackingImage();
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), kOrange) << "the dot of 西区, where the map is";

    // Its page, after "確認".
    QPushButton* open = wintest::Find<QPushButton>(Window(), Dlg::IDC_OPEN);
    ASSERT_TRUE(open->isEnabled());
    EXPECT_EQ(open->text(), QString::fromUtf8("ＵＲＬ接続(&M)"));
    AnswerConfirmation(IDOK);
    open->click();
    EXPECT_EQ(m_asked, std::vector<std::string>{"確認"});
    ASSERT_EQ(m_pages.m_urls.size(), 1);
    EXPECT_EQ(m_pages.m_urls[0].toEncoded().toStdString(),
              "https://ja.wikipedia.org/wiki/%E8%A5%BF%E5%8C%BA_%28%E6%A8%AA%E6%B5%9C%E5%B8%82%29");

    // "終了" takes the places off the map.
    wintest::Click(Window(), IDCANCEL);
    Settle();
    EXPECT_EQ(m_doc->m_pDictionaryHost->GetPlaces()->GetCount(), 0);
    EXPECT_LE(OrangePixels(), before);
}

// What the user chose is there at the next run: the internet data genre
// chosen on the menu, and the browser chosen when the desktop had none for
// a page. The dictionary, left open with its places on the map, closes
// with the program.
TEST_F(InternetDataTest, TheGenreAndTheBrowserChosenAreThereAtTheNextRun)
{
    QDesktopServices::unsetUrlHandler("https");
    const FakeBrowser fakeBrowser;
    const std::filesystem::path& browser = fakeBrowser.Program();
    const std::filesystem::path& opened = fakeBrowser.Opened();
    std::vector<std::string> fileDialogs;
    SetFileDialogAnswerer([&](const CFileDialogRequest& request, CString& path) {
        fileDialogs.push_back(Cp932ToUtf8(request.title.view()));
        path = browser.c_str();
        return IDOK;
    });
    // The page of 横浜市西区 in the dictionary, opened from its row.
    const auto openPage = [this, &opened] {
        std::filesystem::remove(opened);
        ASSERT_TRUE(programtest::ChooseMenuRow(m_frame, ID_GEO_DICTIONARY));
        ASSERT_TRUE(m_frame->m_pGeoDictionaryDlg && m_frame->m_pGeoDictionaryDlg->GetSafeHwnd());
        wintest::Find<QRadioButton>(Window(), Dlg::IDC_KIND_FIRST + 2)->click();
        wintest::Find<QComboBox>(Window(), Dlg::IDC_WORD)->setEditText(QString::fromUtf8("横浜市西区"));
        wintest::Click(Window(), Dlg::IDC_SEARCH);
        ASSERT_EQ(SelectedTitle(), QString::fromUtf8("横浜市西区"));
        AnswerConfirmation(IDOK);
        wintest::Click(Window(), Dlg::IDC_OPEN);
        ASSERT_TRUE(wintest::PumpUntil([&] { return std::filesystem::exists(opened); }, 30000));
        std::ifstream file(opened);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}),
                  "https://ja.wikipedia.org/wiki/%E8%A5%BF%E5%8C%BA_%28%E6%A8%AA%E6%B5%9C%E5%B8%82%29");
    };

    ASSERT_TRUE(programtest::ChooseMenuRow(m_frame, kInternetGenreAll + 2));
    EXPECT_EQ(m_list->m_nGenre, 2);
    openPage();
    EXPECT_EQ(fileDialogs, std::vector<std::string>{"ブラウザ選択"});
    // Its places shown, the dictionary is open when the program ends.
    wintest::Find<QRadioButton>(Window(), Dlg::IDC_ALL)->click();
    wintest::Find<QRadioButton>(Window(), Dlg::IDC_POINTS)->click();
    wintest::Click(Window(), Dlg::IDC_SHOW);
    ASSERT_GT(m_doc->m_pDictionaryHost->GetPlaces()->GetCount(), 0);
    m_run.Close();

    ProgramRun next;
    ASSERT_TRUE(next.Start());
    m_frame = next.Frame();
    m_doc = dynamic_cast<CKivDoc*>(m_frame->GetActiveDocument());
    ASSERT_NE(m_doc, nullptr);
    m_list = m_doc->m_pSearchHost->GetInternetGenreList();
    ASSERT_NE(m_list, nullptr);
    EXPECT_EQ(m_list->m_nGenre, 2) << "the genre chosen";
    fileDialogs.clear();
    openPage();
    EXPECT_TRUE(fileDialogs.empty()) << "the browser chosen, not asked for again";
    SetFileDialogAnswerer(nullptr);
}

// The genre chosen on the genre bar, as the one chosen on the menu, is
// the layer's genre and the bar's at the next run.
TEST_F(InternetDataTest, TheGenreChosenOnTheBarIsThereAtTheNextRun)
{
    ASSERT_EQ(m_list->m_nGenre, 1);
    auto* combo = qobject_cast<QComboBox*>(m_frame->m_wndInfoBar.m_genreCombo.GetWidget());
    ASSERT_NE(combo, nullptr);
    wintest::ChooseLine(combo, QString::fromUtf8("区"));
    ASSERT_EQ(m_list->m_nGenre, 2);
    m_run.Close();

    ProgramRun next;
    ASSERT_TRUE(next.Start());
    m_frame = next.Frame();
    m_doc = dynamic_cast<CKivDoc*>(m_frame->GetActiveDocument());
    ASSERT_NE(m_doc, nullptr);
    m_list = m_doc->m_pSearchHost->GetInternetGenreList();
    ASSERT_NE(m_list, nullptr);
    EXPECT_EQ(m_list->m_nGenre, 2);
    combo = qobject_cast<QComboBox*>(m_frame->m_wndInfoBar.m_genreCombo.GetWidget());
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("区"));
}

} // namespace

#include "internetdata_test.moc"
