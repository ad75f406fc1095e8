/*
 * Checks the traffic records apart from any overlay: their stored bytes, the texts and icons
 * derived from their codes, and the shapes they get from the link database. The storage tests
 * build the expected bytes by hand, compare them with what a filled record writes, then read them
 * back and write them again. The shape tests place a record on a link of the fixture and follow it
 * through the database lookup, the unscrambling of the shape text and the cutting of the stretch.
 * FillItem and ItemBytes describe the same values twice and have to be changed together.
 */
#include "app/traffic/atisdatabase.h"
#include "app/traffic/atisrecords.h"

#include "atisfakedocument.h"

#include "support/archived.h"
#include "support/bytewriter.h"

#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::text::Cp932Literal;
using Bytes = std::vector<std::uint8_t>;

// Expected texts are written in UTF-8 here and compared in code page 932, the program's own
// encoding.
CString Sjis(const char* utf8) { return CString(Cp932Literal(utf8).c_str()); }

// The item's stored form: word 1, type, mesh, colour, mark size, then the
// time without the day of the week and the milliseconds.
ByteWriter ItemBytes(std::uint32_t type)
{
    // 32 bytes in all: five 32-bit values and six 16-bit ones. The writer is returned so that each
    // class can append its own fields.
    ByteWriter w;
    w.u32(7).u32(type).i32(533945).u32(0x00FC5B16).i32(1);
    for (std::uint16_t value : {2026, 12, 12, 18, 30, 15})
        w.u16(value);
    return w;
}

// Sets the fields common to all records to the values ItemBytes writes; the type is passed in
// because it differs by class.
void FillItem(CAtisItem& item, DWORD type)
{
    item.m_dwWord1 = 7;
    item.m_nType = type;
    item.m_nMeshCode = 533945;
    item.m_color = 0x00FC5B16;
    item.m_nMarkSize = 1;
    item.m_time = {2026, 12, 12, 18, 30, 15};
}

// Reads the bytes into a record of the class and stores it again.
template <class T>
Bytes RoundTrip(const Bytes& bytes, T& record)
{
    // The memory file works on a buffer it may write to, so it gets a copy. The copy is declared
    // first and therefore outlives the file and the archive.
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    // An exception from here passes through to the caller, which is how the tests of damaged input
    // see it.
    record.Serialize(ar);
    return Archived(record);
}

TEST(AtisRecordForms, EachClassStoresItsFieldsInTheFileOrder)
{
    // A jam adds six 32-bit values to the common part, although its fields are narrower in memory.
    CAtisJam jam;
    FillItem(jam, 0x21);
    jam.m_nLinkNo = 0xABC;
    jam.m_nJamType = 0x21;
    jam.m_nLevel = 1;
    jam.m_nStart = 3;
    jam.m_nLength = 255;
    jam.m_nExtendedLength = 0x0102;
    const Bytes jamBytes = ItemBytes(0x21).u32(0xABC).u32(0x21).u32(1).u32(3).u32(255).u32(0x0102).bytes();
    EXPECT_EQ(Archived(jam), jamBytes);

    // A regulation first stores the six jam fields, here all zero but the jam type, then five
    // values of its own and four place texts. Each text follows a one-byte length, so an empty one
    // is a single zero byte.
    CAtisRegulation regulation;
    FillItem(regulation, 0x13);
    regulation.m_nJamType = 0x13;
    regulation.m_nRegulation = 41;
    regulation.m_nCause = 128;
    regulation.m_nEndHour = 9;
    regulation.m_nEndMinute = 5;
    regulation.m_nIconCode = 93000;
    regulation.SetPlaceTexts("d", "p", "up", "");
    const Bytes regulationBytes = ItemBytes(0x13)
                                      .u32(0).u32(0x13).u32(0).u32(0).u32(0).u32(0)
                                      .u32(41).u32(128).u32(9).u32(5).u32(93000)
                                      .u8(1).text("d").u8(1).text("p").u8(2).text("up").u8(0)
                                      .bytes();
    EXPECT_EQ(Archived(regulation), regulationBytes);

    CAtisParking parking;
    FillItem(parking, 0x12);
    parking.m_nX = 500;
    parking.m_nY = 600;
    parking.m_nIconId = 14511;
    parking.m_nStatus = 2;
    parking.m_nRateFlag = 1;
    parking.m_nNumber = 85;
    parking.m_strName = "P1";
    const Bytes parkingBytes =
        ItemBytes(0x12).u32(500).u32(600).u32(14511).u32(2).u32(1).u32(85).u8(2).text("P1").bytes();
    EXPECT_EQ(Archived(parking), parkingBytes);

    CAtisNotice notice;
    FillItem(notice, 0x41);
    notice.m_nKind = 3;
    notice.m_nCategory = 2;
    notice.m_strIssuer = "i";
    // The line break is stored as one byte, so the length written for this text is 3.
    notice.m_strText = "a\nb";
    const Bytes noticeBytes = ItemBytes(0x41).u32(3).u32(2).u8(1).text("i").u8(3).text("a\nb").bytes();
    EXPECT_EQ(Archived(notice), noticeBytes);

    // Read back, each stores the same bytes.
    CAtisJam jam2;
    // Equal bytes alone could hide two fields swapped in both reading and writing, so a few fields
    // are also checked by value.
    EXPECT_EQ(RoundTrip(jamBytes, jam2), jamBytes);
    EXPECT_EQ(jam2.m_color, 0x00FC5B16u);
    EXPECT_EQ(jam2.m_nMarkSize, 1);
    EXPECT_EQ(jam2.m_time.bMinute, 30);
    CAtisRegulation regulation2;
    EXPECT_EQ(RoundTrip(regulationBytes, regulation2), regulationBytes);
    EXPECT_EQ(regulation2.GetUpstream(), "up");
    CAtisParking parking2;
    EXPECT_EQ(RoundTrip(parkingBytes, parking2), parkingBytes);
    CAtisNotice notice2;
    EXPECT_EQ(RoundTrip(noticeBytes, notice2), noticeBytes);
    EXPECT_EQ(notice2.m_strText, "a\nb");
}

TEST(AtisRecordForms, AShortRecordRaisesTheArchiveError)
{
    // The record breaks off after the link number, with five of its six values missing.
    Bytes bytes = ItemBytes(0x01).u32(1).bytes();
    CAtisJam jam;
    EXPECT_THROW(RoundTrip(bytes, jam), CArchiveException);
}

// Fields are as wide as their decoded values: a stored value wider than
// its field comes from a damaged file.
TEST(AtisRecordForms, AStoredValueItsFieldCannotHoldRaisesTheArchiveError)
{
    struct Case { const char* why; std::uint32_t type, markSize; std::uint16_t month; std::uint32_t start; bool loads; };
    // Width is what is checked, not meaning: month 255 loads because it fits a byte. The mark size
    // is signed, so 0xFFFF8000 is -32768 and fits 16 bits, while 0x8000 is +32768 and does not.
    const Case cases[] = {
        {"the widest values", 0xFF, 0xFFFF8000, 255, 255, true},
        {"a type beyond a byte", 0x100, 1, 12, 3, false},
        {"a mark size beyond 16 bits", 0x01, 0x8000, 12, 3, false},
        {"a month beyond a byte", 0x01, 1, 256, 3, false},
        {"a start beyond a byte", 0x01, 1, 12, 256, false},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        w.u32(0).u32(c.type).i32(533945).u32(0).u32(c.markSize).u16(2026).u16(c.month);
        for (std::uint16_t value : {12, 18, 30, 15})
            w.u16(value);
        const Bytes bytes = w.u32(0xABC).u32(1).u32(0).u32(c.start).u32(10).u32(0).bytes();
        CAtisJam jam;
        if (c.loads) {
            // The comparison also shows that the negative mark size is widened with its sign when
            // it is stored again.
            EXPECT_EQ(RoundTrip(bytes, jam), bytes) << c.why;
        } else {
            EXPECT_THROW(RoundTrip(bytes, jam), CArchiveException) << c.why;
        }
    }
}

TEST(AtisRecordTexts, PopupTexts)
{
    struct Case { CString shown; const char* expected; };
    // The flag chooses between a percentage and a number of free spaces; 127 stands for an unknown
    // number whatever the flag promises.
    CAtisParking rate, free, unknown;
    rate.m_nRateFlag = 1;
    rate.m_nNumber = 85;
    free.m_nNumber = 12;
    unknown.m_nRateFlag = 1;
    unknown.m_nNumber = 127;
    // Lengths count in steps of 50 m: 19 gives 950 m, 20 switches to kilometres, and 31 is 1550 m,
    // shown rounded as 1.6. 255 means to the end of the link and 0 means not measured. Codes
    // outside the tables get a text for the unknown, and an end hour of 255 makes the minute
    // irrelevant.
    const Case cases[] = {
        {CAtisJam::GetLengthText(20), "約 1.0 Km"},
        {CAtisJam::GetLengthText(19), "約 950 m"},
        {CAtisJam::GetLengthText(31), "約 1.6 Km"},
        {CAtisJam::GetLengthText(255), "終端まで"},
        {CAtisJam::GetLengthText(0), "区間 未計測"},
        {CAtisJam::GetLevelText(0), "渋滞"},
        {CAtisJam::GetLevelText(1), "混雑"},
        {CAtisJam::GetLevelText(7), "渋滞不明"},
        {CAtisRegulation::GetRegulationText(72), "入口制限"},
        {CAtisRegulation::GetRegulationText(99), "規制内容不明"},
        {CAtisRegulation::GetCauseText(96), "事故"},
        {CAtisRegulation::GetCauseText(140), "樹木の伐採"},
        {CAtisRegulation::GetCauseText(209), "河川氾濫"},
        {CAtisRegulation::GetCauseText(233), "沿道火災"},
        {CAtisRegulation::GetCauseText(108), "規制原因提供なし"},
        {CAtisRegulation::GetCauseText(1), "規制原因提供なし"},
        {CAtisRegulation::GetEndTimeText(255, 30), "終了時刻不明"},
        {CAtisRegulation::GetEndTimeText(9, 5), "09:05 終了"},
        {CAtisParking::GetStatusText(3), "閉鎖"},
        {CAtisParking::GetStatusText(4), "不明"},
        {rate.GetTitle(), "駐車場情報 ［満車率 85 ％］"},
        {free.GetTitle(), "駐車場情報 ［空き台数 12 台］"},
        {unknown.GetTitle(), "駐車場情報 ［台数 不明／未計測］"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, Sjis(c.expected)) << c.expected;
}

TEST(AtisRecordTexts, IconCodesTakeTheSmallerOfRegulationAndCause)
{
    struct Case { DWORD regulation, cause, icon; };
    // With regulation 41 held fixed the cause decides: 138 gives 93000, 139 gives 93040 and 107
    // gives 93010. So 138 and 139 lie on two sides of a limit between groups of causes.
    const Case cases[] = {
        {10, 0, 93020}, {11, 96, 93010}, {70, 0, 93030}, {71, 200, 93032}, {72, 128, 93000},
        {41, 138, 93000}, {41, 139, 93040}, {41, 107, 93010}, {255, 0, 93040},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAtisRegulation::GetIconCode(c.regulation, c.cause), c.icon) << c.regulation << "/" << c.cause;
    EXPECT_EQ(CAtisParking::GetStatusIcon(0), 14510u);
    EXPECT_EQ(CAtisParking::GetStatusIcon(2), 14511u);
    // A status outside the known ones still gets an icon.
    EXPECT_EQ(CAtisParking::GetStatusIcon(9), 14513u);
}

// The link fixture's mesh 533945 starts at 35 40' N, 139 37' 30" E; an x
// unit is 45 milliseconds of arc, a y unit 30, and the fake map's metres
// are milliseconds of arc.
constexpr double kSouth = (35 * 60 + 40) * 60000.0, kWest = (139 * 60 + 37.5) * 60000.0;

// Places jam records on the links of the fixture. The path, the database file and the open
// database are built in the order of the members.
class AtisLinkShapes : public ::testing::Test {
protected:
    AtisLinkShapes() : m_path(BuildLinkFixture(m_db)), m_database(m_path.c_str(), SampleShapeAlphabets()) {}

    // Sets only what the shape depends on: the type, which also selects the class of road, the
    // mesh, the link and the stretch.
    CAtisJam Jam(DWORD type, DWORD link, DWORD start, DWORD length)
    {
        CAtisJam jam;
        jam.m_nType = type;
        jam.m_nMeshCode = 533945;
        jam.m_nLinkNo = link;
        jam.m_nStart = start;
        jam.m_nLength = length;
        return jam;
    }
    // The shape as (east, north) offsets from the mesh corner, in
    // milliseconds of arc.
    static std::vector<std::pair<long, long>> OffsetsOf(const std::vector<CLatLong>& shape)
    {
        std::vector<std::pair<long, long>> offsets;
        // Degrees times 3600000 are milliseconds of arc. Rounding removes the small errors of the
        // conversion, so shapes can be compared exactly.
        for (const CLatLong& p : shape)
            offsets.emplace_back(std::lround(p.longitude * 3600000.0 - kWest),
                                 std::lround(p.latitude * 3600000.0 - kSouth));
        return offsets;
    }

    KivDbFixture m_db{"atis/schema.txt", "Atis.mdb"};
    std::string m_path;
    CAtisDatabase m_database;
    FakeAtisDocument m_doc;
};

TEST_F(AtisLinkShapes, StretchesAreCutAlongTheLinkInItsDirection)
{
    ASSERT_EQ(m_database.GetErrorCode(), 0);
    using Offsets = std::vector<std::pair<long, long>>;
    struct Case { const char* why; DWORD type, link, start, length; Offsets shape; DWORD computed; };
    // One step of start or length is 50 of the fake metres. Link 6 is 200 x units of 45, so 9000
    // long or 180 steps; start 88 with length 4 runs from 4400 to 4600 through the vertex at 4500,
    // which appears once despite the zero-length segment. Start 179 with length 50 would reach
    // 11450 and is cut at 9000. Link 2 is 1000 y units of 30 and is walked from its far end, from
    // 30000 down to 29500.
    const Case cases[] = {
        {"the first kilometre", 0x01, 1, 0, 20, {{0, 0}, {1000, 0}}, 20},
        {"across the zero-length segment", 0x01, 6, 88, 4, {{4400, 0}, {4500, 0}, {4600, 0}}, 4},
        {"to the end of the link", 0x01, 6, 178, 255, {{8900, 0}, {9000, 0}}, 180},
        {"to the end of a long link", 0x01, 1, 0, 255, {{0, 0}, {45000, 0}, {90000, 0}}, 1800},
        {"clamped at the end", 0x21, 6, 179, 50, {{8950, 0}, {9000, 0}}, 50},
        {"beyond the link", 0x01, 6, 200, 10, {}, 10},
        {"a point for length 0", 0x04, 1, 4, 0, {{200, 0}}, 0},
        {"stored against its direction", 0x02, 2, 0, 10, {{0, 30000}, {0, 29500}}, 10},
        {"a missing shape", 0x01, 3, 0, 10, {}, 0},
        {"an unknown link", 0x01, 9, 0, 10, {}, 0},
        {"a single point", 0x01, 4, 0, 10, {}, 10},
        {"the pairs the text holds", 0x01, 5, 0, 40, {{0, 0}, {2000, 0}}, 40},
    };
    for (const Case& c : cases) {
        CAtisJam jam = Jam(c.type, c.link, c.start, c.length);
        EXPECT_EQ(OffsetsOf(jam.GetShape(&m_database, &m_doc)), c.shape) << c.why;
        EXPECT_EQ(jam.GetComputedLength(), c.computed) << c.why;
        // The stored length must survive the computation: a 255 has to remain "to the end" when
        // the record is saved.
        EXPECT_EQ(jam.m_nLength, c.length) << c.why;
    }
}

TEST_F(AtisLinkShapes, TheLinkDatabaseFindsShapesByClassMeshAndLink)
{
    LONG direction = 0, count = 0;
    std::string shape;
    // The shape comes back as plain text, already unscrambled, with the point count as stored in
    // its row.
    EXPECT_TRUE(m_database.GetLinkShape(1, 533945, 2, direction, count, shape));
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(shape, "0 0 0 1000");
    // The class is part of the key; a shape identifier without its shape.
    EXPECT_FALSE(m_database.GetLinkShape(0, 533945, 2, direction, count, shape));
    // A lookup that fails sets the direction to 1, replacing the 0 left by the call before.
    EXPECT_EQ(direction, 1);
    EXPECT_FALSE(m_database.GetLinkShape(0, 533945, 3, direction, count, shape));
    // The link's row exists and names shape 30, so FindLink succeeds where GetLinkShape failed for
    // want of that shape.
    EXPECT_EQ(m_database.FindLink(0, 533945, 3, direction), 30);
}

TEST(AtisLinkDatabase, OpenFailuresKeepTheirJetNumberAndText)
{
    // A failed opening does not throw; the object stays usable and keeps the error number.
    CAtisDatabase missing("/nonexistent/Atis.mdb", SampleShapeAlphabets());
    EXPECT_EQ(missing.GetErrorCode(), 3024);
    EXPECT_EQ(CString(CAtisDatabase::GetErrorText(3024)), Sjis("データベースファイルがありません。"));
    EXPECT_EQ(CString(CAtisDatabase::GetErrorText(3026)), Sjis("ディスク空き容量が足りません。"));
    EXPECT_EQ(CString(CAtisDatabase::GetErrorText(3031)), Sjis("データベースのオープンに失敗しました。"));
    LONG direction = 0;
    // Without an open database a lookup answers 0, the same as for a link that is not found.
    EXPECT_EQ(missing.FindLink(0, 533945, 1, direction), 0);

    KivDbFixture db("atis/schema.txt", "Atis.mdb");
    const std::string path = db.Build("OTHERPASSWORD");
    // A file that exists but was built with another password gives the general opening error,
    // distinct from 3024 for a missing file.
    EXPECT_EQ(CAtisDatabase(path.c_str(), SampleShapeAlphabets()).GetErrorCode(), 3031);
}

TEST(AtisLinkDatabase, ShapeTextsAreSubstitutedThenReversed)
{
    const CShapeAlphabets alphabets{"ABCDEFGHIJKLMNOPQRST", "0123456789 -+,.:;/#*"};
    struct Case { const char* stored; const char* plain; };
    // Characters are exchanged by position in the two alphabets: "CKB" becomes "2 1" and,
    // reversed, "1 2". A character outside the alphabet, like the x, keeps its value and is still
    // moved by the reversal.
    const Case cases[] = {{"", ""}, {"CKB", "1 2"}, {"A", "0"}, {"xTA", "0*x"}};
    for (const Case& c : cases)
        EXPECT_EQ(UnscrambleShapeText(c.stored, alphabets), c.plain) << c.stored;
}

} // namespace
