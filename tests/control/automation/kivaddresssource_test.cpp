// The town records of a version-2 search file, on town streams written by
// the test from their layout.

#include "control/automation/kivaddresssource.h"

#include "support/compoundfixtures.h"
#include "support/tempfolder.h"
#include "tools/searchfile/searchfilewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vstrnct2::CKivAddressSource;
using vstrnct2::CMapPoint;

// One decoded record as the tests compare it, with coordinates in decimal degrees; the record's
// second field is not kept.
struct Town {
    std::string name;
    double latitude, longitude;
};

// Appends the length low byte first, as the stream stores it in front of each record: 0xFFFFFFF0
// becomes F0 FF FF FF.
void AppendLength(std::vector<std::uint8_t>& bytes, std::uint32_t length)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
}

class AddressSourceTest : public ::testing::Test {
protected:
    // Each call overwrites the same search.dat, so a source must be done with one stream before
    // the next is written.
    std::string FileWithStream(const std::vector<std::uint8_t>& stream)
    {
        CompoundFileWriter writer;
        writer.AddStream(CompoundFileWriter::kRoot, u"CHO13101.dat", stream);
        const std::string path = m_folder / "search.dat";
        EXPECT_TRUE(CompoundFileWriter::WriteFile(path, writer.Bytes()));
        return path;
    }

    // ReadRecord moves position on to the next record itself, so the loop only needs the start
    // from FindRecord and ends at the first null.
    std::vector<Town> ReadAll(const std::vector<std::uint8_t>& stream)
    {
        CKivAddressSource source;
        EXPECT_TRUE(source.Open(FileWithStream(stream).c_str(), "CHO13101.dat"));
        std::vector<Town> towns;
        LONG position = source.FindRecord(0);
        while (const auto town = source.ReadRecord(position))
            towns.push_back({town->m_strText.str(), town->m_position.latitude, town->m_position.longitude});
        EXPECT_TRUE(source.Close());
        return towns;
    }

    TempFolder m_folder;
};

const std::string kFirst = searchfile::TownRecord("\x8a\xdb\x82\xcc\x93\xe0", "\xcf\xd9\xc9\xb3\xc1", 35.5, 139.75);
// Degrees, minutes and thousandths of a second: 35/40/2000 is 35 + 40/60 + 2/3600.
const std::string kSecond = "Ginza x 35/40/2000 139/46/30000";

TEST_F(AddressSourceTest, ReadsTheRecordsThatAreWhole)
{
    using searchfile::TownStream;
    // The last record's length still counts the three bytes taken off, so it reaches past the end
    // of the stream.
    std::vector<std::uint8_t> cut = TownStream({kFirst, kSecond});
    cut.resize(cut.size() - 3);
    std::vector<std::uint8_t> overLong = TownStream({kFirst});
    // 272 characters, a record the reader must step over by its length to reach the one behind it.
    const std::string longRecord = "Long x 35/0/0 139/0/0 " + std::string(250, 'y');
    const std::vector<std::uint8_t> tail = TownStream({longRecord, kSecond});
    // Skips the second stream's own four-byte header, so that its records follow the first one
    // directly.
    overLong.insert(overLong.end(), tail.begin() + 4, tail.end());
    std::vector<std::uint8_t> hugeLength = TownStream({kFirst});
    // As a signed 32-bit number this length is -16, so adding it to the position unchecked would
    // step backwards.
    AppendLength(hugeLength, 0xFFFFFFF0);

    const Town first{"\x8a\xdb\x82\xcc\x93\xe0", 35.5, 139.75};
    const Town second{"Ginza", 35 + 40 / 60.0 + 2 / 3600.0, 139 + 46 / 60.0 + 30 / 3600.0};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stream;
        std::vector<Town> towns;
    };
    // A malformed record whose length is sound is passed over and reading goes on; a length past
    // the end stops it. Longitude 200 wraps to 200 - 360 = -160.
    const Case cases[] = {
        {"two records", TownStream({kFirst, kSecond}), {first, second}},
        {"the last cut short", cut, {first}},
        {"one too long between", overLong, {first, second}},
        {"a length beyond the stream", hugeLength, {first}},
        {"fewer than four fields", TownStream({"Name 35/0/0 139/0/0", kSecond}), {second}},
        {"a longitude beyond 180", TownStream({"East x 35/0/0 200/0/0"}), {{"East", 35.0, -160.0}}},
        {"the header alone", TownStream({}), {}},
        {"no header", {1, 2}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Town> towns = ReadAll(c.stream);
        // Stops the test on a differing count, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(towns.size(), c.towns.size()) << c.what;
        for (size_t i = 0; i < towns.size(); ++i) {
            EXPECT_EQ(towns[i].name, c.towns[i].name) << c.what;
            EXPECT_NEAR(towns[i].latitude, c.towns[i].latitude, 1e-9) << c.what;
            EXPECT_NEAR(towns[i].longitude, c.towns[i].longitude, 1e-9) << c.what;
        }
    }
}

TEST_F(AddressSourceTest, FindsRecordsByNumber)
{
    CKivAddressSource source;
    ASSERT_TRUE(source.Open(FileWithStream(searchfile::TownStream({kFirst, kSecond})).c_str(), "CHO13101.dat"));
    EXPECT_EQ(source.FindRecord(0), 4);
    // Four bytes of header, four of the first record's length, then its text.
    EXPECT_EQ(source.FindRecord(1), static_cast<LONG>(8 + kFirst.size()));
    EXPECT_EQ(source.FindRecord(2), -1);
    LONG position = source.FindRecord(1);
    const auto town = source.ReadRecord(position);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->m_strText, "Ginza");
    EXPECT_EQ(source.ReadRecord(position), nullptr);
    EXPECT_FALSE(source.Open((m_folder / "missing.dat").c_str(), "CHO13101.dat"));
}

} // namespace
