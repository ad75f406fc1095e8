// The older product's places from compound files written here from the
// format: "index.txt" naming the sets, and in each set's storage the
// categories and the length-prefixed, scrambled place records.

#include "support/compoundfixtures.h"
#include "support/oldplacefile.h"
#include "support/tempfolder.h"

#include "app/points/oldpointimport.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The same key goes into writing the records and into the list that reads them. If the two
// differed, the places would not come out.
const std::string kKey = "0123456789ABCDEF";

std::vector<std::uint8_t> Records(const std::vector<std::string>& plain) { return PlaceRecords(plain, kKey); }

// The words are title, second text, category, third text, latitude, longitude, second number and
// link. Underscores stand for blanks, since a blank ends a word. The last part of a position is in
// thousandths of a second: 31500 is 31.5 seconds.
const std::string kTower = "Tower Minato_ku 3 Tourist_spot_guide 35/39/31500 139/44/43200 2 http://a_b/";
// The minus applies to the whole position: -139/30/0 is -139.5, not -138.5. Category 9 is in
// neither set's index.
const std::string kNoodles = "Noodles North_gate 9 Shop 35/30/0 -139/30/0 0 _";
const std::string kHarbour = "Harbour Port 5 Pier 34/0/0 135/0/0 1 x";

class OldPointImportTest : public ::testing::Test {
protected:
    // With the key given here, tests that use m_places don't depend on what is configured.
    OldPointImportTest() { m_places.SetRecordKey(kKey.c_str()); }

    // Set 1 "First" holds one place; set 2 "Second" the given data stream.
    std::string Container(const std::vector<std::uint8_t>& secondData)
    {
        CompoundFileWriter writer;
        // The number passed to Reload is one less than the number on the index line, so 1 reads "2
        // Second" and 0 reads "1 First". The name on the line is also the name of the set's
        // storage.
        writer.AddStream(CompoundFileWriter::kRoot, u"index.txt", BytesOf("1 First\n2 Second\n"));
        const int first = writer.AddStorage(CompoundFileWriter::kRoot, u"First");
        writer.AddStream(first, u"index.txt", BytesOf("5 Piers\n"));
        writer.AddStream(first, u"data.txt", Records({kHarbour}));
        const int second = writer.AddStorage(CompoundFileWriter::kRoot, u"Second");
        writer.AddStream(second, u"index.txt", BytesOf("3 Sights\n5 Piers\n"));
        writer.AddStream(second, u"data.txt", secondData);
        const std::vector<std::uint8_t> bytes = writer.Bytes();
        // Each call writes the same file anew, so a path from an earlier call leads to the latest
        // contents.
        m_folder.Write("places.dat", std::string(bytes.begin(), bytes.end()));
        return m_folder / "places.dat";
    }
    // Puts a semicolon after each title, so one comparison checks the number of places, their
    // order and their names.
    std::string Titles() const
    {
        std::string titles;
        for (int i = 0; i < m_places.GetCount(); ++i)
            titles += Place(i).GetTitle().str() + ";";
        return titles;
    }
    // The index must be below GetCount, as the result of GetAt is dereferenced unchecked. The cast
    // throws if the place is of another class.
    const CKivOldPoint& Place(int nIndex) const { return dynamic_cast<const CKivOldPoint&>(*m_places.GetAt(nIndex)); }

    TempFolder m_folder;
    // Reading places needs no map. The pointer is declared before m_places because members are set
    // up in that order and the next line uses it.
    CKivMap* m_pNoMap = nullptr;
    CKivOldPointImport m_places{m_pNoMap};
};

TEST_F(OldPointImportTest, ASetIsReadWithItsCategoriesAndTheUnderscoreRules)
{
    const std::string path = Container(Records({kTower, kNoodles}));
    ASSERT_EQ(m_places.Reload(path.c_str(), 1), 1);
    ASSERT_EQ(Titles(), "Tower;Noodles;");
    // The index has two lines, but the list starts with an entry of code 0, so "Sights" is at 1
    // and "Piers" at 2.
    ASSERT_EQ(m_places.m_aCategories.size(), 3u);
    EXPECT_EQ(m_places.m_aCategories[0].code, 0);
    EXPECT_EQ(m_places.m_aCategories[0].name, CString(""));
    EXPECT_EQ(m_places.m_aCategories[1].name, CString("Sights"));
    EXPECT_EQ(m_places.m_aCategories[2].code, 5);

    const CKivOldPoint& tower = Place(0);
    EXPECT_EQ(tower.m_strSecond, CString("Minato ku"));
    EXPECT_EQ(tower.m_strThird, CString("Tourist spot guide"));
    EXPECT_EQ(tower.m_strLinkText, CString("http://a_b/")) << "a longer link keeps its underscores";
    // The link is also the place's first info line, with its underscores kept there too.
    EXPECT_EQ(tower.m_strInfo[0], CString("http://a_b/"));
    EXPECT_EQ(tower.m_nSecondNumber, 2);
    EXPECT_EQ(tower.GetCategoryName(), CString("Sights"));
    EXPECT_EQ(tower.m_crFrame, RGB(255, 128, 64));
    EXPECT_NEAR(tower.GetPosition().latitude, 35 + 39 / 60.0 + 31.5 / 3600, 1e-9);
    EXPECT_NEAR(tower.GetPosition().longitude, 139 + 44 / 60.0 + 43.2 / 3600, 1e-9);

    const CKivOldPoint& noodles = Place(1);
    EXPECT_EQ(noodles.m_strLinkText, CString(" ")) << "a lone underscore is one blank";
    EXPECT_EQ(noodles.GetCategoryName(), CString("")) << "category 9 is not listed";
    EXPECT_NEAR(noodles.GetPosition().longitude, -139.5, 1e-9);
    EXPECT_EQ(m_places.m_nCategoryFilter, 0);
    EXPECT_EQ(m_places.m_pSelected, nullptr);
}

// Without a key of its own the list takes the configured one; with none
// configured it reads nothing.
// A number past 32 bits is held at the range's end, never cut to low bits
// that name another set or category.
TEST_F(OldPointImportTest, NumbersPastThirtyTwoBitsNameNoOtherSetOrCategory)
{
    struct Case {
        const char* what;
        const char* sets;
        const char* categories;
        std::string record;
        const char* titles;
        int category;
        const char* categoryName;
        int secondNumber;
    };
    // 4294967298 is 2^32 + 2, so cut to 32 bits it would be 2 and open "Second". In the same way
    // 4294967299 would become 3 and -4294967294 would become 2. Held at the range's end they match
    // no line, and the category or second number keeps INT32_MAX or INT32_MIN.
    const Case cases[] = {
        {"a set", "4294967298 Second\n", "3 Sights\n", kTower, "", 0, "", 0},
        {"a category's index line", "2 Second\n", "4294967299 Sights\n", kTower, "Tower;", 3, "", 2},
        {"a place's category", "2 Second\n", "3 Sights\n",
         "Tower Minato_ku 4294967299 Guide 35/0/0 139/0/0 2 x", "Tower;", INT32_MAX, "", 2},
        {"a place's second number", "2 Second\n", "3 Sights\n",
         "Tower Minato_ku 3 Guide 35/0/0 139/0/0 -4294967294 x", "Tower;", 3, "Sights", INT32_MIN},
        {"no number: no place", "2 Second\n", "3 Sights\n", "Tower Minato_ku x Guide 35/0/0 139/0/0 2 x", "", 0, "",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompoundFileWriter writer;
        writer.AddStream(CompoundFileWriter::kRoot, u"index.txt", BytesOf(c.sets));
        const int set = writer.AddStorage(CompoundFileWriter::kRoot, u"Second");
        writer.AddStream(set, u"index.txt", BytesOf(c.categories));
        writer.AddStream(set, u"data.txt", Records({c.record}));
        const std::vector<std::uint8_t> bytes = writer.Bytes();
        m_folder.Write("places.dat", std::string(bytes.begin(), bytes.end()));
        // The same list is loaded again for each case. The last one expects no titles right after
        // a case that had one, so a reload must drop the old places.
        m_places.Reload((m_folder / "places.dat").c_str(), 1);
        EXPECT_EQ(Titles(), c.titles);
        // Cases that expect no place carry fillers in the remaining fields, which are not
        // compared.
        if (m_places.GetCount() == 1) {
            EXPECT_EQ(Place(0).m_nCategory, c.category);
            EXPECT_EQ(Place(0).GetCategoryName(), CString(c.categoryName));
            EXPECT_EQ(Place(0).m_nSecondNumber, c.secondNumber);
        }
    }
}

TEST_F(OldPointImportTest, TheKeyComesFromTheConfiguration)
{
    const std::string path = Container(Records({kTower}));
    ScopedRegistryFolder registry;
    // A new list is needed here, since m_places was given its key by the fixture.
    CKivOldPointImport unkeyed(m_pNoMap);
    // The container is sound, as the configured list reads it further down. The missing key alone
    // makes this 0.
    EXPECT_EQ(unkeyed.Reload(path.c_str(), 1), 0);
    EXPECT_EQ(unkeyed.GetCount(), 0);

    std::string error;
    const std::string reg = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\OldPoints]\r\n"
                            "\"RecordKey\"=\"" + kKey + "\"\r\n";
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, reg, error), ERROR_SUCCESS) << error;
    EXPECT_EQ(ConfiguredOldPointKey(), CString(kKey.c_str()));
    // Made after the import, so the key is there whether it is looked up on construction or on
    // reading.
    CKivOldPointImport configured(m_pNoMap);
    ASSERT_EQ(configured.Reload(path.c_str(), 1), 1);
    ASSERT_EQ(configured.GetCount(), 1);
    EXPECT_EQ(dynamic_cast<const CKivOldPoint&>(*configured.GetAt(0)).GetTitle(), CString("Tower"));
}

TEST_F(OldPointImportTest, SetNumberZeroIsTheIndexLineNumberedOne)
{
    ASSERT_EQ(m_places.Reload(Container({}).c_str(), 0), 1);
    EXPECT_EQ(Titles(), "Harbour;");
    EXPECT_EQ(Place(0).GetCategoryName(), CString("Piers"));

    // The result tells that the set was read, not how many places it has: 1 here with no place at
    // all.
    ASSERT_EQ(m_places.Reload(Container({}).c_str(), 1), 1) << "an empty data stream is an empty set";
    EXPECT_EQ(Titles(), "");
}

TEST_F(OldPointImportTest, AContainerOrSetThatCannotBeReadLeavesNothing)
{
    const std::string path = Container(Records({kTower}));
    // A set is loaded first, so the checks below show that a failed reload also clears what was
    // there.
    ASSERT_EQ(m_places.Reload(path.c_str(), 0), 1);
    EXPECT_EQ(m_places.Reload(path.c_str(), 2), 0) << "no index line 3";
    EXPECT_EQ(m_places.GetCount(), 0);
    // The path goes too, so the list doesn't name a container whose places it no longer holds.
    EXPECT_TRUE(m_places.m_strContainerPath.IsEmpty());
    EXPECT_EQ(m_places.Reload((m_folder / "none.dat").c_str(), 0), 0);
    m_folder.Write("text.dat", "1 First\n");
    EXPECT_EQ(m_places.Reload((m_folder / "text.dat").c_str(), 0), 0) << "not a compound file";
}

TEST_F(OldPointImportTest, DamagedRecordsEndTheReadingAndKeepThePlacesBefore)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> tail;
        const char* titles;
    };
    std::vector<std::uint8_t> huge, negative, pastTheEnd, shortLength, tooFewWords;
    AppendPlaceLength(huge, 4096);
    // All 4096 bytes are really there, so only the limit on the length can end the reading.
    huge.resize(huge.size() + 4096, 'a');
    AppendPlaceLength(negative, -1);
    AppendPlaceLength(pastTheEnd, 200);
    // The length promises 200 bytes and 20 follow.
    pastTheEnd.resize(pastTheEnd.size() + 20, 'a');
    shortLength = {7, 0};
    // Here the length is sound and only the contents are short of words. The reader knows where
    // the next record starts and can go on to "Noodles".
    tooFewWords = Records({"Lone 35/0/0", kNoodles});
    const Case cases[] = {
        {"a length above 4,095", huge, "Tower;"},
        {"a negative length", negative, "Tower;"},
        {"a record past the stream's end", pastTheEnd, "Tower;"},
        {"a cut length", shortLength, "Tower;"},
        {"a record without its position is skipped", tooFewWords, "Tower;Noodles;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One good record stands before each damaged tail, so "Tower" must survive in every case.
        std::vector<std::uint8_t> data = Records({kTower});
        data.insert(data.end(), c.tail.begin(), c.tail.end());
        // Damage inside the data doesn't make the reload fail; the places read up to then count as
        // the set.
        EXPECT_EQ(m_places.Reload(Container(data).c_str(), 1), 1);
        EXPECT_EQ(Titles(), c.titles);
    }
}

TEST_F(OldPointImportTest, SingleModeAndDotsAreNeverHit)
{
    ASSERT_EQ(m_places.Reload(Container(Records({kTower})).c_str(), 1), 1);
    struct Case {
        int single;
        int mode;
    };
    // Single mode even with its place selected.
    m_places.m_pSelected = const_cast<CKivOldPoint*>(&Place(0));
    // Single mode is tried under both display modes, and mode 2 also without it, so each of the
    // two is enough to rule out a hit.
    const Case cases[] = {{1, 1}, {1, 2}, {0, 2}};
    for (const Case& c : cases) {
        m_places.m_bSingle = c.single;
        m_places.m_nDisplayMode = c.mode;
        // Starts at 0 so that the -1 checked below must have been set by the call.
        int position = 0;
        EXPECT_EQ(m_places.FindNextAt(CPoint(0, 0), nullptr, position, TRUE), nullptr);
        EXPECT_EQ(position, -1);
    }
}

TEST_F(OldPointImportTest, TheSelectedPlaceIsForgottenWhenItGoes)
{
    ASSERT_EQ(m_places.Reload(Container(Records({kTower, kNoodles})).c_str(), 1), 1);
    // Selects "Noodles", the second place, so that the first removal takes a place that is not
    // selected.
    m_places.m_pSelected = const_cast<CKivOldPoint*>(&Place(1));
    EXPECT_EQ(m_places.Remove(m_places.GetAt(0)), 1);
    EXPECT_NE(m_places.m_pSelected, nullptr);
    // "Noodles" has moved up to index 0, so this removes the selected place. The pointer has to be
    // cleared with it, or it would point to a deleted object.
    EXPECT_EQ(m_places.Remove(m_places.GetAt(0)), 1);
    EXPECT_EQ(m_places.m_pSelected, nullptr);
}

} // namespace
