// The search as its user meets it in the program on the sample atlas with
// the real map control: a keyword typed into the search bar and Enter open
// the result window on the atlas's hits, "全件表示" and "１件表示" frame them
// on the map and move it there, an address moves the map into its town,
// a place outside the map is told with the out-of-range window, and the
// condition dialog limits a search to a city or a circle, and is offered
// before a search without a condition.

#include "databaseatlasmachine.h"

#include "app/mapmouse.h"
#include "app/mapseen.h"
#include "app/menuuser.h"
#include "app/programrun.h"
#include "app/refusedend.h"

#include "app/overlays/overlaystyles.h"
#include "app/points/placehistory.h"
#include "app/points/placeitems.h"
#include "app/search/kivsearchdb.h"
#include "app/search/phonenumberupdatedlg.h"
#include "app/search/searchconfirmdlg.h"
#include "app/search/storedposition.h"
#include "app/search/urlresultlists.h"
#include "platform/dao/daodatabase.h"
#include "platform/dao/daorecordset.h"
#include "app/shell/kivapp.h"
#include "app/shell/kivdoc.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "foundation/arcmsec.h"
#include "platform/text/cp932.h"
#include "platform/win/hyperlinkclipboard.h"
#include "platform/win/sysmetrics.h"
#include "support/dialogdriver.h"
#include "support/imagecheck.h"
#include "support/menuchooser.h"
#include "support/sampleaddresses.h"
#include "support/widgetinput.h"
#include "tools/tsvtable.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QEnterEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

using platform::text::Cp932Literal;

// 横浜市西区's position, which its towns take in the atlas's sources.
const CLatLong kNishiWard(35.452234, 139.621917);
constexpr QRgb kBlue = 0xFF0000FF;  // the town marks' frame, COLORREF 0xFF0000

QRgb Rgb(COLORREF color) { return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)); }

class SearchDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_run.Start());
        m_frame = m_run.Frame();
        m_doc = dynamic_cast<CKivDoc*>(m_frame->GetActiveDocument());
        ASSERT_NE(m_doc, nullptr);
        ASSERT_TRUE(m_doc->m_pSearchHost->m_bSearchAvailable);
        // The question before a search without a condition has its own test.
        m_doc->m_pSearchDB->m_bSearchNotice = FALSE;
    }

    // The user picks the kind (its row: 0 towns, 1 postal codes, 2 telephone
    // numbers), types the keyword and presses Enter.
    void TypeKeyword(const char* keyword, int kindRow = 0)
    {
        CSearchKeywordBar& bar = m_frame->m_wndSearchBar;
        bar.m_itemCombo.SetCurSel(kindRow);
        auto* combo = qobject_cast<QComboBox*>(bar.m_keywordCombo.GetWidget());
        ASSERT_NE(combo, nullptr);
        combo->lineEdit()->setText(QString::fromUtf8(keyword));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(combo->lineEdit(), &enter);
        QApplication::processEvents();
    }
    CSearchResultDlg* Dialog() const { return m_frame->m_pSearchResultDlg.get(); }
    // The row of the command in the menu bar's "検索(&S)", as its menu is
    // opened (its rows brought up to date); none when it is not there.
    QAction* SearchMenuRow(UINT nID) const
    {
        auto* bar = m_frame->GetWidget()->findChild<QMenuBar*>();
        for (QAction* title : bar ? bar->actions() : QList<QAction*>()) {
            if (!title->menu() || title->text() != QString::fromUtf8("検索(&S)"))
                continue;
            emit title->menu()->aboutToShow();
            for (QAction* row : title->menu()->actions())
                if (row->data().toUInt() == nID)
                    return row;
        }
        return nullptr;
    }
    void Click(int nID) const
    {
        Dialog()->GetWidget()->findChild<QPushButton*>(QString::number(nID))->click();
        m_doc->m_map.UpdateWindow();
    }
    CLatLong Centre() const
    {
        LONG latitude = 0, longitude = 0;
        EXPECT_TRUE(m_doc->GetCenterMsec(&latitude, &longitude));
        return MsecToLatLong(latitude, longitude);
    }
    // The user clicks the row of the text in a list of the window.
    static void PickRow(QWidget* window, int nID, const QString& text)
    {
        auto* list = window->findChild<QListWidget*>(QString::number(nID));
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        const QPoint at = list->visualItemRect(found[0]).center();
        wintest::SendMouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        wintest::SendMouse(list->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        QApplication::processEvents();
    }
    // The condition dialog opened from its menu row over 西区, on its
    // circle tab: the centre double-clicked there, a radius of 2 km typed
    // and the range on the map ticked, waiting for "確定". Its circle page;
    // none when the dialog did not open.
    QWidget* CircleOfTwoKilometres() const
    {
        m_doc->MoveMapTo(kNishiWard, lmNoChange, 0);
        QAction* row = SearchMenuRow(ID_SEARCH_CONDITIONS);
        if (!row || !row->isEnabled())
            return nullptr;
        row->trigger();
        QApplication::processEvents();
        CSearchConditionDlg* conditions = m_frame->m_pSearchConditionDlg.get();
        if (!conditions || !conditions->GetSafeHwnd())
            return nullptr;
        QWidget* window = conditions->GetWidget();
        window->findChild<QTabBar*>()->setCurrentIndex(1);
        QApplication::processEvents();
        conditions->SetCenterPoint(kNishiWard);
        QWidget* page = window->findChild<QLineEdit*>("1281")->parentWidget();
        page->findChild<QLineEdit*>("1281")->setText("2");
        page->findChild<QCheckBox*>("1275")->click();
        return page;
    }
    int RedPixels() const { return PixelsOf(0xFFFF0000); }
    int BluePixels() const { return PixelsOf(kBlue); }
    int PixelsOf(QRgb colour) const
    {
        const QImage& image = *m_doc->m_map.GetBackingImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == colour;
        return count;
    }

    DatabaseAtlasMachine m_machine;
    ProgramRun m_run;
    CMainFrame* m_frame = nullptr;
    CKivDoc* m_doc = nullptr;
};

TEST_F(SearchDialogsTest, AKeywordOpensTheResultsWhichFrameTheirPlacesOnTheMap)
{
    EXPECT_EQ(BluePixels(), 0);
    TypeKeyword("みなとみらい");
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u) << "Enter opens the result window";
    auto* list = Dialog()->GetWidget()->findChild<QTreeWidget*>(QString::number(CSearchResultDlg::IDC_LIST));
    ASSERT_GT(list->topLevelItemCount(), 0);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QString::fromUtf8("みなとみらい"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QString::fromUtf8("神奈川県横浜市西区"));
    const int hits = static_cast<int>(m_doc->m_pSearchHost->GetResults().size());
    EXPECT_FALSE(m_frame->m_wndSearchBar.IsVisible()) << "the bar gives way to the window";

    Click(CSearchResultDlg::IDC_SHOW_ALL);
    EXPECT_EQ(Dialog()->GetResultCount(), hits);
    EXPECT_NEAR(Centre().latitude, kNishiWard.latitude, 0.05);
    EXPECT_NEAR(Centre().longitude, kNishiWard.longitude, 0.05);
    EXPECT_GT(BluePixels(), 40) << "blue frames round the marks";

    Click(CSearchResultDlg::IDC_SHOW_ONE);
    ASSERT_EQ(Dialog()->GetResultCount(), 1);
    IOverlayLayer* layer = Dialog()->GetResultList()->GetLayer();
    layer->MoveFirst();
    auto* mark = OverlayQuery<IOverlayText>(layer->GetNext());
    ASSERT_NE(mark, nullptr);
    auto* style = dynamic_cast<CTextStyle*>(mark->GetAttribute());
    ASSERT_NE(style, nullptr);
    int size = 0;
    bool bold = false, italic = false, underline = false;
    style->GetFont(&size, &bold, &italic, &underline);
    EXPECT_TRUE(bold) << "one hit shows bold";
    EXPECT_GT(BluePixels(), 10);

    // Closing gives the bar its search back (kept, as the option says).
    m_doc->m_pSearchDB->m_bKeepCondition = TRUE;
    Click(IDCANCEL);
    EXPECT_EQ(Dialog()->GetSafeHwnd(), 0u);
    EXPECT_TRUE(m_frame->m_wndSearchBar.IsVisible());
    EXPECT_EQ(m_doc->m_pSearchHost->GetResultSet(), nullptr);

    ASSERT_EQ(m_frame->m_wndSearchBar.GetHistory().size(), 1u);
    EXPECT_EQ(m_frame->m_wndSearchBar.GetKeyword(), Cp932Literal("みなとみらい").c_str());

    // The same keyword again stays one entry of the history.
    TypeKeyword("みなとみらい");
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
    EXPECT_EQ(m_frame->m_wndSearchBar.GetHistory().size(), 1u);
}

// "全件表示" of fewer than 50 hits is a place of the place history, which
// Back brings the marks again from; 50 hits or more are not. The first
// digits of each postal code give that many places of one ward, which the
// map frames.
TEST_F(SearchDialogsTest, OnlyFewerThan50HitsShownAreAPlaceOfTheHistory)
{
    const auto resultPlaces = [this] {
        int places = 0;
        const CPlaceHistory& history = *m_doc->GetHistory();
        for (int i = 0; i < history.GetCount(); ++i)
            places += history.GetEntry(i)->GetKind() == kPlaceResultSet;
        return places;
    };
    const struct {
        const char* keyword;
        size_t hits;
        int recorded;
    } kSearches[] = {{"10885", 49, 1}, {"10067", 50, 0}, {"10384", 51, 0}};
    for (const auto& search : kSearches) {
        SCOPED_TRACE(search.keyword);
        TypeKeyword(search.keyword, 1);
        ASSERT_NE(Dialog(), nullptr);
        ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
        ASSERT_EQ(m_doc->m_pSearchHost->GetResults().size(), search.hits);
        const int before = resultPlaces();
        Click(CSearchResultDlg::IDC_SHOW_ALL);
        EXPECT_EQ(Dialog()->GetResultCount(), static_cast<int>(search.hits));
        EXPECT_EQ(resultPlaces() - before, search.recorded);
        Click(IDCANCEL);
    }
}

// The result window opens with its hits shown as text: "文字" is chosen,
// "ﾎﾟｲﾝﾄ" not.
TEST_F(SearchDialogsTest, TheResultsOpenWithTextChosen)
{
    TypeKeyword("みなとみらい");
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
    const auto checked = [this](int nID) {
        auto* radio = wintest::Find<QRadioButton>(Dialog()->GetWidget(), nID);
        return radio && radio->isChecked();
    };
    EXPECT_TRUE(checked(CSearchResultDlg::IDC_AS_TEXT)) << "文字";
    EXPECT_FALSE(checked(CSearchResultDlg::IDC_AS_POINTS)) << "ﾎﾟｲﾝﾄ";
}

// A village the postal list names by no town is a town of its own name
// for the keyword box.
TEST_F(SearchDialogsTest, AKeywordFindsAVillageNamedByNoTown)
{
    TypeKeyword("御蔵島村");
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u) << "Enter opens the result window";
    auto* list = Dialog()->GetWidget()->findChild<QTreeWidget*>(QString::number(CSearchResultDlg::IDC_LIST));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QString::fromUtf8("御蔵島村"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QString::fromUtf8("東京都御蔵島村"));
}

// Enter in the result list, which has no OK button to press, shows the
// selected hit as a double click does and keeps the window: Escape closes
// it, and the next Enter in the keyword bar opens the next results.
TEST_F(SearchDialogsTest, EnterInTheResultListShowsTheHitAndTheNextSearchRuns)
{
    TypeKeyword("みなとみらい");
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
    auto* list = Dialog()->GetWidget()->findChild<QTreeWidget*>(QString::number(CSearchResultDlg::IDC_LIST));
    ASSERT_NE(list, nullptr);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
    EXPECT_TRUE(Dialog()->GetWidget()->isVisible()) << "Enter keeps the window";
    EXPECT_EQ(Dialog()->GetResultCount(), 1) << "the selected hit is shown";

    QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(Dialog()->GetSafeHwnd(), 0u);
    ASSERT_TRUE(m_frame->m_wndSearchBar.IsVisible());
    TypeKeyword("みなとみらい");
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u) << "the second search opens its results";
    EXPECT_TRUE(Dialog()->GetWidget()->isVisible());
}

// An area whose settings name no search database: every way to a search
// says so, and nothing of the last area's database is found.
TEST_F(SearchDialogsTest, AnAreaWithoutSearchDataRefusesEverySearch)
{
    wintest::MessageBoxRecorder boxes;
    TypeKeyword("みなとみらい");
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
    m_machine.DropSetting("searchdbfile");
    m_doc->OnMapEvent2("KIV900", "KIV900");
    EXPECT_EQ(Dialog()->GetSafeHwnd(), 0u) << "the last area's results close with it";
    EXPECT_EQ(m_doc->m_pSearchHost->GetResultSet(), nullptr);
    const std::vector<std::string> refused = {"この地域には検索データがありません。"};

    TypeKeyword("みなとみらい");
    EXPECT_EQ(boxes.Texts(), refused) << "Enter in the keyword bar";
    EXPECT_EQ(Dialog()->GetSafeHwnd(), 0u);

    boxes.Clear();
    m_frame->SendMessage(WM_COMMAND, ID_SEARCH_CONDITIONS, 0);
    EXPECT_EQ(boxes.Texts(), refused) << "the condition dialog";
    EXPECT_TRUE(m_frame->m_pSearchConditionDlg == nullptr || m_frame->m_pSearchConditionDlg->GetSafeHwnd() == 0u);

    boxes.Clear();
    const CLatLong before = Centre();
    m_frame->SendMessage(WM_COMMAND, 41116, 0);
    CAddressSearchDlg& address = m_frame->m_dlgAddressSearch;
    ASSERT_NE(address.GetSafeHwnd(), 0u);
    address.SetAddressText(Cp932Literal("神奈川県横浜市西区みなとみらい").c_str());
    wintest::Click(address.GetWidget(), CAddressSearchDlg::IDC_SEARCH);
    QApplication::processEvents();
    EXPECT_EQ(boxes.Texts(), refused) << "the address search";
    EXPECT_EQ(Centre().latitude, before.latitude);
    EXPECT_EQ(Centre().longitude, before.longitude);

    AddressSearchResult result;
    m_doc->m_pSearchDB->SearchAddress(Cp932Literal("神奈川県横浜市西区みなとみらい").c_str(), result);
    EXPECT_EQ(result.status, kAddressNoCity) << "the last area's database is closed";
}

// The search menu's rows, chosen as the user chooses them: each opens its
// window or runs its search, and is offered only when it can run.
TEST_F(SearchDialogsTest, TheSearchMenuReachesEachSearch)
{
    QAction* start = SearchMenuRow(ID_SEARCH_START);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isEnabled()) << "no keyword yet";
    auto* keyword = qobject_cast<QComboBox*>(m_frame->m_wndSearchBar.m_keywordCombo.GetWidget());
    keyword->lineEdit()->setText(QString::fromUtf8("みなとみらい"));
    start = SearchMenuRow(ID_SEARCH_START);
    ASSERT_TRUE(start->isEnabled());
    start->trigger();
    QApplication::processEvents();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_NE(Dialog()->GetSafeHwnd(), 0u) << "検索開始 opens the results";
    EXPECT_FALSE(SearchMenuRow(ID_SEARCH_CONDITIONS)->isEnabled()) << "while the results are open";
    Dialog()->DestroyWindow();

    QAction* conditions = SearchMenuRow(ID_SEARCH_CONDITIONS);
    ASSERT_TRUE(conditions->isEnabled());
    conditions->trigger();
    QApplication::processEvents();
    ASSERT_NE(m_frame->m_pSearchConditionDlg, nullptr);
    EXPECT_NE(m_frame->m_pSearchConditionDlg->GetSafeHwnd(), 0u);
    m_frame->m_pSearchConditionDlg->DestroyWindow();

    SearchMenuRow(41116)->trigger();
    QApplication::processEvents();
    EXPECT_NE(m_frame->m_dlgAddressSearch.GetSafeHwnd(), 0u);
    m_frame->m_dlgAddressSearch.DestroyWindow();

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(SearchMenuRow(41117)->isEnabled()) << "the clipboard holds no text";
    QGuiApplication::clipboard()->setText(QString::fromUtf8("神奈川県横浜市西区みなとみらい"));
    QAction* clipboard = SearchMenuRow(41117);
    ASSERT_TRUE(clipboard->isEnabled());
    clipboard->trigger();
    QApplication::processEvents();  // the command, which posts the place
    QApplication::processEvents();
    ASSERT_NE(m_frame->m_dlgAddressSearch.GetSafeHwnd(), 0u);
    EXPECT_EQ(wintest::Find<QLineEdit>(m_frame->m_dlgAddressSearch.GetWidget(), CAddressSearchDlg::IDC_RESULT)->text(),
              QString::fromUtf8("神奈川県横浜市西区みなとみらい"));
    EXPECT_NEAR(Centre().latitude, kNishiWard.latitude, 0.01);
    EXPECT_NEAR(Centre().longitude, kNishiWard.longitude, 0.01);
    m_frame->m_dlgAddressSearch.DestroyWindow();

    QAction* dictionary = SearchMenuRow(32845);
    ASSERT_NE(dictionary, nullptr);
    ASSERT_TRUE(dictionary->isEnabled());
    dictionary->trigger();
    QApplication::processEvents();
    ASSERT_NE(m_frame->m_pGeoDictionaryDlg, nullptr);
    EXPECT_NE(m_frame->m_pGeoDictionaryDlg->GetSafeHwnd(), 0u);
}

// The pointer over a box of the search bars: the status bar says what the
// box is for, its tool tip names it.
TEST_F(SearchDialogsTest, TheSearchBarsBoxesTellWhatTheyAreFor)
{
    struct Case {
        CComboBox* box;
        const char* status;
        const char* tip;
    };
    const Case cases[] = {
        {&m_frame->m_wndSearchBar.m_itemCombo, "検索を行う項目を選択", "検索項目"},
        {&m_frame->m_wndSearchBar.m_keywordCombo, "検索するｷｰﾜｰﾄﾞを入力する", "検索ｷｰﾜｰﾄﾞ"},
        {&m_frame->m_wndInfoBar.m_genreCombo, "ｲﾝﾀｰﾈｯﾄｼﾞｬﾝﾙの選択", "ｲﾝﾀｰﾈｯﾄ表示のｼﾞｬﾝﾙ選択"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        QWidget* box = c.box->GetWidget();
        QEnterEvent enter(QPointF(2, 2), box->mapTo(box->window(), QPointF(2, 2)), box->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(box, &enter);
        EXPECT_EQ(platform::text::Cp932ToUtf8(m_frame->m_wndStatusBar.GetPaneText(0).view()), c.status);
        EXPECT_EQ(box->toolTip(), QString::fromUtf8(c.tip));
    }
}

// The copy command of a result's menu puts the place of the result it was
// opened on on the clipboard as a hyperlink named after it.
TEST_F(SearchDialogsTest, AResultsCopyIsItsPlaceAsAHyperlink)
{
    TypeKeyword("みなとみらい");
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
    Click(CSearchResultDlg::IDC_SHOW_ONE);
    IOverlayLayer* layer = Dialog()->GetResultList()->GetLayer();
    layer->MoveFirst();
    IOverlayObject* mark = layer->GetNext();
    ASSERT_NE(mark, nullptr);
    QGuiApplication::clipboard()->clear();
    m_frame->SendMessage(WM_COMMAND, 32879);
    EXPECT_FALSE(IsHyperlinkOnClipboard()) << "no result's menu opened yet";
    ASSERT_NE(Dialog()->GetResultList()->GetMarkMenu(mark), nullptr);
    m_frame->SendMessage(WM_COMMAND, 32879);
    CHyperlinkData link;
    ASSERT_TRUE(GetHyperlinkClipboard(link));
    const CString name = Cp932Literal("みなとみらい").c_str();
    EXPECT_EQ(link.m_strFriendlyName, name);
    EXPECT_EQ(link.m_strLocation.Left(name.GetLength() + 1), name + ",");
}

// The program ends with the result window open: the window goes with the
// frame, and its recordset with it, while the document still stands.
TEST_F(SearchDialogsTest, TheProgramEndsWithTheResultWindowOpen)
{
    TypeKeyword("みなとみらい");
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
    Click(CSearchResultDlg::IDC_SHOW_ALL);
    EXPECT_GT(Dialog()->GetResultCount(), 0);
}

// ファイル > 終了 refused by the last question, the document's own, leaves
// either search window open as it was: the results with their frames on
// the map, the conditions with their range.
TEST_F(SearchDialogsTest, AnEndThatIsRefusedLeavesTheSearchWindowsAsTheyWere)
{
    DocumentAskedAtTheEnd end(m_run);
    const auto refusedEnd = [&] {
        EXPECT_TRUE(end.End(IDCANCEL));
        EXPECT_TRUE(end.AskedTheDocumentAlone()) << ::testing::PrintToString(end.Asked());
        EXPECT_EQ(m_run.m_app.m_pMainWnd, m_frame);
        m_doc->m_map.Invalidate(FALSE);
        m_doc->m_map.UpdateWindow();
    };

    TypeKeyword("みなとみらい");
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
    Click(CSearchResultDlg::IDC_SHOW_ALL);
    const int framed = BluePixels();
    EXPECT_GT(framed, 40);
    refusedEnd();
    ASSERT_TRUE(Dialog()->GetSafeHwnd() && Dialog()->IsWindowVisible());
    EXPECT_EQ(wintest::Find<QLineEdit>(Dialog()->GetWidget(), CSearchResultDlg::IDC_KEYWORD)->text(),
              QString::fromUtf8("みなとみらい"));
    EXPECT_EQ(BluePixels(), framed);

    Click(IDCANCEL);
    QWidget* page = CircleOfTwoKilometres();
    ASSERT_NE(page, nullptr);
    CSearchConditionDlg* conditions = m_frame->m_pSearchConditionDlg.get();
    page->findChild<QPushButton*>("1282")->click();
    m_doc->m_map.UpdateWindow();
    const int range = RedPixels();
    EXPECT_GT(range, 100);
    refusedEnd();
    ASSERT_TRUE(conditions->GetSafeHwnd() && conditions->IsWindowVisible());
    EXPECT_EQ(page->findChild<QLineEdit*>("1281")->text(), "2");
    EXPECT_EQ(RedPixels(), range);
}

TEST_F(SearchDialogsTest, EnterWithoutAKeywordStartsNothing)
{
    TypeKeyword("");
    EXPECT_TRUE(Dialog() == nullptr || Dialog()->GetSafeHwnd() == 0u);
    EXPECT_TRUE(m_frame->m_wndSearchBar.IsVisible());
}

// The internet genre bar in mode 1 refuses the whole list and shows the
// current genre again; in mode 0 the whole list may be chosen.
TEST_F(SearchDialogsTest, TheGenreBarKeepsItsGenreWhereTheWholeListIsRefused)
{
    CInternetGenreBar& bar = m_frame->m_wndInfoBar;
    const std::vector<SearchCodeItem> genres = {{51, 0, Cp932Literal("観光").c_str()},
                                                {52, 0, Cp932Literal("市区町村").c_str()}};
    struct Case {
        int mode;
        int chosen;
        int current;
    };
    for (const Case& c : {Case{1, 0, 2}, Case{1, 1, 1}, Case{0, 0, 0}}) {
        bar.SetGenres(genres, 2, c.mode);
        bar.m_genreCombo.SetCurSel(c.chosen);
        EXPECT_EQ(bar.ChooseGenre(c.chosen), c.current) << c.mode << " " << c.chosen;
        EXPECT_EQ(bar.m_genreCombo.GetCurSel(), c.current);
    }
    CString all;
    bar.m_genreCombo.GetLBText(0, all);
    EXPECT_EQ(all, Cp932Literal("＜全ジャンル＞").c_str());
}

// The genre box draws its own rows in its open list: the whole list's row
// without a background (its text readable when the pointer is on it), a
// genre's row highlighted; the row clicked becomes the bar's genre.
TEST_F(SearchDialogsTest, TheGenreBoxDrawsItsRowsAndTakesTheOneClicked)
{
    CInternetGenreBar& bar = m_frame->m_wndInfoBar;
    ASSERT_EQ(bar.m_genreCombo.m_nKind, COwnerDrawCombo::kGenreList);
    auto* box = qobject_cast<QComboBox*>(bar.m_genreCombo.GetWidget());
    ASSERT_NE(box, nullptr);
    ASSERT_GE(box->count(), 3);
    bar.SyncSelection();
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible()) << "the click opens the list";

    const QRgb highlight = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    struct RowCase {
        int row;
        bool highlighted;
    };
    for (const RowCase& c : {RowCase{0, false}, RowCase{1, true}}) {
        const QRect place = list->visualRect(list->model()->index(c.row, 0));
        wintest::SendMouse(list->viewport(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, place.center());
        const QImage shown = list->viewport()->grab().toImage().copy(place);
        int highlighted = 0, text = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                highlighted += shown.pixel(x, y) == highlight;
                text += qGray(shown.pixel(x, y)) < 100;
            }
        EXPECT_EQ(highlighted > shown.width() * shown.height() / 2, c.highlighted) << "row " << c.row;
        if (!c.highlighted) {
            EXPECT_GT(text, 0) << "row " << c.row << ": its text shows";
        }
    }

    const QRect second = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(box->currentIndex(), 2);
    EXPECT_EQ(bar.GetCurrentGenre(), 2);
}

// The bars' display mode chosen on a bar's mode menu reaches the search
// bar, which lays its buttons out for it; its boxes stay.
TEST_F(SearchDialogsTest, TheSearchBarFollowsTheBarsDisplayMode)
{
    auto* search = qobject_cast<QToolBar*>(m_frame->m_wndSearchBar.GetWidget());
    ASSERT_NE(search, nullptr);
    const auto choose = [this](UINT nID) {
        std::vector<wintest::MenuItem> shown;
        wintest::ChooseWhenShown(nID, shown);
        CKivIconBar& icons = m_frame->m_wndIconBar;
        icons.ShowTextModeMenu(&icons, 10, 10);
        QCoreApplication::sendPostedEvents();
    };
    struct ModeCase {
        UINT nID;
        Qt::ToolButtonStyle style;
    };
    // The last is the mode the program starts in.
    for (const ModeCase& c : {ModeCase{ID_TEXTMODE_IMAGES_AND_TEXT, Qt::ToolButtonTextUnderIcon},
                              ModeCase{ID_TEXTMODE_TEXT, Qt::ToolButtonTextOnly}}) {
        choose(c.nID);
        EXPECT_EQ(search->toolButtonStyle(), c.style) << c.nID;
        EXPECT_TRUE(m_frame->m_wndSearchBar.m_keywordCombo.GetWidget()->isVisible());
    }
}

TEST_F(SearchDialogsTest, AnAddressMovesTheMapIntoItsTown)
{
    m_frame->SendMessage(WM_COMMAND, 41116, 0);
    CAddressSearchDlg& dialog = m_frame->m_dlgAddressSearch;
    ASSERT_NE(dialog.GetSafeHwnd(), 0u);
    m_doc->MoveMapTo(CLatLong(35.681, 139.767), lmNoChange, 0);
    dialog.SetAddressText(Cp932Literal("神奈川県横浜市西区みなとみらい").c_str());
    dialog.Search();
    QApplication::processEvents();
    EXPECT_NEAR(Centre().latitude, kNishiWard.latitude, 0.01);
    EXPECT_NEAR(Centre().longitude, kNishiWard.longitude, 0.01);
}

// Addresses of each prefecture, with and without it, through the address
// search dialog: each finds its own municipality's town and moves the map
// to its place, or says it found none; never a town of another prefecture
// (日光市 is 206 of Tochigi as 府中市 is of Tokyo).
TEST_F(SearchDialogsTest, AnAddressFindsItsOwnMunicipalitysTown)
{
    // Prefecture, municipality and town of the sources -> their position.
    const std::filesystem::path sources = KIV_SAMPLE_DIR "/src/search";
    const std::vector<std::string> addresses = SampleTownAddresses(sources);
    const std::vector<tsv::Row> rows = tsv::ReadTable(sources / "towns.tsv");
    std::map<std::string, CLatLong> towns;
    for (size_t row = 0; row < rows.size(); ++row)
        towns[addresses[row]] = CLatLong(std::stod(rows[row].at(2)), std::stod(rows[row].at(3)));

    wintest::MessageBoxRecorder boxes;
    m_frame->SendMessage(WM_COMMAND, 41116, 0);
    CAddressSearchDlg& dialog = m_frame->m_dlgAddressSearch;
    ASSERT_NE(dialog.GetSafeHwnd(), 0u);
    struct Case {
        const char* address;
        const char* found;  // none: not found
    };
    const Case cases[] = {
        {"東京都府中市宮町", "東京都府中市宮町"},
        {"府中市宮町", "東京都府中市宮町"},
        {"千葉県市川市八幡", "千葉県市川市八幡"},
        {"市川市八幡", "千葉県市川市八幡"},
        {"横浜市中区山下町", "神奈川県横浜市中区山下町"},
        {"茨城県水戸市三の丸", "茨城県水戸市三の丸"},
        {"日光市今市", "栃木県日光市今市"},
        {"群馬県前橋市大手町", "群馬県前橋市大手町"},
        {"さいたま市浦和区高砂", "埼玉県さいたま市浦和区高砂"},
        // Villages the postal list names by no town are found whole.
        {"東京都利島村", "東京都利島村"},
        {"青ヶ島村", "東京都青ヶ島村"},
        // Municipalities by their official names, and by the names the
        // postal list writes (after their island or county).
        {"東京都八丈町大賀郷", "東京都八丈町大賀郷"},
        {"東京都三宅村阿古", "東京都三宅村阿古"},
        {"東京都八丈島八丈町三根", "東京都八丈町三根"},
        {"三宅島三宅村坪田", "東京都三宅村坪田"},
        {"埼玉県伊奈町小室", "埼玉県伊奈町小室"},
        {"神奈川県足柄上郡中井町比奈窪", "神奈川県中井町比奈窪"},
        {"府中市今市", nullptr},
        {"東京都日光市今市", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        boxes.Clear();
        m_doc->MoveMapTo(CLatLong(35.681, 139.767), lmNoChange, 0);
        const CLatLong before = Centre();
        dialog.SetAddressText(Cp932Literal(c.address).c_str());
        wintest::Click(dialog.GetWidget(), CAddressSearchDlg::IDC_SEARCH);
        QApplication::processEvents();
        const QString result =
            wintest::Find<QLineEdit>(dialog.GetWidget(), CAddressSearchDlg::IDC_RESULT)->text();
        if (!c.found) {
            EXPECT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(result, QString::fromUtf8(" 該当なし"));
            EXPECT_EQ(Centre().latitude, before.latitude);
            EXPECT_EQ(Centre().longitude, before.longitude);
            continue;
        }
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(result, QString::fromUtf8(c.found));
        ASSERT_EQ(towns.count(c.found), 1u);
        EXPECT_NEAR(Centre().latitude, towns.at(c.found).latitude, 0.01);
        EXPECT_NEAR(Centre().longitude, towns.at(c.found).longitude, 0.01);
    }
}

// A municipality named without a town is found, though its town is not:
// the person is told of the town, not that there is no such municipality.
TEST_F(SearchDialogsTest, AnAddressOfAMunicipalityAloneFindsItButNoTown)
{
    wintest::MessageBoxRecorder boxes;
    m_frame->SendMessage(WM_COMMAND, 41116, 0);
    CAddressSearchDlg& dialog = m_frame->m_dlgAddressSearch;
    ASSERT_NE(dialog.GetSafeHwnd(), 0u);
    for (const char* address : {"東京都八丈町", "東京都三宅村", "埼玉県伊奈町"}) {
        SCOPED_TRACE(address);
        boxes.Clear();
        dialog.SetAddressText(Cp932Literal(address).c_str());
        wintest::Click(dialog.GetWidget(), CAddressSearchDlg::IDC_SEARCH);
        QApplication::processEvents();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"町・大字名が見つかりません"});
    }
}

TEST_F(SearchDialogsTest, APlaceOutsideTheMapShowsTheOutOfRangeWindow)
{
    CKivApp* app = GetKivApp();
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->m_outOfRangeDlg.GetSafeHwnd(), 0u);
    for (int time = 0; time < 2; ++time) {
        m_frame->SendMessage(UM_SHOW_PLACE, 0, reinterpret_cast<LPARAM>(new SearchPlace{0, "far", -40.0, 100.0}));
        ASSERT_NE(app->m_outOfRangeDlg.GetSafeHwnd(), 0u) << time;
        // OK closes it: the next refused move shows it again.
        app->m_outOfRangeDlg.GetWidget()->findChild<QPushButton*>(QString::number(IDOK))->click();
        EXPECT_EQ(app->m_outOfRangeDlg.GetSafeHwnd(), 0u);
    }
}

// The condition dialog of the program: a prefecture and a city limit a
// town search to that city's towns.
TEST_F(SearchDialogsTest, APrefectureAndACityLimitATownSearch)
{
    m_frame->SendMessage(WM_COMMAND, ID_SEARCH_CONDITIONS, 0);
    CSearchConditionDlg* conditions = m_frame->m_pSearchConditionDlg.get();
    ASSERT_NE(conditions, nullptr);
    ASSERT_NE(conditions->GetSafeHwnd(), 0u);
    QWidget* window = conditions->GetWidget();
    PickRow(window, 1020, QString::fromUtf8("神奈川県"));
    PickRow(window, 1279, QString::fromUtf8("横浜市西区"));
    window->findChild<QPushButton*>(QString::number(CSearchConditionDlg::IDC_SEARCH))->click();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u) << "the results take the dialog's place";
    EXPECT_EQ(conditions->GetSafeHwnd(), 0u);
    auto* list = Dialog()->GetWidget()->findChild<QTreeWidget*>(QString::number(CSearchResultDlg::IDC_LIST));
    ASSERT_GT(list->topLevelItemCount(), 0);
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        EXPECT_EQ(list->topLevelItem(row)->text(1), QString::fromUtf8("神奈川県横浜市西区"));
}

// A circle of 2 km round a place of the map limits the search to the rows
// within 2,000 m and shows its red range on the map.
TEST_F(SearchDialogsTest, ACircleOnTheMapLimitsASearchAndShowsItsRange)
{
    QWidget* page = CircleOfTwoKilometres();
    ASSERT_NE(page, nullptr);
    QWidget* window = m_frame->m_pSearchConditionDlg->GetWidget();
    const int before = RedPixels();
    page->findChild<QPushButton*>("1282")->click();
    m_doc->m_map.UpdateWindow();
    EXPECT_GT(RedPixels(), before + 100) << "the red range";

    window->findChild<QPushButton*>(QString::number(CSearchConditionDlg::IDC_SEARCH))->click();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
    CDaoRecordset* set = m_doc->m_pSearchHost->GetResultSet();
    const std::vector<SearchResultItem>& hits = m_doc->m_pSearchHost->GetResults();
    ASSERT_FALSE(hits.empty());
    LONG latitude = 0, longitude = 0;
    LatLongToMsec(kNishiWard, &latitude, &longitude);
    for (const SearchResultItem& hit : hits) {
        set->SetAbsolutePosition(hit.position);
        CLatLong position;
        ASSERT_TRUE(DecodeStoredPosition(set->GetFieldValue(Cp932Literal("緯度").c_str()),
                                         set->GetFieldValue(Cp932Literal("経度").c_str()), position));
        LONG hitLatitude = 0, hitLongitude = 0;
        LatLongToMsec(position, &hitLatitude, &hitLongitude);
        EXPECT_LE(m_doc->m_map.GetDistance(latitude, longitude, hitLatitude, hitLongitude), 2000.0);
    }
}

// The circle's red range goes from the map with the dialog that shows it,
// the condition dialog or the results searched in it, however the window is
// closed. With the search bar hidden nothing else moves on the frame at the
// close: the map the person sees is still what a fresh paint of it shows.
TEST_F(SearchDialogsTest, TheCirclesRangeGoesWithItsDialog)
{
    struct End {
        const char* what;
        bool results;
        std::function<void(QWidget*)> close;
    };
    const auto click = [](int nID) { return [nID](QWidget* window) { wintest::Click(window, nID); }; };
    const auto escape = [](QWidget* window) { wintest::SendKey(window, Qt::Key_Escape); };
    const auto closeBox = [](QWidget* window) { window->close(); };
    const End ends[] = {
        {"conditions, 閉じる", false, click(CSearchConditionDlg::IDC_CLOSE)},
        {"conditions, Escape", false, escape},
        {"conditions, close box", false, closeBox},
        {"results, 閉じる", true, click(IDCANCEL)},
        {"results, Escape", true, escape},
        {"results, close box", true, closeBox},
    };
    const QRgb red = qRgb(255, 0, 0);
    CKivMapEx& map = m_doc->m_map;
    const auto seen = [&map] { return programtest::SeenMap(map); };
    const auto repainted = [&map] { return programtest::RepaintedMap(map); };
    ASSERT_TRUE(programtest::ChooseMenuRow(m_frame, 32856));  // 表示 > 検索バー
    ASSERT_FALSE(m_frame->m_wndSearchBar.IsVisible());
    m_doc->MoveMapTo(kNishiWard, lmNoChange, 0);
    LONG latitude = 0, longitude = 0, x = 0, y = 0;
    LatLongToMsec(kNishiWard, &latitude, &longitude);
    ASSERT_TRUE(map.GetLogPoint(latitude, longitude, &x, &y));
    const int bare = CountOf(repainted(), red);
    for (const End& end : ends) {
        SCOPED_TRACE(end.what);
        QAction* row = SearchMenuRow(ID_SEARCH_CONDITIONS);
        ASSERT_TRUE(row && row->isEnabled());
        row->trigger();
        QApplication::processEvents();
        CSearchConditionDlg* conditions = m_frame->m_pSearchConditionDlg.get();
        ASSERT_TRUE(conditions && conditions->GetSafeHwnd());
        QWidget* window = conditions->GetWidget();
        window->findChild<QTabBar*>()->setCurrentIndex(1);
        QApplication::processEvents();
        programtest::DoubleClick(map.GetWidget(), QPoint(x, y));
        wintest::Find<QLineEdit>(window, CSearchCircleDlg::IDC_RADIUS)->setText("2");
        if (auto* show = wintest::Find<QCheckBox>(window, CSearchCircleDlg::IDC_SHOW); !show->isChecked())
            show->click();
        wintest::Click(window, CSearchCircleDlg::IDC_CONFIRM);
        if (end.results) {
            wintest::Click(window, CSearchConditionDlg::IDC_SEARCH);
            ASSERT_TRUE(Dialog() && Dialog()->GetSafeHwnd());
            window = Dialog()->GetWidget();
        }
        const QImage ranged = seen();
        ASSERT_GT(CountOf(ranged, red), bare + 100) << SavedAs(ranged, "search-range");

        end.close(window);
        QApplication::processEvents();
        ASSERT_TRUE(m_frame->m_pSearchConditionDlg->GetSafeHwnd() == 0 && (!Dialog() || !Dialog()->GetSafeHwnd()));
        const QImage left = seen();
        EXPECT_EQ(DifferingPixels(left, repainted()), 0) << SavedAs(left, "search-range-closed");
        EXPECT_EQ(CountOf(left, red), bare) << SavedAs(left, "search-range-closed");
    }
}

// "その他の設定>>" unfolds the options below the condition dialog's
// buttons and "<<" folds them away again: the window is then as large as
// it opened, though its lists were filled since.
TEST_F(SearchDialogsTest, TheConditionDialogFoldsBackToItsOpeningSize)
{
    QAction* conditions = SearchMenuRow(ID_SEARCH_CONDITIONS);
    ASSERT_NE(conditions, nullptr);
    conditions->trigger();
    QApplication::processEvents();
    ASSERT_NE(m_frame->m_pSearchConditionDlg, nullptr);
    ASSERT_NE(m_frame->m_pSearchConditionDlg->GetSafeHwnd(), 0u);
    QWidget* window = m_frame->m_pSearchConditionDlg->GetWidget();
    auto* more = wintest::Find<QPushButton>(window, CSearchConditionDlg::IDC_MORE);
    ASSERT_NE(more, nullptr);
    const QSize opened = window->size();
    more->click();
    QApplication::processEvents();
    const QSize unfolded = window->size();
    more->click();
    QApplication::processEvents();
    EXPECT_GT(unfolded.height(), opened.height());
    EXPECT_EQ(window->size(), opened) << "unfolded " << unfolded.width() << "x" << unfolded.height();
}

// A search of a kind without a condition asks first: "検索条件設定" opens
// the condition dialog instead, "検索開始" with the box ticked searches
// and asks no more.
TEST_F(SearchDialogsTest, ASearchWithoutAConditionAsksFirst)
{
    m_doc->m_pSearchDB->m_bSearchNotice = TRUE;
    m_doc->m_pSearchDB->m_condition.Reset(true);
    wintest::WhileModal({[](QWidget* dialog) { wintest::Click(dialog, CSearchConfirmDlg::IDC_CONDITIONS); }});
    TypeKeyword("みなとみらい");
    ASSERT_NE(m_frame->m_pSearchConditionDlg, nullptr);
    EXPECT_NE(m_frame->m_pSearchConditionDlg->GetSafeHwnd(), 0u);
    EXPECT_TRUE(Dialog() == nullptr || Dialog()->GetSafeHwnd() == 0u);
    m_frame->m_pSearchConditionDlg->DestroyWindow();

    wintest::WhileModal({[](QWidget* dialog) {
        wintest::Find<QCheckBox>(dialog, CSearchConfirmDlg::IDC_NO_MORE)->click();
        wintest::Click(dialog, IDOK);
    }});
    TypeKeyword("みなとみらい");
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_NE(Dialog()->GetSafeHwnd(), 0u);
    EXPECT_FALSE(m_doc->m_pSearchDB->m_bSearchNotice);
}

// An area's genre number that its genre list does not have: the genre bar
// shows the first genre, which the layer shows (all genres are not offered
// in the atlas's internet mode).
class UnknownGenreTest : public SearchDialogsTest {
protected:
    void SetUp() override
    {
        std::string ini = m_machine.ReadAtlasFile("sample/Sample.ini");
        const size_t environ = ini.find("[environ]");
        ASSERT_NE(environ, std::string::npos);
        ini.insert(ini.find('\n', environ) + 1, "internetcurrentgenreno=99\r\n");
        m_machine.WriteAtlasFile("sample/Sample.ini", ini);
        SearchDialogsTest::SetUp();
    }
};

TEST_F(UnknownGenreTest, TheGenreBarShowsTheGenreTheLayerShows)
{
    const std::vector<SearchCodeItem>& genres = m_doc->m_pSearchDB->m_condition.m_genres;
    ASSERT_FALSE(genres.empty());
    auto* combo = qobject_cast<QComboBox*>(m_frame->m_wndInfoBar.m_genreCombo.GetWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(m_doc->m_pSearchHost->GetInternetGenreList()->m_nGenre, 1);
}

// 水戸市役所 given an Osaka number whose exchange has three digits (and a
// genre of the telephone kind), in an area whose numbers changed to four
// (its notice at the start turned off).
class OsakaNumbersTest : public SearchDialogsTest {
protected:
    void SetUp() override
    {
        {
            CDaoDatabase database;
            database.Open("K:\\SAMPLE\\DATA\\Search.mdb", FALSE, FALSE, ";PWD=QRMWZPLDXBNJ4");
            const char* sql = "INSERT INTO 詳細テーブル VALUES (1, '06-123-4567');"
                              "INSERT INTO ジャンルテーブル VALUES (39, '電話のある役所', 3, 4);"
                              "UPDATE 施設データテーブル SET 詳細ID = 1, ジャンルID = 39 WHERE タイトル = '水戸市役所';";
            ASSERT_EQ(sqlite3_exec(database.GetConnection(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(database.GetConnection());
        }
        std::string ini = m_machine.ReadAtlasFile("sample/Sample.ini");
        const size_t environ = ini.find("[environ]");
        ASSERT_NE(environ, std::string::npos);
        ini.insert(ini.find('\n', environ) + 1, "phonenochangearea=1\r\nphonenochanged=0\r\nphonenochangeok=0\r\n");
        m_machine.WriteAtlasFile("sample/Sample.ini", ini);
        SearchDialogsTest::SetUp();
    }
    QString Number() const
    {
        auto* list = wintest::Find<QTreeWidget>(Dialog()->GetWidget(), CSearchResultDlg::IDC_LIST);
        return list && list->topLevelItemCount() > 0 ? list->topLevelItem(0)->text(2) : QString();
    }
};

// The form chosen from the tools menu while the results are open is the one
// they show (and dial) at once, not after the next page.
TEST_F(OsakaNumbersTest, OpenResultsShowTheNumberFormChosen)
{
    TypeKeyword("水戸市役所", 2);
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_NE(Dialog()->GetSafeHwnd(), 0u);
    EXPECT_EQ(Number(), "06-123-4567");

    for (const auto& [choice, shown] : {std::pair{CPhoneNumberUpdateDlg::IDC_UPDATE, "06-6123-4567"},
                                        std::pair{CPhoneNumberUpdateDlg::IDC_KEEP, "06-123-4567"}}) {
        const wintest::WhenModalHasTheKeyboard answer([choice = choice](QWidget* dialog) {
            wintest::Find<QRadioButton>(dialog, choice)->click();
            wintest::Click(dialog, IDOK);
        });
        ASSERT_TRUE(programtest::ChooseMenuRow(m_frame, ID_PHONE_NUMBERS));
        ASSERT_TRUE(answer.Came());
        EXPECT_EQ(Number(), shown);
    }
}

} // namespace
