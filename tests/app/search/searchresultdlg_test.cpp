// The result window over a search of the fixture's database, on the fake
// map: its pages, showing one and all hits, the link option, a damaged
// result, a postal hit without a position and the telephone call.

#include "searchmapfixture.h"

#include "support/dialogdriver.h"
#include "support/widgetinput.h"
#include "support/modempeer.h"

#include "app/search/searchresultdlg.h"
#include "app/traffic/kivtapiline.h"
#include "foundation/arcmsec.h"
#include "foundation/dblatlong.h"
#include "platform/text/cp932.h"
#include "platform/win/keyboard.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// Positions such as "1/60" and the two-digit town names are written out in the tests, so a change
// here has to reach them as well; from 100 towns on the names would no longer have one width.
constexpr int kTowns = 60;

// Positions inside the fake map's window (36 N, 139 E at its top left).
std::string Towns()
{
    // Each town lies 0.0001 degrees south and east of the one before, and its order number is i +
    // 1, so hit i can be told by its position alone: town 2 is at 35.9948, 139.0012, the numbers
    // the map calls are compared with.
    std::string rows;
    for (int i = 0; i < kTowns; ++i) {
        char row[128];
        std::snprintf(row, sizeof row, "町%02d\t\t%.6f\t%.6f\t13\t101\t%d\n", i, 35.995 - i * 0.0001,
                      139.001 + i * 0.0001, i + 1);
        rows += row;
    }
    return rows;
}

// Holds the window under test and the helpers that work it by control ID. SetUp fills the tables
// and opens the search; Open then runs a search and shows the window on its hits, and the tests
// read the list, the label, the marks and the message boxes. Row numbers in Row and Select count
// from the top of the page, not from the first hit.
class SearchResultDlgTest : public SearchMapTest {
protected:
    void SetUp() override
    {
        SearchMapTest::SetUp();
        // All rows go in before OpenSearch, which builds the database from them; rows set later
        // need another OpenSearch, as HitsWithoutAPlaceToShowAreTold does it.
        m_db.SetRows("categories.tsv", "1\t町・大字\n2\t郵便番号\n3\t電話番号\n4\t施設\n");
        m_db.SetRows("prefectures.tsv", "13\t東京都\t1\t1\n");
        m_db.SetRows("cities.tsv", "13\t101\t千代田区\t1\t1\n");
        m_db.SetRows("genres.tsv", "21\t町域\t2\t2\n31\t病院\t3\t4\n");
        m_db.SetRows("majorgenres.tsv", "2\t郵便番号\n4\t官公庁\n");
        m_db.SetRows("towns.tsv", Towns());
        m_db.SetRows("postalcodes.tsv", "100-0001\t1\n100-0002\t2\n");
        // The first row points at postal code 1 and position 1; the second points at postal code 2
        // and leaves its position empty, which gives a hit that is found but has no place on the
        // map.
        m_db.SetRows("postaltowns.tsv", "有位置\t\t13\t101\t1\t1\t21\n無位置\t\t13\t101\t2\t\t21\n");
        m_db.SetRows("positions.tsv", "1\t35.99\t139.002\n");
        // The number is stored with a three-digit exchange. AFacilityIsDialledAndHungUp expects it
        // shown and dialled as 06-6123-4567 once phoneUpdate is set.
        m_db.SetRows("details.tsv", "1\t06-123-4567\n");
        m_db.SetRows("facilities.tsv", "大阪病院\t35.99\t139.003\t13\t101\t31\t1\n");
        OpenSearch();
    }
    void TearDown() override
    {
        // The window goes first: it works on the host's recordset and has its layers in the
        // container, and the base class deletes both.
        m_dialog.reset();
        SearchMapTest::TearDown();
    }

    // The search's hits handed to the host, and the window open on them.
    void Open(LONG kind, const char* keyword)
    {
        m_search->SetKeyword(kind, Cp932Literal(keyword).c_str(), {});
        // Search fills the host's results and returns the recordset they refer to, which the host
        // then owns. A window still open on the former recordset has to be closed before this line
        // replaces it.
        m_host.set.reset(m_search->Search(m_host.results));
        ASSERT_NE(m_host.set, nullptr);
        Show();
    }
    void Show()
    {
        m_dialog = std::make_unique<CSearchResultDlg>(&m_host);
        ASSERT_TRUE(m_dialog->Create(&m_parent));
        m_dialog->ShowWindow(SW_SHOW);
        // The events are worked off so that the list has its final size and rows before a test
        // counts or clicks them.
        QApplication::processEvents();
    }
    QWidget* Window() const { return m_dialog->GetWidget(); }
    QTreeWidget* List() const { return wintest::Find<QTreeWidget>(Window(), CSearchResultDlg::IDC_LIST); }
    bool Enabled(int nID) const { return wintest::Find<QWidget>(Window(), nID)->isEnabled(); }
    void Click(int nID) const { wintest::Click(Window(), nID); }
    std::string Row(int row, int column = 0) const { return List()->topLevelItem(row)->text(column).toStdString(); }
    std::string Position() const
    {
        // The label reads selected hit/number of hits, counted from 1 over all hits and not over
        // the page.
        return wintest::Find<QLabel>(Window(), CSearchResultDlg::IDC_POSITION)->text().toStdString();
    }
    int Marks() const { return m_dialog->GetResultCount(); }
    // The list holds just the rows of the current page, so its item count is the page size and not
    // the number of hits.
    int PageRows() const { return List()->topLevelItemCount(); }
    // The user clicks the row.
    void Select(int row) const
    {
        QTreeWidget* list = List();
        // The rectangle is in the viewport's coordinates, so the mouse events go to the viewport
        // and not to the list itself.
        const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
        wintest::SendMouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        wintest::SendMouse(list->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        QApplication::processEvents();
    }

    std::unique_ptr<CSearchResultDlg> m_dialog;
    wintest::MessageBoxRecorder m_recorder;
    // A reference to the recorder's own list, so it shows each new box and is empty after Clear.
    // It is bound when the fixture is constructed and therefore has to be declared after
    // m_recorder.
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};

TEST_F(SearchResultDlgTest, PagesHoldWhatFitsAndThePagingKeepsTheLastPageFull)
{
    Open(1, "町");
    ASSERT_EQ(m_host.results.size(), static_cast<size_t>(kTowns));
    const int rows = PageRows();
    ASSERT_GE(rows, 1);
    // With fewer than 30 rows a page the second page cannot be the last one, which the first step
    // relies on when it expects the page down button enabled.
    ASSERT_LT(rows, kTowns / 2);
    EXPECT_EQ(Row(0), "町00");
    EXPECT_EQ(Row(0, 1), "東京都千代田区");
    EXPECT_EQ(Position(), "1/60");
    EXPECT_FALSE(Enabled(CSearchResultDlg::IDC_FIRST));
    EXPECT_FALSE(Enabled(CSearchResultDlg::IDC_PAGE_UP));

    // Each step: what it sends, the first hit of the page and the selected one.
    struct Step {
        const char* what;
        std::function<void()> act;
        int first;
        int selected;
    };
    // Both helpers send the window the message itself instead of working the button or the key, so
    // a step is one move and does not hang on a repeat timer or the focus.
    auto repeat = [this](int nID) { return [this, nID] { m_dialog->SendMessage(UM_REPEAT_BUTTON, nID, 0); }; };
    auto key = [this](UINT vk) { return [this, vk] { m_dialog->SendMessage(WM_KIV_LISTEDGE, vk, 0); }; };
    // The steps build on each other, so their order matters. With 10 rows a page: the last page
    // starts at hit 50 with 59 selected; page up gives 40 and 40; up from there turns to the page
    // at 30 and selects its bottom hit 39; down turns back to 40 and selects 40.
    const Step steps[] = {
        {"page down", repeat(CSearchResultDlg::IDC_PAGE_DOWN), rows, rows},
        {"page up", repeat(CSearchResultDlg::IDC_PAGE_UP), 0, 0},
        {"up on the first page", key(VK_UP), 0, 0},
        {"last", [this] { Click(CSearchResultDlg::IDC_LAST); }, kTowns - rows, kTowns - 1},
        {"down on the last hit", key(VK_DOWN), kTowns - rows, kTowns - 1},
        {"page up from the end", repeat(CSearchResultDlg::IDC_PAGE_UP), kTowns - 2 * rows, kTowns - 2 * rows},
        {"up on the first row", key(VK_UP), kTowns - 3 * rows, kTowns - 2 * rows - 1},
        {"down on the last row", key(VK_DOWN), kTowns - 2 * rows, kTowns - 2 * rows},
        {"first", [this] { Click(CSearchResultDlg::IDC_FIRST); }, 0, 0},
    };
    for (const Step& step : steps) {
        step.act();
        // The page stays full after every step: at the end the list moves back to start at kTowns
        // - rows instead of showing a short rest.
        EXPECT_EQ(PageRows(), rows) << step.what;
        EXPECT_EQ(Row(0), "町" + std::string(step.first < 10 ? "0" : "") + std::to_string(step.first)) << step.what;
        EXPECT_EQ(Position(), std::to_string(step.selected + 1) + "/60") << step.what;
        const bool atEnd = step.first + rows == kTowns;
        EXPECT_EQ(Enabled(CSearchResultDlg::IDC_PAGE_DOWN), !atEnd) << step.what;
        EXPECT_EQ(Enabled(CSearchResultDlg::IDC_LAST), !atEnd) << step.what;
        EXPECT_EQ(Enabled(CSearchResultDlg::IDC_FIRST), step.first > 0) << step.what;
    }
    EXPECT_TRUE(m_boxes.empty());
}

// What the list shows is the page: each row of the page shows whole, with
// no scroll bar taking the place of the last, and a list that shows every
// hit leaves ◀ and ▶ gray, while one that cannot gives them the rest.
TEST_F(SearchResultDlgTest, ThePageIsWhatTheListShows)
{
    // "町" finds all 60 towns and "町0" only 町00 to 町09, so a long and a short result are measured
    // by the same rules.
    for (const char* keyword : {"町", "町0"}) {
        Open(1, keyword);
        QTreeWidget* list = List();
        const QRect shown = list->viewport()->rect();
        const int rows = PageRows();
        for (int row = 0; row < rows; ++row)
            EXPECT_TRUE(shown.contains(list->visualItemRect(list->topLevelItem(row)))) << keyword << " row " << row;
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << keyword;
        EXPECT_FALSE(list->verticalScrollBar()->isVisible()) << keyword;
        // Whether the ten hits fit depends on the list's height, so the expected state of the
        // button is worked out from the rows shown and not fixed for each keyword.
        const bool whole = rows == static_cast<int>(m_host.results.size());
        EXPECT_EQ(Enabled(CSearchResultDlg::IDC_PAGE_DOWN), !whole) << keyword;
        // Closed before the next pass, as Open replaces the recordset this window reads.
        m_dialog.reset();
    }
}

TEST_F(SearchResultDlgTest, ShowingOneOrAllHitsMarksTheMap)
{
    Open(1, "町");
    Click(CSearchResultDlg::IDC_SHOW_ALL);
    EXPECT_EQ(Marks(), kTowns);
    ASSERT_FALSE(m_host.place.calls.empty());
    EXPECT_EQ(m_host.place.calls.back().rfind("region ", 0), 0u) << "the map shows the marks' box";
    // One entry holding the number of hits drawn: showing them all is recorded once, not once for
    // each mark.
    EXPECT_EQ(m_host.recorded, std::vector<int>{kTowns});

    // Row 2 of the first page is hit 2, so the map moves to 35.995 - 0.0002 and 139.001 + 0.0002.
    // The single mark replaces the 60 drawn before.
    Select(2);
    Click(CSearchResultDlg::IDC_SHOW_ONE);
    EXPECT_EQ(Marks(), 1);
    EXPECT_EQ(m_host.place.calls.back(), "move 35.9948,139.0012 0");

    // A pick makes the mark the found place.
    CSearchResultList* list = m_dialog->GetResultList();
    // Only one mark is left on the layer, so the first one GetNext returns after MoveFirst is that
    // of 町02.
    IOverlayLayer* layer = list->GetLayer();
    layer->MoveFirst();
    EXPECT_TRUE(list->OnMarkSelect(layer->GetNext()));
    EXPECT_EQ(m_host.target, Cp932Literal("町02"));

    m_dialog->ClearResults();
    EXPECT_EQ(Marks(), 0);
}

// The telephone facility statement (a right join) selects the genre's
// title and the facility's; the mark takes the facility's, named with its
// table.
TEST_F(SearchResultDlgTest, AFacilitysMarkIsNamedByTheFacilityNotItsGenre)
{
    // The genre's title is 病院 and the facility's 大阪病院, so a name read from the wrong title column
    // shows up in the target.
    Open(kSearchPhoneFacility, "");
    Click(CSearchResultDlg::IDC_SHOW_ALL);
    ASSERT_EQ(Marks(), 1);
    IOverlayLayer* layer = m_dialog->GetResultList()->GetLayer();
    layer->MoveFirst();
    EXPECT_TRUE(m_dialog->GetResultList()->OnMarkSelect(layer->GetNext()));
    EXPECT_EQ(m_host.target, Cp932Literal("大阪病院"));
}

// Tries the limit from both sides with the same 60 towns repeated: 2999 hits are all drawn, 3000
// give a message and no mark at all, not the first 2999.
TEST_F(SearchResultDlgTest, AllHitsAreDrawnOnlyBelow3000)
{
    m_search->SetKeyword(1, Cp932Literal("町").c_str(), {});
    m_host.set.reset(m_search->Search(m_host.results));
    ASSERT_NE(m_host.set, nullptr);
    // A copy, since the host's list is cleared and refilled on each pass. Every repeated hit still
    // refers to a row that the recordset has.
    const std::vector<SearchResultItem> rows = m_host.results;
    for (const size_t total : {2999u, 3000u}) {
        m_host.results.clear();
        for (size_t i = 0; i < total; ++i)
            m_host.results.push_back(rows[i % rows.size()]);
        // Closing the window at the end of the first pass deleted the recordset. The new search
        // writes its hits to a list of its own, so the enlarged one in the host stays as it is.
        if (!m_host.set) {
            m_search->SetKeyword(1, Cp932Literal("町").c_str(), {});
            std::vector<SearchResultItem> again;
            m_host.set.reset(m_search->Search(again));
        }
        Show();
        // Cleared after the window has opened, so that only what the button reports is compared.
        m_recorder.Clear();
        Click(CSearchResultDlg::IDC_SHOW_ALL);
        if (total == 2999) {
            EXPECT_EQ(Marks(), 2999);
            EXPECT_TRUE(m_boxes.empty());
        } else {
            EXPECT_EQ(Marks(), 0);
            EXPECT_EQ(m_boxes, std::vector<std::string>{"3000件以上は表示できません"});
        }
        m_dialog->DestroyWindow();
        EXPECT_EQ(m_host.set, nullptr) << "the window deletes the recordset it read";
    }
}

TEST_F(SearchResultDlgTest, APostalHitWithoutPositionCannotBeShown)
{
    Open(2, "100");
    ASSERT_EQ(PageRows(), 2);
    EXPECT_EQ(Row(0, 1), "有位置");
    EXPECT_TRUE(Enabled(CSearchResultDlg::IDC_SHOW_ONE));
    Select(1);
    EXPECT_EQ(Row(1, 1), "無位置");
    EXPECT_FALSE(Enabled(CSearchResultDlg::IDC_SHOW_ONE));
    // The message comes with a null pointer where a notification has its header; the window must
    // ignore it without reading it.
    m_dialog->SendMessage(WM_NOTIFY, CSearchResultDlg::IDC_LIST, 0);  // nothing for a stray notice
    EXPECT_EQ(Marks(), 0);
    // All hits: the one with a position is marked.
    Click(CSearchResultDlg::IDC_SHOW_ALL);
    EXPECT_EQ(Marks(), 1);
    // None with a position: told, and the map stays.
    m_host.results[0].hasPosition = 0;
    const size_t calls = m_host.place.calls.size();
    m_recorder.Clear();
    Click(CSearchResultDlg::IDC_SHOW_ALL);
    EXPECT_EQ(Marks(), 0);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"表示できる項目が１件もありません"});
    EXPECT_EQ(m_host.place.calls.size(), calls);
}

// Marks west of -30 degrees count 360 degrees further east, the first one
// as well, so the box of two such marks is theirs and not the world's.
TEST_F(SearchResultDlgTest, TheBoxOfMarksWestOf30DegreesIsTheirs)
{
    m_search->SetKeyword(2, "100", {});
    m_host.set.reset(m_search->Search(m_host.results));
    ASSERT_NE(m_host.set, nullptr);
    // The hits are made by hand, as the fixture has no places so far west; the search only
    // supplies the recordset that Fill asks for.
    std::vector<SearchResultItem> entries(2);
    // Counted 360 further east the longitudes are 320 and 310, which makes a box 10 degrees wide.
    // If the first mark stayed at -40 while the second became 310, the box would be 350 degrees
    // wide.
    const double positions[2][2] = {{10.0, -40.0}, {11.0, -50.0}};
    for (int i = 0; i < 2; ++i) {
        DWORD a = 0, b = 0;
        // Hits carry their position in the database's encoded form, a pair of words, so the
        // degrees are turned into milliseconds of arc and then encoded.
        ASSERT_TRUE(EncodeDbLatLong(static_cast<DWORD>(DegreesToMsec(positions[i][0])),
                                    static_cast<DWORD>(DegreesToMsec(positions[i][1])), a, b));
        entries[static_cast<size_t>(i)] = {0, "", 1, static_cast<LONG>(a), static_cast<LONG>(b)};
    }
    CPostalResultList list(&m_host);
    list.AttachMarks();
    EXPECT_TRUE(list.Fill(m_host.set.get(), entries));
    EXPECT_EQ(list.GetMarkCount(), 2);
    EXPECT_EQ(m_host.place.calls.back(), "region 10.0000,-50.0000 11.0000,-40.0000");
}

TEST_F(SearchResultDlgTest, TheLinkOptionShowsEachSelectedHitAtOnce)
{
    Open(1, "町");
    auto* link = wintest::Find<QCheckBox>(Window(), CSearchResultDlg::IDC_LINK);
    link->click();
    EXPECT_TRUE(m_dialog->m_bLink);
    // With the link on, selecting a row already shows it, so the button for one hit is disabled
    // until the link is off again.
    EXPECT_FALSE(Enabled(CSearchResultDlg::IDC_SHOW_ONE));
    EXPECT_EQ(Marks(), 1) << "the selected hit at once";
    // Row 3 is 町03 at 35.9947, 139.0013; the selection alone moves the map, without a button.
    Select(3);
    EXPECT_EQ(m_host.place.calls.back(), "move 35.9947,139.0013 0");
    link->click();
    EXPECT_TRUE(Enabled(CSearchResultDlg::IDC_SHOW_ONE));
    // The option outlives the window.
    m_dialog->DestroyWindow();
    m_host.set.reset();
    m_search->SetKeyword(1, Cp932Literal("町").c_str(), {});
    m_host.set.reset(m_search->Search(m_host.results));
    // Set by hand because the click above switched it off. The same dialog object is created a
    // second time, and its new check box has to take up the member's value.
    m_dialog->m_bLink = TRUE;
    ASSERT_TRUE(m_dialog->Create(&m_parent));
    // The former check box belonged to the destroyed window, so the pointer is looked up again
    // before use.
    EXPECT_TRUE(link = wintest::Find<QCheckBox>(Window(), CSearchResultDlg::IDC_LINK));
    EXPECT_TRUE(link->isChecked());
}

TEST_F(SearchResultDlgTest, ADamagedResultIsToldOnceAndTheWindowStaysUsable)
{
    Open(1, "町");
    // The window is closed and the search run again so that the hits can be damaged before a
    // window first reads them.
    m_dialog->DestroyWindow();
    m_search->SetKeyword(1, Cp932Literal("町").c_str(), {});
    m_host.set.reset(m_search->Search(m_host.results));
    for (SearchResultItem& hit : m_host.results)
        hit.position += 1000;  // rows the recordset does not have
    // Cleared before Show, unlike in the other tests, because the one message is expected while
    // the window opens and fills its first page.
    m_recorder.Clear();
    Show();
    EXPECT_EQ(m_boxes.size(), 1u);
    // Paging and showing all hits read the damaged rows again and must neither add a second box
    // nor leave the layer hidden or in the middle of an update.
    m_dialog->SendMessage(UM_REPEAT_BUTTON, CSearchResultDlg::IDC_PAGE_DOWN, 0);
    Click(CSearchResultDlg::IDC_SHOW_ALL);
    EXPECT_EQ(m_boxes.size(), 1u) << "told once";
    EXPECT_EQ(Marks(), 0);
    CSearchResultList* list = m_dialog->GetResultList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->GetLayer()->IsUpdating()) << "the batch ended";
    EXPECT_TRUE(list->GetLayer()->IsVisible());
    Click(IDCANCEL);
    EXPECT_EQ(m_dialog->GetSafeHwnd(), 0u);
}

// A town, or a link's master, whose stored position is damaged (here none)
// has no place to show: "全件表示" and "１件表示" say so, as for postal hits
// without one.
TEST_F(SearchResultDlgTest, HitsWithoutAPlaceToShowAreTold)
{
    struct Case {
        LONG kind;
        const char* table;
        const char* rows;
    };
    // Both rows leave latitude and longitude empty. The link is found by its title in
    // slaveurls.tsv, whose first column, 10, names the master row in urls.tsv where the position
    // would be.
    const Case cases[] = {
        {1, "towns.tsv", "無座標\t\t\t\t13\t101\t1\n"},
        {5, "urls.tsv", "10\t1\t無座標\t\t\t13\t101\t0\t0\n"},
    };
    // The rows of SetUp are repeated here and extended by category 5 and genre 51, which the
    // search for links needs.
    m_db.SetRows("categories.tsv", "1\t町・大字\n2\t郵便番号\n3\t電話番号\n4\t施設\n5\tインターネット\n");
    m_db.SetRows("genres.tsv", "21\t町域\t2\t2\n31\t病院\t3\t4\n51\t市区町村\t5\t5\n");
    m_db.SetRows("slaveurls.tsv", "10\t無座標\thttps://example.org/none\t51\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The window, the recordset and the search are released in this order, each before what it
        // reads, so nothing still uses the old database when OpenSearch writes the new one.
        m_dialog.reset();
        m_host.set.reset();
        m_search.reset();
        m_db.SetRows(c.table, c.rows);
        OpenSearch();
        Open(c.kind, "無座標");
        m_recorder.Clear();
        for (const int button : {CSearchResultDlg::IDC_SHOW_ALL, CSearchResultDlg::IDC_SHOW_ONE}) {
            SCOPED_TRACE(button);
            // Unlike for a postal hit without a position, the button stays enabled here, and the
            // lack of a place is only told on the click.
            ASSERT_TRUE(Enabled(button));
            Click(button);
            EXPECT_EQ(m_boxes, std::vector<std::string>{"表示できる項目が１件もありません"});
            EXPECT_EQ(Marks(), 0);
            m_recorder.Clear();
        }
    }
}

TEST_F(SearchResultDlgTest, AFacilityIsDialledAndHungUp)
{
    // The peer plays the modem by this script and expects the commands in this order; Finish
    // returns 0 when it went through.
    ModemPeer peer("expect ATE0V1\nreply OK\nexpect ATDT0661234567;\nreply OK\nexpect ATH\nreply OK\n");
    // The caller's location has city code 03, while the facility is in 06, so the call leaves the
    // local area and the number is dialled with its area code: 0661234567. The country code is
    // written in hexadecimal, 51 being 81.
    const std::string tokyo =
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Locations]\r\n\"CurrentLocation\"=dword:00000001\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Locations\\1]\r\n\"Name\"=\"home\"\r\n"
        "\"CountryCode\"=dword:00000051\r\n\"CityCode\"=\"03\"\r\n\r\n";
    m_machine.SetRegistry(ModemDeviceSection(0, peer.Path(), "voice", LINEMEDIAMODE_INTERACTIVEVOICE, kPatientModem) + tokyo);
    m_host.phoneUpdate = 1;
    Open(3, "");
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_EQ(PageRows(), 1);
    EXPECT_EQ(Row(0, 2), "06-6123-4567");
    auto* connect = wintest::Find<QPushButton>(Window(), CSearchResultDlg::IDC_CONNECT);
    EXPECT_EQ(connect->text(), QString::fromUtf8("ＴＥＬ"));
    EXPECT_TRUE(connect->isEnabled());
    // The dialer has been run once by the time the window is open, before any call is made.
    EXPECT_EQ(m_host.dialerRuns, 1);
    // Set up before the click, because the click only returns when the calling window has closed.
    // The hang-up waits for the ";" and carriage return that end the dial command, so ATH cannot
    // overtake it.
    wintest::WhileModal({[&peer](QWidget* calling) {
        EXPECT_TRUE(wintest::PumpUntil([&] { return peer.Received().find(";\r") != std::string::npos; }));
        EXPECT_EQ(wintest::Find<QPushButton>(calling, IDCANCEL)->text(), QString::fromUtf8("切断(&C)"));
        wintest::Click(calling, IDCANCEL);
    }});
    connect->click();
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
    EXPECT_EQ(peer.Received(), "ATE0V1\rATDT0661234567;\rATH\r");
}

// The range circle shows while the window is open; the minimise option
// opens it minimised with all hits drawn; the window resizes with a grip
// and never below its opening size.
TEST_F(SearchResultDlgTest, TheRangeFigureTheMinimiseOptionAndTheSize)
{
    // The settings are indexed by kind - 1, so this is the one for towns. It has to be filled
    // before the search, which takes its range from it.
    SearchSettingInfo& setting = m_search->m_condition.m_settings[0];
    setting.rangeMode = kRangeByCircle;
    setting.showRange = 1;
    setting.centre = CLatLong(35.99, 139.005);
    setting.radius = 5000;
    m_search->m_bMinimizeResult = TRUE;
    m_search->SetKeyword(1, Cp932Literal("町").c_str(), {});
    m_host.set.reset(m_search->Search(m_host.results));
    ASSERT_NE(m_host.set, nullptr);
    Show();
    EXPECT_EQ(m_container->GetCount(), 2) << "the marks' layer and the range's";
    EXPECT_TRUE(m_dialog->IsIconic());
    // Compared with the hits found and not with kTowns, as the circle may leave towns out. No
    // button was clicked: the minimise option alone drew them.
    EXPECT_EQ(Marks(), static_cast<int>(m_host.results.size())) << "the hits inside the circle";
    auto* dialog = qobject_cast<QDialog*>(Window());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isSizeGripEnabled());
    EXPECT_EQ(dialog->minimumSize(), dialog->size());
    Click(IDCANCEL);
    EXPECT_EQ(m_container->GetCount(), 0);
}

// Closing has effects beyond the window: the search object lives on and must not keep the keyword,
// the recordset is deleted through the host, and a linked keyword bar gets its search back exactly
// once.
TEST_F(SearchResultDlgTest, ClosingResetsTheConditionAndGivesTheBarItsSearch)
{
    Open(1, "町");
    m_dialog->m_bKeywordBarLinked = TRUE;
    Click(IDCANCEL);
    EXPECT_EQ(m_host.barRestores, 1);
    EXPECT_TRUE(m_search->m_condition.m_strKeyword.IsEmpty());
    EXPECT_EQ(m_host.set, nullptr);
    EXPECT_EQ(m_container->GetCount(), 0) << "the list's layer went with the window";
}

} // namespace
