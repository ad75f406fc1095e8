// The GPS driver's text turned into records: the blocks of the example and
// the edge cases, each with the records it sends.

#include "app/shell/gpsrecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Collects what one block sends: the callback appends a copy of each record to a local vector, so
// the result keeps the order of sending and stays empty when nothing is sent. The length passed is
// one more than the string's size, so it counts the terminating NUL. Most tests here go through
// this helper.
std::vector<GpsRecord> Records(const std::string& block)
{
    std::vector<GpsRecord> sent;
    ParseGpsBlock(block.c_str(), block.size() + 1, [&](const GpsRecord& record) { sent.push_back(record); });
    return sent;
}

// Gives the unsigned angle, for example 35:41:22.5 as 35 + 41/60 + 22.5/3600 = 35.689583. For
// south and west the caller negates the whole result, never the degrees alone.
double Degrees(int d, int m, double s) { return d + m / 60.0 + s / 3600.0; }

// Writes each kind followed by a blank, so expected strings end in one ("2 4 ") and a block that
// sends nothing gives an empty string. Order and repeats count in the comparison, field values do
// not.
std::string Kinds(const std::vector<GpsRecord>& records)
{
    std::string kinds;
    for (const GpsRecord& record : records)
        kinds += std::to_string(record.kind) + " ";
    return kinds;
}

// In the expected strings 2 is a position, 4 a text, 8 a mark, 16 a track command and 32 a unit
// selection.
TEST(GpsRecord, BlocksSendTheirRecords)
{
    struct Case {
        const char* what;
        std::string block;
        std::string kinds;
    };
    // The last row shows a position being used up by sending: the first STS, LAT and LON send one,
    // and the LON and STS after it send nothing because no new LAT came. In the status row LAT and
    // LON outlast the refused status 1, so STS=2 alone completes them.
    const Case cases[] = {
        {"the example: a position, then a text",
         "RID=3\r\nSTS=3\r\nLAT=N35:41:22.5\r\nLON=E139:45:30\r\nRTX=\"Car 1\"\r\n", "2 4 "},
        {"the last line without CR LF is lost", "RID=1\r\nSTS=2\r\nLAT=N35:00:00\r\nLON=E139:00:00", ""},
        {"lower case is upper-cased before the key is looked up",
         "sts=2\r\nlat=n35:00:00\r\nlon=e139:00:00\r\n", "2 "},
        {"status 1 sends nothing; a later status 2 in the block sends it",
         "LAT=N35:00:00\r\nLON=E139:00:00\r\nSTS=1\r\nSTS=2\r\n", "2 "},
        {"a latitude without its hemisphere letter is ignored",
         "STS=2\r\nLAT=35:00:00\r\nLON=E139:00:00\r\n", ""},
        {"a mark of command 1 with four fields is not finished", "MRK=1,255,0,0\r\n", ""},
        {"a mark of command 1 alone, with seven fields, of command 2",
         "MRK=1\r\nMRK=1,255,0,0,0,255,0\r\nMRK=2,32,\"C:\\icon.ico\"\r\n", "8 8 8 "},
        {"track commands, and ones of the wrong shape",
         "RUT=0\r\nRUT=9\r\nRUT=1,1,2,3\r\nRUT=2,1,2,3,4,5,6\r\nRUT=8,2000\r\nRUT=1,1,2\r\nRUT=8\r\nRUT=5\r\n",
         "16 16 16 16 16 "},
        {"a version alone sends nothing", "VER=1.0\r\n", ""},
        {"unit selection", "MID=7\r\n", "32 "},
        {"lines without = and unknown keys are skipped", "HELLO\r\nXYZ=1\r\nMID=2\r\n", "32 "},
        {"each position needs all three again",
         "STS=2\r\nLAT=N35:00:00\r\nLON=E139:00:00\r\nLON=E139:00:01\r\nSTS=2\r\n", "2 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kinds(Records(c.block)), c.kinds) << c.what;
}

TEST(GpsRecord, TheExampleCarriesItsValues)
{
    const std::vector<GpsRecord> records =
        Records("RID=3\r\nSTS=3\r\nLAT=N35:41:22.5\r\nLON=E139:45:30\r\nRTX=\"Car 1\"\r\n");
    // Asserted, not just expected, because the lines below index the vector.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].receiverId, 3);
    EXPECT_NEAR(records[0].latitude, Degrees(35, 41, 22.5), 1e-9);
    EXPECT_NEAR(records[0].longitude, Degrees(139, 45, 30), 1e-9);
    EXPECT_EQ(records[1].text, "Car1") << "blanks and quotes removed";
    EXPECT_EQ(records[1].receiverId, 3) << "the receiver stays for the records that follow";
}

TEST(GpsRecord, FieldsOfTheRecords)
{
    // The degree field W070 has to be read as decimal 70; taken as octal it would be 56.
    const std::vector<GpsRecord> south = Records("STS=2\r\nLAT=S33:52:00\r\nLON=W070:40:00\r\n");
    ASSERT_EQ(south.size(), 1u);
    EXPECT_NEAR(south[0].latitude, -Degrees(33, 52, 0), 1e-9);
    EXPECT_NEAR(south[0].longitude, -Degrees(70, 40, 0), 1e-9);

    // A degree field of 0 keeps the hemisphere's sign.
    const std::vector<GpsRecord> nearZero = Records("STS=2\r\nLAT=N0:30:00\r\nLON=W0:15:00\r\n");
    ASSERT_EQ(nearZero.size(), 1u);
    EXPECT_NEAR(nearZero[0].latitude, 0.5, 1e-9);
    EXPECT_NEAR(nearZero[0].longitude, -0.25, 1e-9);

    const std::vector<GpsRecord> far = Records("STS=2\r\nLAT=N10:00:00\r\nLON=E200:00:00\r\n");
    ASSERT_EQ(far.size(), 1u);
    EXPECT_NEAR(far[0].longitude, -160.0, 1e-9) << "above 180 is stored 360 lower";

    // A colour holds its first component in the lowest byte: 256,1,2 keeps 0, 1 and 2 and gives
    // 0x020100, and 3,4,5 gives 0x050403.
    const std::vector<GpsRecord> marks = Records("MRK=1,256,1,2,3,4,5\r\nMRK=2,24,\"C:\\my icon.ico\"\r\n");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_TRUE(marks[0].hasColor1 && marks[0].hasColor2);
    EXPECT_EQ(marks[0].color1, 0x020100u) << "low 8 bits of each component";
    EXPECT_EQ(marks[0].color2, 0x050403u);
    EXPECT_EQ(marks[1].markNumber, 24);
    EXPECT_EQ(marks[1].markText, "C:\\myicon.ico") << "quotes and blanks gone, the quoted text keeps its case";

    // The first three numbers after command 2 are the track's colour, the next three the points'.
    // 0,0,255 puts 255 in the third byte, hence 0xFF0000.
    const std::vector<GpsRecord> tracks = Records("RUT=2,0,0,255,9,9,9\r\nRUT=8,500\r\n");
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_TRUE(tracks[0].hasTrackColor && tracks[0].hasPointColor);
    EXPECT_EQ(tracks[0].trackColor, 0xFF0000u);
    EXPECT_EQ(tracks[1].trackLength, 500);
    EXPECT_FALSE(tracks[1].hasTrackColor) << "each track line starts without colours";
}

// A driver's number past 32 bits is held at the range's end instead of its
// low bits, which would name another unit, status or length.
TEST(GpsRecord, NumbersPastThirtyTwoBitsAreHeldAtTheEnd)
{
    // The member pointer lets one table check a different field in each row. Where kinds is empty
    // no record arrives, so that row's field and value are never read.
    struct Case {
        std::string block;
        std::string kinds;
        LONG GpsRecord::*field;
        LONG value;
    };
    // Holds no STS line, so whether a position is sent depends on the status the row itself adds.
    const std::string position = "LAT=N35:00:00\r\nLON=E139:00:00\r\n";
    // The large numbers are 2^32 plus a small valid one: 4294967298 would wrap to 2, 4294967396 to
    // 100, 4294967328 to 32 and 4294967304 to 8. A wrapped value would therefore look genuine.
    // Text that is no number gives 0, and -5 is in range and stays as it is.
    const Case cases[] = {
        {"RID=4294967298\r\nSTS=2\r\n" + position, "2 ", &GpsRecord::receiverId, INT32_MAX},
        {"RID=-99999999999\r\nSTS=2\r\n" + position, "2 ", &GpsRecord::receiverId, INT32_MIN},
        {"RID=x\r\nSTS=2\r\n" + position, "2 ", &GpsRecord::receiverId, 0},
        {"MID=4294967297\r\n", "32 ", &GpsRecord::unitId, INT32_MAX},
        {"RUT=8,4294967396\r\n", "16 ", &GpsRecord::trackLength, INT32_MAX},
        {"RUT=8,-5\r\n", "16 ", &GpsRecord::trackLength, -5},
        {"MRK=2,4294967328,\"a.ico\"\r\n", "8 ", &GpsRecord::markNumber, INT32_MAX},
        {"MRK=2,-4294967328,\"a.ico\"\r\n", "8 ", &GpsRecord::markNumber, INT32_MIN},
        {"MRK=2,x,\"a.ico\"\r\n", "8 ", &GpsRecord::markNumber, 0},
        // A status of 2 or 3 in its low bits is no position.
        {"STS=4294967298\r\n" + position, "", &GpsRecord::status, 0},
        {"RUT=4294967304,2\r\n", "", &GpsRecord::trackCommand, 0},
        {"MRK=4294967298,32,\"a.ico\"\r\n", "", &GpsRecord::markCommand, 0},
    };
    for (const Case& c : cases) {
        const std::vector<GpsRecord> records = Records(c.block);
        EXPECT_EQ(Kinds(records), c.kinds) << c.block;
        // The rows that send nothing leave the vector empty, and calling back() on it would be
        // undefined.
        if (!records.empty()) {
            EXPECT_EQ(records.back().*c.field, c.value) << c.block;
        }
    }
}

TEST(GpsRecord, LinesAreNormalised)
{
    struct Case {
        const char* line;
        const char* expect;
    };
    // Blanks go inside quotes as well as outside, but only text outside is upper-cased. In the
    // last row the second byte of the character, 0x61, equals an ASCII "a"; upper-casing it to
    // 0x41 would turn the character into another one.
    const Case cases[] = {
        {"lat = n35:00", "LAT=N35:00"},
        {"RTX=\"a b\"c", "RTX=\"ab\"C"},
        {"rtx=\x82\x61x", "RTX=\x82\x61X"},  // a double-byte character is stepped over whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeGpsLine(c.line), c.expect) << c.line;
}

TEST(GpsRecord, OnlyTheFirst1023BytesAreRead)
{
    // The first line takes 1015 + 2 = 1017 bytes and "MID=2" with its CR and LF seven more, 1024
    // in all. Only the final LF falls outside the limit, and that is enough to leave the second
    // line unfinished.
    std::string block = std::string(1015, ';') + "\r\nMID=2\r\n";
    EXPECT_EQ(GpsBlockLines(block.c_str(), block.size()).size(), 1u) << "the second line ends beyond byte 1023";
}

} // namespace
