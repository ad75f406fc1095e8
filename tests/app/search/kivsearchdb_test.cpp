/*
 * Runs the search object against a small database built from rows, with a fake document in place
 * of the application. Each test may change the rows, then opens the database, which loads the
 * lists and passes the area's state to the document, and then searches by kind and keyword. A
 * search returns a recordset and fills a result list whose positions lead back into that
 * recordset. The tests follow this path through normal rows, damaged codes and tables, range
 * limits, a stopped search and an empty condition, and they also count the messages shown.
 */
#include "fakesearchhost.h"
#include "searchdbfixture.h"

#include "support/messageboxrecorder.h"
#include "support/testmachine.h"

#include "app/search/kivsearchdb.h"
#include "platform/dao/daofields.h"
#include "foundation/dblatlong.h"
#include "platform/dao/daorecordset.h"
#include "platform/dao/jetsql.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// Degrees of a position a number of milliseconds of arc north of 35°N.
std::string NorthOf35(int msec)
{
    // 1000 gives 35 + 1000 / 3600000 = 35.000277778. Nine decimals are a few thousandths of a
    // millisecond of arc, fine enough to keep 1000 and 1001 apart in the circle tests.
    char text[32];
    std::snprintf(text, sizeof text, "%.9f", 35.0 + msec / 3600000.0);
    return text;
}

// The constructor only sets rows and writes the area's settings file; nothing is open until Open
// is called, so a test can still replace rows or the area before it.
class KivSearchDBTest : public ::testing::Test {
protected:
    KivSearchDBTest()
    {
        m_db.SetRows("categories.tsv", "1\t町・大字\n2\t郵便番号\n3\t電話番号\n4\t施設\n5\tインターネット\n");
        m_db.SetRows("majorgenres.tsv", "2\t郵便番号\n4\t官公庁\n5\t地域情報\n");
        m_db.SetRows("genres.tsv", "21\t町域\t2\t2\n31\t病院\t3\t4\n41\t市役所\t4\t4\n51\t市区町村\t5\t5\n52\t観光\t5\t5\n");
        m_db.SetRows("prefectures.tsv", "13\t東京都\t1\t1\n14\t神奈川県\t0\t2\n");
        // City 201 names prefecture 99, which the prefecture table lacks, so its address can only
        // be the city's name.
        m_db.SetRows("cities.tsv", "13\t101\t千代田区\t1\t1\n14\t103\t横浜市西区\t0\t1\n99\t201\t孤立市\t1\t1\n");
        // The last field is the display order, and it differs from the order of the rows:
        // Yokohama's 本町 is 1, 本郷 is 2 and Tokyo's 本町 is 3. The readings mix hiragana, half-width
        // and full-width katakana, and one name holds the SQL wildcards % and _.
        m_db.SetRows("towns.tsv",
                     "本町\tほんまち\t" + NorthOf35(0) + "\t139\t13\t101\t3\n"
                     "本町\tﾎﾝﾏﾁ\t" + NorthOf35(1000) + "\t139\t14\t103\t1\n"
                     "本郷\tホンゴウ\t" + NorthOf35(1001) + "\t139\t13\t101\t2\n"
                     "50%_off\t50%_off\t35.1\t139.1\t13\t101\t4\n"
                     "孤立\tこりつ\t35.2\t139.2\t99\t201\t5\n");
        m_db.SetRows("postalcodes.tsv", "220-0012\t1\n220-0013\t2\n220-0014\t3\n220-0015\t4\n");
        // The field before the genre is the position id. The four rows try a known id, none at
        // all, 0 and the unknown 99.
        m_db.SetRows("postaltowns.tsv", "みなと\tﾐﾅﾄ\t14\t103\t1\t1\t21\n"
                                        "無位置\t\t14\t103\t2\t\t21\n"
                                        "零\t\t14\t103\t3\t0\t21\n"
                                        "不明\t\t14\t103\t4\t99\t21\n");
        m_db.SetRows("positions.tsv", "1\t35.45\t139.62\n");
        m_db.SetRows("details.tsv", "1\t03-1234-5678\n");
        // Only the second facility has a details id, which leads to the telephone number. That is
        // why a telephone search finds it alone.
        m_db.SetRows("facilities.tsv", "千代田区役所\t35.69\t139.75\t13\t101\t41\t\n"
                                       "病院\t35.68\t139.74\t13\t101\t31\t1\n");
        m_db.SetRows("urls.tsv", "1\t1\t千代田区\t35.69\t139.75\t13\t101\t0\t0\n");
        m_db.SetRows("slaveurls.tsv", "1\t千代田区\thttps://example.org/chiyoda\t51\n");
        m_db.SetRows("internetgenres.tsv", "51\t0\t30000\t600000\n");
        m_machine.Write("C:\\Book\\book.ini", "[kivbook]\r\nversion=2.1\r\ndetails=KV90\r\n[environ]\r\n"
                                              "searchdbfile=C:\\Book\\Search.mdb\r\nhighwaytolldbfile=x\r\n"
                                              "internetfilemode=1\r\ninternetcurrentgenreno=0\r\n");
        m_document.m_area = "C:\\Book\\book.ini";
    }

    // The search database on the machine, opened by a fresh search object.
    void Open(const std::string& password = "")
    {
        // Build makes the file and its bytes are then copied to the machine, so rows set after
        // this call have no effect. The search object always gets an empty password; passing
        // another one here makes a database it cannot open.
        m_db.Build(password);
        m_machine.Write("C:\\Book\\Search.mdb", m_db.Folder().Read("Search.mdb"));
        m_search = std::make_unique<CKivSearchDB>(&m_document, "");
        m_search->Initialize("C:\\Book\\Search.mdb");
    }

    // The first field of each row a search kept, UTF-8.
    std::vector<std::string> Search(LONG kind, const char* keyword)
    {
        // The keyword goes in as CP932 and replaces the one before, while the ranges and genres of
        // the kind's setting stay as the test left them.
        m_search->SetKeyword(kind, Cp932Literal(keyword).c_str(), {});
        m_results.clear();
        // The test owns the returned recordset. It is null when nothing was found, and the result
        // list is then empty, so the loop below never touches it.
        m_set.reset(m_search->Search(m_results));
        std::vector<std::string> names;
        for (const SearchResultItem& item : m_results) {
            // Each result keeps the position of its row, so the names come in the order of the
            // result list.
            m_set->SetAbsolutePosition(item.position);
            names.push_back(Cp932ToUtf8(FieldText(m_set->GetFieldValue(0)).view()));
        }
        return names;
    }

    // Kind 1 is at index 0, because the fixture's categories run from 1 to 5 in order and each has
    // one setting. It needs a successful Open first, as the index is not checked.
    SearchSettingInfo& Setting(LONG kind) { return m_search->m_condition.m_settings[static_cast<size_t>(kind - 1)]; }

    TestMachine m_machine;
    SearchDbFixture m_db;
    FakeSearchDocument m_document;
    std::unique_ptr<CKivSearchDB> m_search;
    std::vector<SearchResultItem> m_results;
    // Declared after m_search and so destroyed before it: a recordset must not outlive the
    // database it reads from.
    std::unique_ptr<CDaoRecordset> m_set;
    wintest::MessageBoxRecorder m_recorder;
    // Bound to the recorder's own list, so it has to be declared after the recorder and follows
    // each Clear without being fetched again.
    const std::vector<std::string>& m_messages = m_recorder.Texts();
};

TEST_F(KivSearchDBTest, InitializeLoadsTheListsOfTheArea)
{
    Open();
    EXPECT_EQ(m_document.m_available, TRUE);
    const CKivSearchCondition& condition = m_search->m_condition;
    ASSERT_EQ(condition.m_categories.size(), 5u);
    EXPECT_EQ(Cp932ToUtf8(condition.m_categories[4].name.view()), "インターネット");
    ASSERT_EQ(condition.m_genres.size(), 2u);  // the internet genres
    EXPECT_EQ(condition.m_genres[1].code, 52);
    ASSERT_EQ(condition.m_prefectures.size(), 2u);
    EXPECT_EQ(condition.m_prefectures[0].flag, 1);
    EXPECT_EQ(condition.m_prefectures[1].flag, 0);
    EXPECT_EQ(condition.m_settings.size(), 5u);
    EXPECT_EQ(condition.m_nKind, 1);
    // Internet file mode 1: the genres' layers, and genre 1 for genre 0.
    EXPECT_EQ(m_document.m_mode, 1);
    EXPECT_EQ(m_document.m_genreNumber, 1);
    // The fixture's internet genre table has a row for 51 only, so one entry arrives although two
    // internet genres exist. Its stored flag 0 reaches the document as noArrow 1.
    ASSERT_EQ(m_document.m_genres.size(), 1u);
    EXPECT_EQ(m_document.m_genres[0].noArrow, 1);
    EXPECT_EQ(m_document.m_genres[0].minLayer, 30000);
    EXPECT_EQ(m_document.m_settingsLoads, 0);

    std::vector<SearchCodeItem> cities;
    EXPECT_TRUE(m_search->LoadCities(14, cities));
    ASSERT_EQ(cities.size(), 1u);
    EXPECT_EQ(cities[0].code, 103);
    std::vector<SearchCodeItem> majors;
    EXPECT_TRUE(m_search->LoadMajorGenres(5, majors));
    ASSERT_EQ(majors.size(), 1u);
    EXPECT_EQ(majors[0].code, 5);
    std::vector<SearchGenreItem> genres;
    EXPECT_TRUE(m_search->LoadGenres(4, genres));
    ASSERT_EQ(genres.size(), 1u);
    EXPECT_EQ(genres[0].genreId, 41);

    // With the flag set the document is asked for its saved settings once. The radius 77 survives
    // Initialize, so the settings are loaded after the reset that makes them and not before.
    m_search->m_bRestoreProfile = TRUE;
    m_search->Initialize("C:\\Book\\Search.mdb");  // again, on the open database
    EXPECT_EQ(m_document.m_settingsLoads, 1);
    EXPECT_EQ(m_search->m_condition.m_settings[0].radius, 77);
}

TEST_F(KivSearchDBTest, ADatabaseThatCannotBeOpenedClearsTheFlagAndLoadsNothing)
{
    // The first path has no file. The second has one, but with a password the search object does
    // not give.
    for (const char* path : {"C:\\Book\\none.mdb", "C:\\Book\\Search.mdb"}) {
        Open("ANOTHERPASS");
        m_search = std::make_unique<CKivSearchDB>(&m_document, "");
        m_search->Initialize(path);
        EXPECT_EQ(m_document.m_available, FALSE) << path;
        EXPECT_TRUE(m_search->m_condition.m_categories.empty());
        EXPECT_FALSE(m_search->HasCondition(1));
        // Without lists there are no settings either, so the search ends before any query and
        // without a message.
        EXPECT_EQ(Search(1, "本"), std::vector<std::string>{});
        EXPECT_TRUE(m_messages.empty());
    }
}

// A database that opens but one of whose lists cannot be read (its table
// is missing) leaves the area without search, as one that cannot be
// opened: the lists of the database before are forgotten, and the person
// is told once.
TEST_F(KivSearchDBTest, ADatabaseWhoseListsCannotBeReadLeavesNoSearch)
{
    for (const char* table : {"カテゴリテーブル", "ジャンルテーブル", "県テーブル", "市区町村テーブル"}) {
        SCOPED_TRACE(table);
        // A good database is opened first, so that there are lists, a mode and an open connection
        // for the damaged one to take away.
        Open();
        ASSERT_EQ(m_document.m_available, TRUE);
        ASSERT_EQ(m_document.m_mode, 1);
        ASSERT_FALSE(m_search->m_condition.m_prefectures.empty());
        m_machine.Write("C:\\Book\\Damaged.mdb", m_db.Folder().Read("Search.mdb"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_machine.Native("C:\\Book\\Damaged.mdb").c_str(), &db), SQLITE_OK);
        // The table has to be dropped under its folded name, the form it is stored in. DROP TABLE
        // without IF EXISTS fails for a name that does not exist, so the check below also proves
        // that a table really went.
        const std::string drop = "DROP TABLE \"" + platform::dao::FoldIdentifier(table) + "\";";
        EXPECT_EQ(sqlite3_exec(db, drop.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // The direct connection is closed before the search object opens the same file.
        sqlite3_close(db);
        m_recorder.Clear();

        m_search->Initialize("C:\\Book\\Damaged.mdb");
        EXPECT_EQ(m_messages, std::vector<std::string>{"この地域の検索データを読み込めません。"});
        EXPECT_EQ(m_document.m_available, FALSE);
        EXPECT_TRUE(m_search->m_condition.m_categories.empty());
        EXPECT_TRUE(m_search->m_condition.m_genres.empty());
        EXPECT_TRUE(m_search->m_condition.m_prefectures.empty());
        EXPECT_EQ(m_document.m_mode, 0) << "the bars took the emptied lists";
        EXPECT_TRUE(m_document.m_genres.empty());
        AddressSearchResult result;
        // The address exists in the database opened first and would be found if that one were
        // still in use.
        m_search->SearchAddress(Cp932Literal("東京都千代田区本町").c_str(), result);
        EXPECT_EQ(result.status, kAddressNoCity) << "the database before is closed";
    }
}

// Lists read from an area whose settings cannot be read reach the bars
// all the same (without internet genres), so that they do not go on
// showing the area before's.
TEST_F(KivSearchDBTest, TheListsReachTheBarsWhenTheAreasSettingsCannotBeRead)
{
    // Initialize reads the area's settings file, so the path has to be changed before Open.
    m_document.m_area = "C:\\Book\\none.ini";
    Open();
    EXPECT_EQ(m_document.m_available, TRUE);
    EXPECT_FALSE(m_search->m_condition.m_categories.empty());
    EXPECT_EQ(m_document.m_mode, 0);
    EXPECT_EQ(m_document.m_genreNumber, 0);
    EXPECT_EQ(m_document.m_settingsLoads, 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(KivSearchDBTest, EachKindFindsItsRows)
{
    Open();
    struct Case {
        LONG kind;
        const char* keyword;
        std::vector<std::string> rows;
    };
    // A question mark stands for one character, while % and _ are taken literally: as an SQL
    // wildcard, % would return all five towns and not just 50%_off. The quotes must not end the
    // statement early, so they simply find nothing. A postal code matches without its hyphen and
    // by its beginning: 2200012 finds 220-0012 and 220 finds all four.
    const Case cases[] = {
        {1, "本町", {"本町", "本町"}},  // in 表示順序
        {1, "ほんまち", {"本町", "本町"}},  // three kana forms of one reading
        {1, "ﾎﾝﾏﾁ", {"本町", "本町"}},
        {1, "ホンマチ", {"本町", "本町"}},
        {1, "本?", {"本町", "本郷", "本町"}},
        {1, "%", {"50%_off"}},
        {1, "_o", {"50%_off"}},
        {1, "\"", {}},
        {1, "'", {}},
        {2, "2200012", {"みなと"}},
        {2, "220", {"みなと", "無位置", "零", "不明"}},
        {2, "みなと", {"みなと"}},
        {3, "", {"病院"}},
        {4, "区役所", {"市役所"}},  // the genre's title comes first
        {5, "千代田", {"千代田区"}},
    };
    for (const Case& c : cases) {
        m_recorder.Clear();
        EXPECT_EQ(Search(c.kind, c.keyword), c.rows) << c.kind << " " << c.keyword;
        // A search without rows shows one message and a search with rows shows none.
        EXPECT_EQ(m_messages.size(), c.rows.empty() ? 1u : 0u) << c.keyword;
        if (c.kind == 3 && !c.rows.empty()) {
            EXPECT_EQ(Cp932ToUtf8(FieldText(m_set->GetFieldValue(Cp932Literal("電話番号").c_str())).view()),
                      "03-1234-5678");
        }
    }
}

// A table of one kind that cannot be read (the lists open, the kind's
// table is missing) is told at the search of that kind, once.
TEST_F(KivSearchDBTest, ATableASearchCannotReadIsTold)
{
    Open();
    m_machine.Write("C:\\Book\\Damaged.mdb", m_db.Folder().Read("Search.mdb"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_machine.Native("C:\\Book\\Damaged.mdb").c_str(), &db), SQLITE_OK);
    const std::string drop = "DROP TABLE \"" + platform::dao::FoldIdentifier("施設データテーブル") + "\";";
    EXPECT_EQ(sqlite3_exec(db, drop.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // A new object is needed because the one from Open still has the intact database.
    m_search = std::make_unique<CKivSearchDB>(&m_document, "");
    m_search->Initialize("C:\\Book\\Damaged.mdb");
    ASSERT_EQ(m_document.m_available, TRUE);
    ASSERT_TRUE(m_messages.empty());

    EXPECT_EQ(Search(4, "区役所"), std::vector<std::string>{});
    EXPECT_EQ(m_set, nullptr);
    EXPECT_EQ(m_messages, std::vector<std::string>{"この地域の検索データを読み込めません。"});
    // The preparing state has to end on the failing path too, or the window would stay in it.
    EXPECT_EQ(m_document.m_preparing, 0);
    m_recorder.Clear();
    EXPECT_EQ(Search(1, "本町"), (std::vector<std::string>{"本町", "本町"})) << "the other kinds still search";
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(KivSearchDBTest, NoRowsAreToldOnceAndGiveNoRecordset)
{
    Open();
    EXPECT_EQ(Search(1, "存在しない"), std::vector<std::string>{});
    EXPECT_EQ(m_set, nullptr);
    EXPECT_EQ(m_messages, std::vector<std::string>{"検索結果が０件です"});
    EXPECT_EQ(m_document.m_preparing, 0);
}

TEST_F(KivSearchDBTest, AddressesComeFromTheCodeNames)
{
    Open();
    EXPECT_EQ(Search(1, "本町"), (std::vector<std::string>{"本町", "本町"}));
    // Yokohama comes first because its display order is 1 against Tokyo's 3. The address is the
    // prefecture's name followed by the city's.
    EXPECT_EQ(Cp932ToUtf8(m_results[0].address.view()), "神奈川県横浜市西区");
    EXPECT_EQ(Cp932ToUtf8(m_results[1].address.view()), "東京都千代田区");
    EXPECT_EQ(Search(1, "孤立"), std::vector<std::string>{"孤立"});
    EXPECT_EQ(Cp932ToUtf8(m_results[0].address.view()), "孤立市");  // no prefecture 99
}

// Codes a damaged table may hold: a city code of four digits, whose
// prefecture times 1000 plus it is another city's, and a prefecture code
// near the largest, which times 1000 overflows.
TEST_F(KivSearchDBTest, CodesOutOfTheirRangeNameTheirOwnPlace)
{
    // 13 * 1000 + 101 and 12 * 1000 + 1101 are both 13101, so a lookup by that one number would
    // mix up the two cities. 2147483647 * 1000 does not fit in 32 bits. Each town therefore has to
    // find its city by the pair of codes.
    m_db.SetRows("prefectures.tsv", "12\t千葉県\t1\t1\n13\t東京都\t1\t2\n2147483647\t端県\t1\t3\n");
    m_db.SetRows("cities.tsv", "13\t101\t千代田区\t1\t1\n12\t1101\t桁外市\t1\t1\n2147483647\t2147483647\t端市\t1\t1\n");
    m_db.SetRows("towns.tsv", "本町\tほんまち\t35\t139\t13\t101\t1\n"
                              "端町\tはしまち\t35\t139\t2147483647\t2147483647\t2\n");
    Open();
    EXPECT_EQ(Search(1, "本町"), std::vector<std::string>{"本町"});
    EXPECT_EQ(Cp932ToUtf8(m_results[0].address.view()), "東京都千代田区");
    EXPECT_EQ(Search(1, "端町"), std::vector<std::string>{"端町"});
    EXPECT_EQ(Cp932ToUtf8(m_results[0].address.view()), "端県端市");
}

TEST_F(KivSearchDBTest, ACircleKeepsTheRowsWithinItsRadiusAndOneExactlyAtIt)
{
    Open();
    SearchSettingInfo& setting = Setting(1);
    setting.rangeMode = kRangeByCircle;
    // The centre is exactly on Tokyo's 本町. Yokohama's lies 1000 to the north and is kept at radius
    // 1000, since the limit itself counts as inside, but drops out at 999.
    setting.centre = CLatLong(35.0, 139.0);
    setting.radius = 1000;  // the fake map's metres are milliseconds of arc
    EXPECT_TRUE(m_search->HasCondition(1));
    EXPECT_EQ(Search(1, ""), (std::vector<std::string>{"本町", "本町"}));  // 本郷 is 1001 away
    setting.radius = 999;
    EXPECT_EQ(Search(1, ""), std::vector<std::string>{"本町"});
}

// A circle whose square reaches past the equator and a pole, up to the
// largest radius the condition dialog takes (2147483 km), finds every row
// within it, as a smaller one finds its own.
TEST_F(KivSearchDBTest, ACircleBeyondItsQuarterOfTheGlobeFindsTheRowsWithinIt)
{
    Open();
    SearchSettingInfo& setting = Setting(1);
    setting.rangeMode = kRangeByCircle;
    setting.centre = CLatLong(35.0, 139.0);
    // With 55.6 degrees the square around latitude 35 runs from about -20.6 to 90.6, past both the
    // equator and the pole. The second radius is just below the largest LONG, 2147483647, so
    // adding it to a coordinate in 32 bits would overflow.
    for (const LONG radius : {LONG{200000000}, LONG{2147483000}}) {  // 55.6 and 596.5 degrees
        setting.radius = radius;
        EXPECT_EQ(Search(1, ""), (std::vector<std::string>{"本町", "本町", "本郷", "50%_off", "孤立"})) << radius;
    }
}

TEST_F(KivSearchDBTest, PostalRowsHaveAPositionOnlyWhereTheirIdFindsOne)
{
    Open();
    ASSERT_EQ(Search(2, "220"), (std::vector<std::string>{"みなと", "無位置", "零", "不明"}));
    EXPECT_EQ(m_results[0].hasPosition, 1);
    ULONGLONG decoded = 0;
    // The result holds the position in its stored, encoded form, so it is decoded before
    // comparing. The low 32 bits are the latitude in milliseconds of arc: 35.45 * 3600000 =
    // 127620000.
    ASSERT_TRUE(DecodeDbLatLong(static_cast<DWORD>(m_results[0].latitude), static_cast<DWORD>(m_results[0].longitude),
                                decoded));
    EXPECT_EQ(static_cast<LONG>(decoded & 0xFFFFFFFF), LONG{127620000});  // 35.45°
    for (size_t i = 1; i < 4; ++i)  // null, 0 and an unknown id
        EXPECT_EQ(m_results[i].hasPosition, 0) << i;
    EXPECT_EQ(Cp932ToUtf8(m_results[0].address.view()), "神奈川県横浜市西区");
}

TEST_F(KivSearchDBTest, StoppingTheSearchGivesNothingAndTellsNothing)
{
    Open();
    // Set after Open, so that only the search is stopped. The keyword would match three towns,
    // which shows that the empty result comes from the stop; a stop by the person is not reported
    // as zero hits.
    m_document.m_stopAfterPumps = 0;  // the stop button before the first row
    EXPECT_EQ(Search(1, "本"), std::vector<std::string>{});
    EXPECT_EQ(m_set, nullptr);
    EXPECT_TRUE(m_results.empty());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(m_document.m_waiting);
}

TEST_F(KivSearchDBTest, AConditionWithoutSettingsFindsNothing)
{
    Open();
    // With no settings at all, HasCondition and Search both have to cope with finding none for the
    // kind.
    m_search->m_condition.FreeSettings();
    EXPECT_FALSE(m_search->HasCondition(1));
    EXPECT_EQ(Search(1, "本町"), std::vector<std::string>{});
    EXPECT_TRUE(m_messages.empty());
    m_search->m_condition.Reset(true);
    // Reset brings the settings back, but an empty setting is still no condition. One genre is
    // enough to make it one.
    EXPECT_FALSE(m_search->HasCondition(1));
    Setting(1).genres = {21};
    EXPECT_TRUE(m_search->HasCondition(1));
}

} // namespace
