// The second-edition control's address search object as a host uses it
// through the control's SearchCollect property, over the sample atlas: its
// own version-2 search file, small search files and search databases the
// tests make on a copy of the atlas, the hits drawn on the map, their
// titles changed and the map moved to them.

#include "vstrnct2host.h"

#include "foundation/addresstext.h"
#include "platform/dao/daodatabase.h"
#include "platform/dao/daoexception.h"
#include "platform/text/cp932.h"
#include "resources/vstrnct2ocx/controldispids.h"
#include "resources/vstrnct2ocx/searchdispids.h"
#include "support/dispatchcalls.h"
#include "support/kivdbfixture.h"
#include "support/sampleaddresses.h"
#include "tools/searchfile/searchfilewriter.h"
#include "tools/tsvtable.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using dispatchtest::Call;
using platform::text::Cp932ToUtf8;
using platform::text::Utf8ToCp932;
using namespace vstrnct2;

// A small search file: list lines and town records in UTF-8.
struct SmallSearchFile {
    std::vector<std::string> kinds{"CHO town"};
    std::vector<std::string> prefectures;
    std::vector<std::string> cities;
    // Stream name and the towns' (name, latitude, longitude).
    std::map<std::string, std::vector<std::tuple<std::string, double, double>>> towns;

    std::string Bytes() const
    {
        const auto lines = [](const std::vector<std::string>& utf8) {
            std::vector<std::string> cp932;
            for (const std::string& line : utf8)
                cp932.push_back(Utf8ToCp932(line));
            return searchfile::ListText(cp932);
        };
        searchfile::SearchFileContents contents{lines(kinds), lines(prefectures), lines(cities), {}};
        for (const auto& [stream, list] : towns) {
            std::vector<std::string> records;
            for (const auto& [name, latitude, longitude] : list)
                records.push_back(searchfile::TownRecord(Utf8ToCp932(name), "x", latitude, longitude));
            contents.towns.emplace_back(stream, searchfile::TownStream(records));
        }
        const std::vector<std::uint8_t> bytes = searchfile::SearchFileBytes(contents);
        return {bytes.begin(), bytes.end()};
    }
};

// Two cities of names that begin alike, towns at different places of the
// sample's Tokyo Bay (the first two further apart east to west than north
// to south: a frame is chosen by its width).
SmallSearchFile TwoCities()
{
    SmallSearchFile file;
    file.prefectures = {"# code name", "13 東京都", "14 神奈川県"};
    file.cities = {"13101 府中", "13102 府中市", "14101 横浜市"};
    file.towns["CHO13101.dat"] = {{"本町", 35.68, 139.70}, {"本郷", 35.69, 139.80}, {"緑町二丁目", 35.60, 139.70}};
    file.towns["CHO13102.dat"] = {{"宮町", 35.67, 139.48}};
    return file;
}

class SearchObjectTest : public Vstrnct2HostTest {
protected:
    // On the checkout's atlas, or on a copy on a drive of the kind.
    explicit SearchObjectTest(const char* copyKind = nullptr) : Vstrnct2HostTest(copyKind) {}
    ~SearchObjectTest() override { m_search.ReleaseDispatch(); }

    // The control on the sample area, and its search object.
    void ShowMap()
    {
        m_pMap = &NewMap();
        m_pMap->SetProperty(dispidScrollBar, VT_BOOL, 0L);
        m_pMap->SetProperty(dispidAreaCode, VT_BSTR, "KIV900");
        m_pMap->UpdateWindow();
        IDispatch* search = nullptr;
        m_pMap->GetProperty(dispidSearchCollect, VT_DISPATCH, &search);
        ASSERT_NE(search, nullptr);
        m_search.AttachDispatch(search);
    }

    SHORT Search(const std::string& address)
    {
        m_search.SetProperty(dispidSearchAddress, VT_BSTR, Utf8ToCp932(address).c_str());
        return Call<SHORT>(m_search, dispidSearchSearch, VT_I2);
    }
    LONG Count() { return Call<LONG>(m_search, dispidSearchCount, VT_I4); }
    std::string Title(LONG index)
    {
        return Cp932ToUtf8(Call<CString>(m_search, dispidSearchResultTitle, VT_BSTR, VTS_I4, index).str());
    }
    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        for (LONG i = 0; i < Count(); ++i)
            titles.push_back(Title(i));
        return titles;
    }
    BOOL MoveTo(LONG index) { return Call<LONG>(m_search, dispidSearchMoveTo, VT_BOOL, VTS_I4, index); }
    // The window point of a result; false when it has none.
    bool WindowPoint(LONG index, POINT& point)
    {
        LONG latitude = 0, longitude = 0;
        if (!Call<LONG>(m_search, dispidSearchResultPosition, VT_BOOL, VTS_I4 VTS_PI4 VTS_PI4, index, &latitude,
                        &longitude))
            return false;
        LONG x = 0, y = 0;
        m_pMap->InvokeHelper(dispidGetLogPoint, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4,
                           latitude, longitude, &x, &y);
        point = {x, y};
        return true;
    }
    // Each address searched: its code and the titles of its hits.
    struct AddressCase {
        const char* address;
        SHORT code;
        std::vector<std::string> titles;
    };
    void ExpectAnswers(const std::vector<AddressCase>& cases)
    {
        for (const AddressCase& c : cases) {
            EXPECT_EQ(Search(c.address), c.code) << c.address;
            EXPECT_EQ(Titles(), c.titles) << c.address;
        }
    }
    QImage Picture()
    {
        m_pMap->UpdateWindow();
        return m_pMap->GetBackingImage()->copy();
    }

    // The copy's settings with another data version.
    void SetDataVersion(const char* version)
    {
        std::string settings = m_machine.Read("K:\\SAMPLE\\Sample.ini");
        const size_t at = settings.find("version=2.1");
        ASSERT_NE(at, std::string::npos);
        settings.replace(at, 11, std::string("version=") + version);
        m_machine.Write("K:\\SAMPLE\\Sample.ini", settings);
    }

    CWnd* m_pMap = nullptr;
    COleDispatchDriver m_search;
};

TEST_F(SearchObjectTest, SearchesTheSampleAtlasFile)
{
    ShowMap();
    ExpectAnswers({
        {"東京都千代田区丸の内", srSuccess, {"東京都千代田区丸の内"}},
        // Written other ways: the same working text, the same hit.
        {"東京都千代田区丸ノ内１－２", srSuccess, {"東京都千代田区丸の内"}},
        {"東京都　千代田区 丸之内一丁目2", srSuccess, {"東京都千代田区丸の内"}},
        {"千代田区霞ヶ関三丁目", srSuccess, {"千代田区霞が関"}},
        // A village the postal list names by no town is found whole.
        {"東京都利島村", srSuccess, {"東京都利島村"}},
        // Municipalities by their official names, and by the names the
        // postal list writes (after their island or county).
        {"東京都八丈町大賀郷", srSuccess, {"東京都八丈町大賀郷"}},
        {"東京都三宅村阿古", srSuccess, {"東京都三宅村阿古"}},
        {"東京都三宅島三宅村阿古", srSuccess, {"東京都三宅村阿古"}},
        {"神奈川県足柄上郡中井町比奈窪", srSuccess, {"神奈川県中井町比奈窪"}},
        {"東京都千代田区ＱＱ", srAnalyzeChoNone, {}},
        {"大阪府大阪市", srAnalyzeCityNone, {}},
        {"", srAnalyzeCityNone, {}},
    });
    // A town only partly there: the towns that share its longest start.
    EXPECT_EQ(Search("東京都千代田区丸の外"), srAnalyzeChoPart);
    EXPECT_GE(Count(), 1);
    for (const std::string& title : Titles())
        EXPECT_EQ(title.rfind("東京都千代田区丸の", 0), 0u) << title;

    // Kind and Count as hosts find them.
    m_search.SetProperty(dispidSearchKind, VT_I2, static_cast<SHORT>(5));
    EXPECT_EQ(Call<SHORT>(m_search, dispidSearchKind, VT_I2), skAddressSearch);
    EXPECT_EQ(Search("東京都千代田区丸の内"), srSuccess);
    EXPECT_EQ(dispatchtest::RefusalOf([&] { m_search.SetProperty(dispidSearchCount, VT_I4, 3L); }).code,
              CTL_E_SETNOTSUPPORTED);
    EXPECT_EQ(Title(1), "");
    EXPECT_EQ(Title(-1), "");

    // Without an area there is no search file: the hit stays.
    m_pMap->SetProperty(dispidAreaCode, VT_BSTR, "");
    EXPECT_EQ(Search("東京都千代田区銀座"), srFailedGetSearchFilePath);
    EXPECT_EQ(Titles(), std::vector<std::string>{"東京都千代田区丸の内"});
    Call<LONG>(m_search, dispidSearchClear, VT_EMPTY);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(MoveTo(-1));
}

// Every town of the atlas's sources is found by its own address, as the
// sources name its prefecture, municipality and town: a hit of that
// address (or of one written alike, "大字日野" and "日野") at its place. The
// file holds each town, also those without a reading. One search costs
// much under the sanitizers, so the suite searches each town without a
// reading and the first town of each municipality (each town stream);
// KIV_EVERY_TOWN=1 (ctest -C long) searches every one.
TEST_F(SearchObjectTest, FindsTheTownsOfTheSourcesByTheirAddresses)
{
    ShowMap();
    const std::filesystem::path sources = KIV_SAMPLE_DIR "/src/search";
    const std::vector<tsv::Row> towns = tsv::ReadTable(sources / "towns.tsv");
    const std::vector<std::string> addresses = SampleTownAddresses(sources);
    ASSERT_GT(towns.size(), 10000u);
    const char* every = std::getenv("KIV_EVERY_TOWN");
    const bool all = every && std::string(every) == "1";
    const auto written = [](const std::string& utf8) {
        CString normalized;
        NormalizeAddress(normalized, Utf8ToCp932(utf8).c_str());
        return normalized;
    };
    std::set<std::string> citiesSeen;
    size_t readingless = 0;
    std::vector<std::string> lost;
    for (size_t row = 0; row < towns.size(); ++row) {
        const tsv::Row& town = towns[row];
        const std::string city = town.at(4) + "/" + town.at(5);
        const bool firstOfCity = citiesSeen.insert(city).second;
        readingless += town.at(1).empty();
        if (!all && !firstOfCity && !town.at(1).empty())
            continue;
        const std::string& address = addresses[row];
        const LONG latitude = std::lround(std::stod(town.at(2)) * 3600000.0);
        const LONG longitude = std::lround(std::stod(town.at(3)) * 3600000.0);
        bool found = false;
        if (Search(address) == srSuccess) {
            for (LONG i = 0, count = Count(); i < count && !found; ++i) {
                LONG hitLatitude = 0, hitLongitude = 0;
                found = written(Title(i)) == written(address) &&
                        Call<LONG>(m_search, dispidSearchResultPosition, VT_BOOL, VTS_I4 VTS_PI4 VTS_PI4, i,
                                   &hitLatitude, &hitLongitude) &&
                        std::abs(hitLatitude - latitude) <= 1 && std::abs(hitLongitude - longitude) <= 1;
            }
        }
        if (!found)
            lost.push_back(address);
    }
    EXPECT_GT(readingless, 100u) << "towns without a reading are searched";
    EXPECT_EQ(lost.size(), 0u) << (lost.empty() ? "" : lost.front());
}

TEST_F(SearchObjectTest, HitsAreDrawnRetitledAndMovedTo)
{
    ShowMap();
    ASSERT_EQ(Search("東京都千代田区丸の内"), srSuccess);
    ASSERT_TRUE(MoveTo(-1));  // one hit: moved to it
    POINT at{};
    ASSERT_TRUE(WindowPoint(0, at));
    EXPECT_NEAR(at.x, kWidth / 2, 1);
    EXPECT_NEAR(at.y, kHeight / 2, 1);
    const QImage shown = Picture();

    m_search.SetProperty(dispidSearchVisibleResult, VT_BOOL, 0L);
    EXPECT_EQ(Call<LONG>(m_search, dispidSearchVisibleResult, VT_BOOL), 0);
    const QImage hidden = Picture();
    EXPECT_NE(shown, hidden) << "the hit's label is drawn";
    m_search.SetProperty(dispidSearchVisibleResult, VT_BOOL, 1L);
    EXPECT_EQ(Picture(), shown);

    // A longer title is drawn whole, the old one gone.
    m_search.InvokeHelper(dispidSearchResultTitle, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4 VTS_BSTR, 0L,
                          Utf8ToCp932("丸の内の駅前広場と大きな通りの角").c_str());
    EXPECT_EQ(Title(0), "丸の内の駅前広場と大きな通りの角");
    const QImage retitled = Picture();
    EXPECT_NE(retitled, shown);
    const QImage wider = retitled.copy(at.x + 150, 0, kWidth - at.x - 150, kHeight);
    const QImage before = shown.copy(at.x + 150, 0, kWidth - at.x - 150, kHeight);
    EXPECT_NE(wider, before) << "the longer title reaches further right";
    // Out of range nothing changes.
    m_search.InvokeHelper(dispidSearchResultTitle, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4 VTS_BSTR, 1L,
                          "x");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Picture(), retitled);

    // The search object is also reached by its further interface.
    void* further = nullptr;
    ASSERT_EQ(m_search.m_lpDispatch->QueryInterface(IID_KivSearch, &further), S_OK);
    static_cast<IDispatch*>(further)->Release();
}

// A host may keep the search object after the control is gone: it then
// answers as one without an area, its hits' map texts gone with the map.
TEST_F(SearchObjectTest, OutlivesItsControl)
{
    ShowMap();
    ASSERT_EQ(Search("東京都千代田区丸の内"), srSuccess);
    m_pMap->DestroyWindow();
    wintest::FlushDeletes();
    EXPECT_EQ(Search("東京都千代田区丸の内"), srFailedGetSearchFilePath);
    EXPECT_EQ(Titles(), std::vector<std::string>{"東京都千代田区丸の内"});
    EXPECT_FALSE(MoveTo(0));
    m_search.SetProperty(dispidSearchVisibleResult, VT_BOOL, 1L);
    EXPECT_EQ(Call<LONG>(m_search, dispidSearchVisibleResult, VT_BOOL), 0);
    m_search.InvokeHelper(dispidSearchResultTitle, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4 VTS_BSTR, 0L,
                          "x");
    EXPECT_EQ(Title(0), "x");
    Call<LONG>(m_search, dispidSearchClear, VT_EMPTY);
    EXPECT_EQ(Count(), 0);
}

class SearchFileCopyTest : public SearchObjectTest {
protected:
    SearchFileCopyTest() : SearchObjectTest("fixed") {}
    void UseFile(const SmallSearchFile& file) { m_machine.Write("K:\\SAMPLE\\DATA\\Search.dat", file.Bytes()); }
};

TEST_F(SearchFileCopyTest, AnswersEachCaseOfSmallFiles)
{
    SmallSearchFile noKind = TwoCities();
    noKind.kinds = {"# no kind"};
    struct Case {
        const char* what;
        std::string bytes;
        const char* address;
        SHORT code;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"a town", TwoCities().Bytes(), "東京都府中市本町", srSuccess, {"東京都府中本町"}},
        // Both cities begin at the same place: without a prefecture the
        // choice is ambiguous, with it the first in list order is taken.
        {"two cities at one place", TwoCities().Bytes(), "府中市宮町", srAnalyzeCityAmbigous, {}},
        {"a block number", TwoCities().Bytes(), "東京都府中緑町2", srSuccess, {"東京都府中緑町二丁目"}},
        {"a city without a town stream", TwoCities().Bytes(), "神奈川県横浜市", srAnalyzeCityNone, {}},
        {"a kind list without entries", noKind.Bytes(), "東京都府中市本町", srAnalyzeCityNone, {}},
        {"not a compound file", "plain text", "東京都府中市本町", srFailedSearchFileOpen, {}},
    };
    ShowMap();
    for (const Case& c : cases) {
        m_machine.Write("K:\\SAMPLE\\DATA\\Search.dat", c.bytes);
        EXPECT_EQ(Search(c.address), c.code) << c.what;
        if (c.code == srSuccess) {
            EXPECT_EQ(Titles(), c.titles) << c.what;
        }
    }

    // Partial matches: every town of the longest start, framed together.
    UseFile(TwoCities());
    ASSERT_EQ(Search("東京都府中本"), srAnalyzeChoPart);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"東京都府中本町", "東京都府中本郷"}));
    ASSERT_TRUE(MoveTo(-1));
    for (LONG i = 0; i < 2; ++i) {
        POINT at{};
        ASSERT_TRUE(WindowPoint(i, at));
        EXPECT_TRUE(at.x >= 0 && at.x < kWidth && at.y >= 0 && at.y < kHeight) << i;
    }
    EXPECT_TRUE(MoveTo(1));
    EXPECT_FALSE(MoveTo(2));
    EXPECT_FALSE(MoveTo(-2));

    // The search file gone from the fixed drive.
    m_machine.Remove("K:\\SAMPLE\\DATA\\Search.dat");
    EXPECT_EQ(Search("東京都府中市本町"), srDriveNotExist);
    EXPECT_EQ(Count(), 2) << "the hits stay";
}

TEST_F(SearchFileCopyTest, AnotherDataVersionHasNoSearch)
{
    SetDataVersion("4.0");
    ShowMap();
    EXPECT_EQ(Search("東京都千代田区丸の内"), srNotSupport);
    EXPECT_EQ(Count(), 0);
}

class SearchFileOnDiscTest : public SearchObjectTest {
protected:
    SearchFileOnDiscTest() : SearchObjectTest("cdrom") {}
};

TEST_F(SearchFileOnDiscTest, AMissingFileOnADiscAsksForTheDisc)
{
    m_machine.Remove("K:\\SAMPLE\\DATA\\Search.dat");
    ShowMap();
    EXPECT_EQ(Search("東京都千代田区丸の内"), srCD_ROMNotExist);
}

// Version 3: the search database, made by the test.
class SearchDatabaseTest : public SearchObjectTest {
protected:
    SearchDatabaseTest() : SearchObjectTest("fixed"), m_db("search/schema.txt", "Search.mdb")
    {
        SetDataVersion("3.0");
        m_db.SetRows("prefectures.tsv", "13\t東京都\t1\t1\n14\t神奈川県\t1\t2\n");
        m_db.SetRows("cities.tsv", "13\t101\t府中\t1\t1\n13\t102\t府中市\t1\t2\n14\t101\t横浜市\t1\t3\n");
        m_db.SetRows("towns.tsv", "本町\tx\t35.68\t139.77\t13\t101\t1\n"
                                  "本郷\tx\t35.70\t139.76\t13\t101\t2\n"
                                  "宮町\tx\t35.67\t139.48\t13\t102\t3\n"
                                  "本町\tx\t35.45\t139.63\t14\t101\t4\n");
    }
    std::string Path() const { return m_machine.Native("K:\\SAMPLE\\DATA\\Search.mdb"); }
    void UseDatabase(const std::string& password = "")
    {
        std::filesystem::copy_file(m_db.Build(password), Path(), std::filesystem::copy_options::overwrite_existing);
    }
    // The database can be had exclusively: the search closed it.
    void ExpectClosed(const char* password)
    {
        CDaoDatabase database;
        EXPECT_NO_THROW(database.Open(Path().c_str(), TRUE, TRUE, (std::string(";PWD=") + password).c_str()));
    }

    KivDbFixture m_db;
};

TEST_F(SearchDatabaseTest, SearchesTheDatabase)
{
    UseDatabase();
    ShowMap();
    ExpectAnswers({
        {"東京都府中市本町", srSuccess, {"東京都府中本町"}},
        {"神奈川県横浜市本町一丁目", srSuccess, {"神奈川県横浜市本町"}},
        {"府中市宮町", srAnalyzeCityAmbigous, {}},
        {"東京都府中本", srAnalyzeChoPart, {"東京都府中本町", "東京都府中本郷"}},
        {"東京都府中市京橋", srAnalyzeChoNone, {}},
        {"大阪府大阪市", srAnalyzeCityNone, {}},
    });
    ASSERT_EQ(Search("神奈川県横浜市本町"), srSuccess);
    LONG latitude = 0, longitude = 0;
    ASSERT_TRUE(Call<LONG>(m_search, dispidSearchResultPosition, VT_BOOL, VTS_I4 VTS_PI4 VTS_PI4, 0L, &latitude,
                           &longitude));
    EXPECT_EQ(latitude, 127620000);    // 35.45 degrees
    EXPECT_EQ(longitude, 502668000);   // 139.63 degrees
    ExpectClosed("QRMWZPLDXBNJ4");
}

TEST_F(SearchDatabaseTest, AWrongPasswordOrAMissingTableClosesTheDatabase)
{
    UseDatabase("OTHERPASSWORD");
    ShowMap();
    EXPECT_EQ(Search("東京都府中市本町"), srFailedSearchFileOpen);
    ExpectClosed("OTHERPASSWORD");

    for (const char* table : {"県テーブル", "市区町村テーブル", "町大字専用テーブル"}) {
        UseDatabase();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, (std::string("DROP TABLE \"") + table + "\"").c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << table;
        sqlite3_close(db);
        EXPECT_EQ(Search("東京都府中市本町"), srFailedSearchFileOpen) << table;
        ExpectClosed("QRMWZPLDXBNJ4");
    }
    // A city without towns.
    m_db.SetRows("towns.tsv", "");
    UseDatabase();
    EXPECT_EQ(Search("東京都府中市本町"), srAnalyzeCityNone);
}

} // namespace
