// The internet links of places: the search database's readers on a
// fixture of four masters (a grouping master with links in two genres, a
// single link, one whose pull-out is missing, one with its pull-out), and
// the marks of the search's links and of the standing genre layer on the
// fake map.

#include "searchmapfixture.h"

#include "support/messageboxrecorder.h"

#include "app/overlays/overlaystyles.h"
#include "app/search/kivsearchdb.h"
#include "app/search/urlresultlists.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::text::Cp932Literal;

// Masters: 10 groups four links (three of genre 51, one of 52), 20 is a
// single link of genre 52, 30 names a pull-out the table lacks, 40 a
// pull-out it has and lies at 181 degrees east; 50, a single link, has
// lost its link.
void WriteLinks(SearchDbFixture& db)
{
    // SearchDbFixture keeps each table as tab-separated text until Build, so all rows have to be
    // set before it. Category 5 is the internet one, and genres 51 and 52 both belong to it.
    db.SetRows("categories.tsv", "1\t町・大字\n5\tインターネット\n");
    db.SetRows("genres.tsv", "51\t市区町村\t5\t5\n52\t観光\t5\t5\n");
    db.SetRows("urls.tsv", "10\t0\t区の案内\t35.995\t139.002\t13\t101\t0\t0\n"
                           "20\t257\t庭園\t35.994\t139.004\t13\t101\t2\t0\n"
                           "30\t0\t寺\t35.993\t139.006\t13\t101\t0\t99\n"
                           "40\t0\t東の島\t35.992\t181\t13\t101\t0\t1\n"
                           "50\t1\t住所なし\t35.991\t139.008\t13\t101\t0\t0\n");
    // The rows hold master id, title, address and genre. Master 10's links are stored as C, A,
    // 観光協会, B on purpose: the tests expect them back in title order, so rows already sorted would
    // not show that the reader sorts. Master 50 has no row here, which makes it the link that is
    // lost.
    db.SetRows("slaveurls.tsv", "10\tC館\thttps://example.org/c\t51\n"
                                "10\tA館\thttps://example.org/a\t51\n"
                                "10\t観光協会\thttps://example.org/t\t52\n"
                                "10\tB館\thttps://example.org/b\t51\n"
                                "20\t庭園\thttps://example.org/garden\t52\n"
                                "30\t寺\thttps://example.org/temple\t51\n"
                                "40\t島\thttps://example.org/island\t52\n");
    // Only pull-out 1 exists, so master 40 finds its pull-out while master 30, which names 99,
    // does not.
    db.SetRows("pullouts.tsv", "1\t35.99\t179.5\n");
    // After the genre come its arrow flag, its least layer and its greatest layer. The two genres
    // differ in flag and least layer, so a test can tell which row was used.
    db.SetRows("internetgenres.tsv", "51\t0\t30000\t600000\n52\t1\t0\t600000\n");
}

// Joins the link titles with single spaces, in the order they are held, so one comparison checks
// both content and order. The text stays in CP932, and expected values must go through
// Cp932Literal.
std::string Titles(const std::vector<SlaveUrl>& slaves)
{
    std::string titles;
    for (const SlaveUrl& slave : slaves)
        titles += (titles.empty() ? "" : " ") + std::string(slave.title.GetString());
    return titles;
}

// Keeps order and duplicates, so a comparison also shows a master that came twice or in another
// place.
std::vector<LONG> Ids(const std::vector<MasterUrlItem>& items)
{
    std::vector<LONG> ids;
    for (const MasterUrlItem& item : items)
        ids.push_back(item.id);
    return ids;
}

class InternetLinksTest : public ::testing::Test {
protected:
    // The order matters: the rows are set, Build makes the file, its bytes are copied to the
    // machine's path, and only then can Initialize open that path.
    void SetUp() override
    {
        WriteLinks(m_db);
        m_db.Build();
        m_machine.Write("C:\\Book\\Search.mdb", m_db.Folder().Read("Search.mdb"));
        m_search = std::make_unique<CKivSearchDB>(&m_document, "");
        m_search->Initialize("C:\\Book\\Search.mdb");
    }

    TestMachine m_machine;
    SearchDbFixture m_db;
    // Declared before m_search, which holds a pointer to it. Members are destroyed in reverse
    // order, so the search goes first and its pointer stays good until then.
    FakeSearchDocument m_document;
    std::unique_ptr<CKivSearchDB> m_search;
};

TEST_F(InternetLinksTest, MastersOfAGenreComeOnceWithTheirLinksInTheGenre)
{
    struct Case {
        long genre;
        std::vector<LONG> ids;
        std::string firstLinks;
    };
    // Genre -1 takes the masters of every genre, yet 50 is missing even there because it has no
    // link. Master 10 has three links in genre 51 but comes once, and its record then holds just
    // those three, without 観光協会. Genre 99 gives no items, so its title check is skipped.
    const Case cases[] = {
        {-1, {10, 20, 30, 40}, "A館 B館 C館 観光協会"},
        {51, {10, 30}, "A館 B館 C館"},
        {52, {10, 20, 40}, "観光協会"},
        {99, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.genre);
        std::vector<MasterUrlItem> items;
        MasterUrlRecords records;
        m_search->LoadMasterUrlsByGenre(items, records, c.genre);
        EXPECT_EQ(Ids(items), c.ids);
        // Every item has its own record, and the checks below reach the links through the item's
        // pointer, so the records have to stay alive as long as the items are used.
        ASSERT_EQ(records.size(), items.size());
        if (!items.empty()) {
            EXPECT_EQ(Titles(items[0].record->slaves), Cp932Literal(c.firstLinks.c_str()));
        }
    }

    std::vector<MasterUrlItem> items;
    MasterUrlRecords records;
    m_search->LoadMasterUrlsByGenre(items, records, -1);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].title.str(), Cp932Literal("庭園"));
    EXPECT_EQ(items[1].placement, 2);
    // 257 is 0x101. The reader hands it on whole, and IsSingleUrl still has to answer true for it,
    // while CMasterUrlArray::Add cuts the same value to 1.
    EXPECT_EQ(items[1].record->type, 257) << "the reader keeps the stored type";
    EXPECT_TRUE(items[1].record->IsSingleUrl());
    EXPECT_FALSE(items[0].record->IsSingleUrl());
    EXPECT_FALSE(items[0].hasPullOut) << "pull-out 0";
    EXPECT_FALSE(items[2].hasPullOut) << "a pull-out the table lacks";
    ASSERT_TRUE(items[3].hasPullOut);
    EXPECT_NEAR(items[3].pullOut.longitude, 179.5, 1e-6);
    // 181 - 360 = -179. The pull-out at 179.5 needs no fold, so the master and its pull-out end up
    // on opposite sides of the date line.
    EXPECT_NEAR(items[3].position.longitude, -179.0, 1e-6) << "181 degrees east folds";
    EXPECT_NEAR(items[0].position.latitude, 35.995, 1e-6);
}

TEST_F(InternetLinksTest, MastersByIdAreCompletedAndMissingOnesDropped)
{
    std::vector<MasterUrlItem> items(4);
    // 99 exists in no table and is erased from the array, so the items behind it move up. The
    // second 20 stays, because duplicates are the caller's choice and are not merged.
    const LONG ids[] = {20, 10, 99, 20};
    for (size_t i = 0; i < items.size(); ++i)
        items[i].id = ids[i];
    MasterUrlRecords records;
    m_search->LoadMasterUrlsByIds(items, records);
    EXPECT_EQ(Ids(items), (std::vector<LONG>{20, 10, 20}));
    // Three items remain and three records are made: the repeated 20 counts twice here as well.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(items[1].title.str(), Cp932Literal("区の案内"));
    EXPECT_NEAR(items[1].position.longitude, 139.002, 1e-6);
    EXPECT_EQ(Titles(items[1].record->slaves), Cp932Literal("A館 B館 C館 観光協会"));
    EXPECT_EQ(items[0].record->slaves.size(), 1u);

    std::vector<MasterUrlItem> none;
    m_search->LoadMasterUrlsByIds(none, records);
    // The records of the call before are still there, so the loader adds to the array it is given
    // and does not clear it.
    EXPECT_EQ(records.size(), 3u) << "an empty array adds nothing";
}

TEST_F(InternetLinksTest, OneMasterAndItsLinks)
{
    CLatLong position;
    CString title;
    long type = 0;
    ASSERT_TRUE(m_search->GetMasterUrl(40, position, title, type));
    EXPECT_NEAR(position.longitude, -179.0, 1e-6);
    EXPECT_EQ(title.str(), Cp932Literal("東の島"));
    EXPECT_FALSE(m_search->GetMasterUrl(99, position, title, type));

    CMasterUrlArray masters;
    const MasterUrlRecord* record = masters.Add(*m_search, 20, 257);
    // 257 & 0xFF = 1, the same type as a plain single link.
    EXPECT_EQ(record->type, 1) << "the low byte";
    ASSERT_EQ(record->slaves.size(), 1u);
    EXPECT_EQ(record->slaves[0].address, CString("https://example.org/garden"));
    EXPECT_EQ(Titles(masters.Add(*m_search, 10, 0)->slaves), Cp932Literal("A館 B館 C館 観光協会"));
    // An unknown master still gives a record that can be dereferenced, only without links.
    EXPECT_TRUE(masters.Add(*m_search, 99, 1)->slaves.empty());
}

// The marks, on the fake map, in a real overlay container.
class InternetMarksTest : public SearchMapTest {
protected:
    // The base has to set up its fixture before the rows are written, and the search has to be
    // open before the genre table is loaded from it. The list attaches its marks and gets its
    // genre table here but stays hidden, so each test chooses the moment the layer is filled.
    void SetUp() override
    {
        SearchMapTest::SetUp();
        WriteLinks(m_db);
        OpenSearch();
        m_genres = std::make_unique<CInternetGenreList>(&m_host);
        m_genres->AttachMarks();
        m_genres->m_bGenreTable = TRUE;
        m_search->LoadInternetGenreInfo(m_genres->m_genreTable);
        m_host.genreList = m_genres.get();
        m_host.linksMenu.CreateMenu();
        m_host.singleLinkMenu.CreateMenu();
        // Both menus get a popup at position 0, which is where the tests look for it with
        // GetSubMenu(0). Detach gives the popup's handle to the parent menu; without it the local
        // CMenu would destroy the popup at the end of each pass.
        for (CMenu* menu : {&m_host.linksMenu, &m_host.singleLinkMenu}) {
            CMenu popup;
            popup.CreatePopupMenu();
            popup.AppendMenu(MF_STRING, 32796, "connect");
            menu->AppendMenu(MF_POPUP, popup.Detach(), "popup");
        }
    }
    void TearDown() override
    {
        // The list works with the host and the map's marks, so it has to go before the base takes
        // its fixture down. Left to the member's own destruction it would outlive TearDown.
        m_genres.reset();
        SearchMapTest::TearDown();
    }

    // Reads the whole layer from its start. MoveFirst is needed because the layer keeps its own
    // reading position, and GetNext ends the walk with null. The tests rely on the marks coming in
    // the order of their masters.
    static std::vector<IOverlayObject*> Marks(const CSearchResultList& list)
    {
        std::vector<IOverlayObject*> marks;
        IOverlayLayer* layer = list.GetLayer();
        layer->MoveFirst();
        while (IOverlayObject* mark = layer->GetNext())
            marks.push_back(mark);
        return marks;
    }
    static std::string Label(IOverlayObject* mark) { return OverlayQuery<IOverlayText>(mark)->GetLabel().str(); }

    std::unique_ptr<CInternetGenreList> m_genres;
};

TEST_F(InternetMarksTest, ASearchsRowsOfOneMasterGiveOneMark)
{
    m_search->SetKeyword(5, "", {});
    m_host.set.reset(m_search->Search(m_host.results));
    ASSERT_NE(m_host.set, nullptr);
    // An empty keyword takes every link of the internet category: four of master 10 and one each
    // of 20, 30 and 40 make 7 rows. Master 50 has no link and so no row.
    ASSERT_EQ(m_host.results.size(), 7u);
    CUrlResultList list(&m_host);
    list.AttachMarks();
    ASSERT_TRUE(list.Fill(m_host.set.get(), m_host.results));
    const std::vector<IOverlayObject*> marks = Marks(list);
    ASSERT_EQ(marks.size(), 4u) << "one a master";
    // rfind with position 0 tests for a prefix. Several marks make the map fit a region, where a
    // single master makes it move to a point.
    EXPECT_EQ(m_host.place.calls.back().rfind("region ", 0), 0u);
    EXPECT_EQ(m_host.recorded, std::vector<int>{4});

    std::vector<SearchResultItem> none;
    wintest::MessageBoxRecorder boxes;
    EXPECT_FALSE(list.Fill(m_host.set.get(), none)) << "nothing to show leaves the map";
    // The four marks of the search before are gone although Fill returned false: the layer is
    // emptied even when nothing replaces them.
    EXPECT_EQ(Marks(list).size(), 0u);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"表示できる項目が１件もありません"});
}

TEST_F(InternetMarksTest, PickingAMarkOpensTheListOrConnects)
{
    // Showing the layer is what fills it. No genre has been chosen, so all four masters with links
    // appear, with master 10 at index 0 and master 20 at index 1.
    m_genres->SetVisible(TRUE);
    const std::vector<IOverlayObject*> marks = Marks(*m_genres);
    ASSERT_EQ(marks.size(), 4u);
    // The grouping master lists its links and connects to none.
    EXPECT_TRUE(m_genres->OnMarkSelect(marks[0]));
    EXPECT_EQ(Titles(m_host.urlList), Cp932Literal("A館 B館 C館 観光協会"));
    EXPECT_EQ(m_host.currentConnects, 0);
    // The single link becomes the current one and is connected to.
    EXPECT_TRUE(m_genres->OnMarkSelect(marks[1]));
    EXPECT_EQ(Titles(m_host.current), Cp932Literal("庭園"));
    EXPECT_EQ(m_host.currentConnects, 1);

    // Menus: the genre layer takes the second copies.
    CMenu* popup = m_genres->GetMarkMenu(marks[0]);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(m_host.firstCopy);
    EXPECT_EQ(m_host.menuLinks.size(), 4u);
    EXPECT_EQ(m_genres->GetMenuMark(), marks[0]);
    EXPECT_EQ(m_genres->GetMarkMenu(marks[1]), m_host.singleLinkMenu.GetSubMenu(0));
}

TEST_F(InternetMarksTest, ASingleLinkWithoutItsAddressOpensNothing)
{
    CUrlResultList list(&m_host);
    list.AttachMarks();
    // The master's own row is enough to show it, so this succeeds; the lost link matters only when
    // the mark is picked or its menu is asked for.
    ASSERT_TRUE(list.ShowMasterUrl(50, 51));
    IOverlayObject* mark = Marks(list).at(0);
    EXPECT_FALSE(list.OnMarkSelect(mark));
    EXPECT_EQ(m_host.currentConnects, 0);
    CMenu* popup = list.GetMarkMenu(mark);
    ASSERT_NE(popup, nullptr);
    // A search's list takes the first copies of the menus and the genre layer the second, so the
    // two do not share a popup.
    EXPECT_TRUE(m_host.firstCopy);
    EXPECT_TRUE(popup->GetMenuState(32796, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(m_host.current.empty()) << "no current link";
}

TEST_F(InternetMarksTest, TheGenreLayerFollowsItsGenreAndItsArrowFlag)
{
    // Genre numbers count the search database's internet genres from 1.
    struct Case {
        int genre;
        std::vector<std::string> labels;
        bool marker;
    };
    // Number 1 stands for genre 51 and number 2 for 52, while 0 shows all of them. A master
    // appears under each genre it has a link in, so 区の案内 is in all three cases. Only a chosen
    // genre with flag 1 loses the marker.
    const Case cases[] = {
        {0, {"区の案内", "庭園", "寺", "東の島"}, true},
        {1, {"区の案内", "寺"}, true},           // ArrowFlag 0
        {2, {"区の案内", "庭園", "東の島"}, false},  // ArrowFlag 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.genre);
        m_genres->m_nGenre = c.genre;
        // The layer is already visible from the second case on, so SetVisible(TRUE) has to refill
        // it for the new genre and not return early.
        m_genres->SetVisible(TRUE);
        const std::vector<IOverlayObject*> marks = Marks(*m_genres);
        ASSERT_EQ(marks.size(), c.labels.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(Label(marks[i]), Cp932Literal(c.labels[i].c_str()));
            auto* style = OverlayQuery<CTextStyle>(OverlayQuery<IOverlayText>(marks[i])->GetAttribute());
            ASSERT_NE(style, nullptr);
            COLORREF colour = 0;
            EXPECT_EQ(style->GetMarker(&colour), c.marker);
            // The start values of bold and shadowColour differ from what a plain style would give,
            // so a getter that writes nothing cannot pass the bold check by chance.
            bool border = false, shadow = false, bold = true, italic = true, underline = true;
            COLORREF shadowColour = 1;
            int size = 0;
            style->GetFont(&size, &bold, &italic, &underline);
            EXPECT_FALSE(bold) << "the layer's font";
            style->GetFrame(&border, &colour, &shadow, &shadowColour);
            const bool single = c.labels[i] == "庭園";
            // A COLORREF is 0x00BBGGRR: the single link's frame is red, 0x0000FF, and that of the
            // other masters is magenta, 0xFF00FF.
            EXPECT_EQ(colour, single ? 0x0000FFu : 0xFF00FFu) << c.labels[i];
        }
    }
    m_genres->SetVisible(FALSE);
    EXPECT_TRUE(Marks(*m_genres).empty());
    EXPECT_EQ(m_genres->GetGenreTitle(0).str(), Cp932Literal("[ 全ジャンル ]"));
    EXPECT_EQ(m_genres->GetGenreTitle(2).str(), Cp932Literal("観光"));
}

TEST_F(InternetMarksTest, OneSearchedLinkMovesTheMapByItsGenre)
{
    CUrlResultList list(&m_host);
    list.AttachMarks();
    struct Case {
        LONG master, genre;
        const char* move;
    };
    // The last number of each move is the least layer of the genre passed in. Master 30 has no
    // link in genre 77 and is shown all the same, because the genre only chooses the layer.
    const Case cases[] = {
        {10, 51, "move 35.9950,139.0020 30000"},  // the genre's least layer
        {20, 52, "move 35.9940,139.0040 0"},      // MinLayer 0
        {30, 77, "move 35.9930,139.0060 0"},      // a genre the table lacks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master);
        ASSERT_TRUE(list.ShowMasterUrl(c.master, c.genre));
        EXPECT_EQ(m_host.place.calls.back(), c.move);
        // One mark after each pass shows that a new master replaces the one before.
        EXPECT_EQ(Marks(list).size(), 1u);
    }
    EXPECT_FALSE(list.ShowMasterUrl(99, 51));
    EXPECT_TRUE(Marks(list).empty()) << "the layer is emptied first";
}

} // namespace
