/*
 * Checks how a received traffic block turns into records on the overlay. The first tests call the
 * free functions for unframing, mesh codes and issuer names directly. The others wrap groups of
 * records in a frame, run a decoder over it and read the overlay's jam, regulation, parking and
 * notice lists. The session goes along with each decoder: it supplies the icon size and receives
 * the update time. Damaged framing refuses the whole block, while damage inside the groups only
 * ends the decoding there and keeps the records already added.
 */
#include "app/traffic/atisdecoder.h"
#include "app/traffic/atisoverlay.h"
#include "app/traffic/atissession.h"

#include "support/atisblocks.h"
#include "support/blrexercise.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace atisblocks;
using platform::text::Cp932Literal;

// Passes the function's BOOL on as valid; the returned data counts only when that is true.
std::string Unframed(const std::string& block, bool& valid)
{
    std::string stream;
    valid = UnframeAtisBlock(block, stream) != FALSE;
    return stream;
}

TEST(AtisBlocks, FramesJoinTheirDataAndRefuseWhatRunsOffTheBlock)
{
    const std::string twelve = "abcdefghijkl";  // length 16 = DLE, sent twice
    struct Case { const char* why; std::string block; bool valid; std::string data; };
    // The length takes in four bytes of header besides the data: two letters make 6, and the
    // twelve letters make 16, the value of DLE. A length of 3 is therefore too small for any
    // frame, yet 0 is accepted as a frame with no data and no trailer, and the next frame follows
    // directly.
    const Case cases[] = {
        {"empty", "", true, ""},
        {"one frame", Frame("abc"), true, "abc"},
        {"doubled DLE in the data", Frame(std::string("a\x10z")), true, std::string("a\x10z")},
        {"doubled DLE in the length", Frame(twelve), true, twelve},
        {"DLE ETB", Frame("ab", ETB) + Frame("cd"), true, "abcd"},
        {"length 0", Bytes({DLE, STX, 0, 0, 0, 0}) + Frame("x"), true, "x"},
        {"length 3", Bytes({DLE, STX, 0, 3, 0, 0, DLE, ETX, 0, 0}), false, ""},
        {"length past the block", Bytes({DLE, STX, 0, 40, 0, 0, 'a', 'b'}), false, ""},
        {"a DLE as the last byte", Bytes({DLE, STX, 0, 6, 0, 0, 'a', DLE}), false, ""},
        {"a lone DLE in the data", Bytes({DLE, STX, 0, 6, 0, 0, DLE, 'a', DLE, ETX, 0, 0}), false, ""},
        {"no trailer", Bytes({DLE, STX, 0, 6, 0, 0, 'a', 'b'}), false, ""},
        {"a short trailer", Bytes({DLE, STX, 0, 6, 0, 0, 'a', 'b', DLE, ETX, 0}), false, ""},
        {"another trailer", Bytes({DLE, STX, 0, 5, 0, 0, 'a', DLE, STX, 0, 0}), false, ""},
        {"no DLE STX", "x" + Frame("a"), false, ""},
        {"a header cut short", Bytes({DLE, STX, 0}), false, ""},
    };
    for (const Case& c : cases) {
        bool valid = false;
        const std::string stream = Unframed(c.block, valid);
        EXPECT_EQ(valid, c.valid) << c.why;
        if (c.valid) {
            EXPECT_EQ(stream, c.data) << c.why;
        }
    }
}

// Each byte holds a five-bit number above a three-bit one. The code is two digits from a, two from
// b, then row and column: 10, 14, 2, 3 gives 55 39 2 3. No single offset leads from a to its
// digits: 8 becomes 53, which is 45 more, but 16 becomes 37, which is 21 more, and 0 stays 0.
TEST(AtisBlocks, MeshCodesFromTheGroupHeader)
{
    struct Case { int a, b, row, column; LONG code; };
    const Case cases[] = {
        {10, 14, 2, 3, 553923}, {8, 14, 4, 5, 533945}, {0, 14, 0, 0, 1400}, {16, 10, 1, 1, 374111},
        {16, 5, 0, 0, 372700},  {25, 12, 7, 7, 703777}, {24, 0, 0, 0, 240000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtisMeshCode(static_cast<BYTE>((c.b << 3) | c.column), static_cast<BYTE>((c.a << 3) | c.row)),
                  c.code)
            << c.a << "," << c.b;
}

// Some codes have a name of their own; in others the low six bits are a prefecture number and 0x40
// changes the police into the local authority. So 0x0d is prefecture 13 with its police, and 0x4e
// is 0x40 plus 14. 0x2f has its own name although 47 could be a prefecture number. A code that
// fits neither way gives an empty name.
TEST(AtisBlocks, IssuersByTableAndByPrefecture)
{
    struct Case { BYTE code; const char* name; };
    const Case cases[] = {
        {0x2f, "都道府県警"}, {0xbb, "首都高速道路公団神奈川管理局"}, {0xff, "交通情報サービス株式会社"},
        {0x0d, "東京都 [都道府県警]"}, {0x4e, "神奈川県 [自治体]"}, {0x01, "北海道 [都道府県警]"},
        {0x80, ""}, {0x00, ""}, {0x30, ""}, {0x7f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtisIssuerName(c.code), CString(Cp932Literal(c.name).c_str())) << int(c.code);
    EXPECT_EQ(AtisIssuerName(0x6e), CString(Cp932Literal("鹿児島県 [自治体]").c_str()));
}

class AtisDecoding : public ::testing::Test {
protected:
    // Decodes the groups sent as one frame.
    BOOL Decode(const std::string& groups) { return CAtisDecoder(m_overlay, &m_session).DecodeBlock(Frame(groups)); }
    template <class T>
    T& Record(CAtisMarkList& list, size_t index)
    {
        return static_cast<T&>(list.GetItem(index));
    }

    CAtisSession m_session;
    CAtisOverlay m_overlay{nullptr};
};

// The first two bytes of a jam hold the level in the top four bits and the link number in the
// other twelve: 0x1A 0xBC is level 1, link 0xABC. Start and length follow in one byte each. The
// last group announces no records and adds none, which leaves three.
TEST_F(AtisDecoding, CongestionWithItsLevelLinkStretchAndColour)
{
    m_session.m_settings.m_nIconSize = 1;
    ASSERT_TRUE(Decode(Group533945(0x01, 2) + Bytes({0x1A, 0xBC, 3, 20}) + Bytes({0x20, 0x01, 0, 255}) +
                       Group533945(0x02, 1) + Bytes({0x00, 0x02, 0, 1}) + Group533945(0x03, 0)));
    CAtisMarkList& jams = m_overlay.GetJamList();
    ASSERT_EQ(jams.GetCount(), 3u);
    const auto& first = Record<CAtisJam>(jams, 0);
    EXPECT_EQ(first.m_nType, 0x01u);
    EXPECT_EQ(first.m_nMeshCode, 533945);
    EXPECT_EQ(first.m_nLevel, 1u);
    EXPECT_EQ(first.m_nLinkNo, 0xABCu);
    EXPECT_EQ(first.m_nStart, 3u);
    EXPECT_EQ(first.m_nLength, 20u);
    EXPECT_EQ(first.m_nExtendedLength, 0u);
    EXPECT_EQ(first.m_nMarkSize, 1);
    EXPECT_EQ(first.m_color, RGB(255, 155, 55));
    // The time is not in the sent bytes; a year of 0 would mean that the record was never stamped.
    EXPECT_NE(first.m_time.wYear, 0);
    EXPECT_EQ(Record<CAtisJam>(jams, 1).m_nLength, 255u);
    EXPECT_EQ(Record<CAtisJam>(jams, 1).m_color, RGB(80, 80, 80));
    EXPECT_EQ(Record<CAtisJam>(jams, 2).m_color, RGB(250, 0, 0));
}

// The flag adds 0x20 to the type, so 0x01 is stored as 0x21, and two more bytes follow the record,
// high byte first. With the flag 0x1f becomes a type the decoder does not know. It cannot tell
// where such a group ends, so the ordinary jam after it is not read and one record remains.
TEST_F(AtisDecoding, TheExtensionFlagAddsTheLengthAndAnUnknownTypeEndsTheBlock)
{
    ASSERT_TRUE(Decode(Group533945(0x01, 1, true) + Bytes({0x10, 0x05, 0, 10, 0x01, 0x02}) +
                       Group533945(0x1f, 1, true) + Bytes({0x00, 0x05, 0, 10}) + Group533945(0x01, 1) +
                       Bytes({0x00, 0x06, 0, 10})));
    ASSERT_EQ(m_overlay.GetJamList().GetCount(), 1u);
    const auto& jam = Record<CAtisJam>(m_overlay.GetJamList(), 0);
    EXPECT_EQ(jam.m_nType, 0x21u);
    EXPECT_EQ(jam.m_nExtendedLength, 0x0102u);
    EXPECT_EQ(jam.m_color, RGB(255, 155, 55));
}

// Both types begin with the same eight bytes: link, start, length, regulation, cause, end hour and
// end minute. Only 0x15 goes on with four texts of 24, 6, 12 and 12 bytes.
TEST_F(AtisDecoding, RegulationsOfBothTypesWithTheirCodesTextsAndIcon)
{
    ASSERT_TRUE(Decode(Group533945(0x05, 1) + Bytes({0x00, 0x07, 2, 4, 10, 130, 9, 5}) + Group533945(0x15, 1) +
                       Bytes({0x00, 0x08, 0, 0, 41, 1, 255, 0}) + JisField(kWorks, 24) + JisField(kTokyo + kTokyo, 6) +
                       JisField(std::string(12, '\x45'), 12) + JisField("", 12)));
    CAtisMarkList& list = m_overlay.GetRegulationList();
    ASSERT_EQ(list.GetCount(), 2u);
    const auto& first = Record<CAtisRegulation>(list, 0);
    EXPECT_EQ(first.m_nRegulation, 10u);
    EXPECT_EQ(first.m_nCause, 130u);
    EXPECT_EQ(first.m_nEndHour, 9u);
    EXPECT_EQ(first.m_nEndMinute, 5u);
    EXPECT_EQ(first.m_nIconCode, 93000u);
    EXPECT_EQ(first.m_color, RGB(22, 91, 252));
    EXPECT_TRUE(first.GetDescription().IsEmpty());
    const auto& second = Record<CAtisRegulation>(list, 1);
    EXPECT_EQ(second.m_nType, 0x15u);
    EXPECT_EQ(second.GetRoadClass(), 2);
    EXPECT_EQ(second.GetDescription(), CString(Cp932Literal("工事").c_str()));
    // Fields filled to their end stop there.
    EXPECT_EQ(second.GetPlace(), CString(Cp932Literal("東京東").c_str()));
    EXPECT_EQ(second.GetUpstream().GetLength(), 12);
    EXPECT_TRUE(second.GetDownstream().IsEmpty());
}

// The top bit of the second byte tells a rate from a count and the lower seven bits are the
// number: 0x80 | 60 is a rate of 60, a plain 127 a count. The two coordinates follow with the high
// byte first.
TEST_F(AtisDecoding, CarParksWithStatusCountOrRateAndName)
{
    ASSERT_TRUE(Decode(Group533945(0x12, 2) + Bytes({1, 0x80 | 60, 0x01, 0x02, 0x03, 0x04}) +
                       JisField(kParkingName, 30) + Bytes({7, 127, 0, 0, 0, 0}) + JisField("", 30)));
    CAtisMarkList& list = m_overlay.GetParkingList();
    ASSERT_EQ(list.GetCount(), 2u);
    const auto& first = Record<CAtisParking>(list, 0);
    EXPECT_EQ(first.m_nStatus, 1u);
    EXPECT_EQ(first.m_nRateFlag, 1u);
    EXPECT_EQ(first.m_nNumber, 60u);
    EXPECT_EQ(first.m_nX, 0x0102u);
    EXPECT_EQ(first.m_nY, 0x0304u);
    EXPECT_EQ(first.m_nIconId, 14512u);
    EXPECT_EQ(first.m_color, RGB(22, 91, 252));
    EXPECT_EQ(first.m_strName, CString(Cp932Literal("駐車場").c_str()));
    EXPECT_EQ(Record<CAtisParking>(list, 1).m_nIconId, 14513u);
    EXPECT_EQ(Record<CAtisParking>(list, 1).m_color, RGB(255, 155, 55));
}

// In the second byte 0x08 marks the last part and the top four bits are the category, so 0x30
// continues and 0x38 ends a notice of category 3. Parts are joined until that mark comes, and the
// issuer is the one of the last part, 0x4e and not 0x0d.
TEST_F(AtisDecoding, MessagesInPartsBecomeOneNoticeAtTheirLastPart)
{
    // Two administrator parts, then a notice whose text starts new lines at
    // "＼" and loses its full-width blanks.
    ASSERT_TRUE(Decode(Group533945(0x1f, 3) + Bytes({5, 0x30, 0x0d, 0}) + JisField(kTokyo, 30) +
                       Bytes({5, 0x38, 0x4e, 0}) + JisField(kWorks, 30) + Bytes({6, 0x30, 0x0d, 0}) +
                       JisField(kTokyo, 30) + Group533945(0x41, 1) + Bytes({3, 0x18}) +
                       JisField(kWorks + kYen + kIdeographicSpace + kTokyo, 60)));
    CAtisMarkList& list = m_overlay.GetNoticeList();
    ASSERT_EQ(list.GetCount(), 2u);
    const auto& first = Record<CAtisNotice>(list, 0);
    EXPECT_EQ(first.m_strText, CString(Cp932Literal("東京工事").c_str()));
    EXPECT_EQ(first.m_nKind, 5u);
    EXPECT_EQ(first.m_nCategory, 3u);
    EXPECT_EQ(first.m_strIssuer, CString(Cp932Literal("神奈川県 [自治体]").c_str()));
    // The unfinished part of the first group runs into the notice.
    EXPECT_EQ(Record<CAtisNotice>(list, 1).m_strText, CString(Cp932Literal("東京工事\n東京").c_str()));
}

TEST_F(AtisDecoding, TheUpdateTimeIsTheTimeOfDecoding)
{
    m_session.m_settings.m_strUpdateTime = "old";
    ASSERT_TRUE(Decode(Group533945(0x40, 1) + std::string(24, '\x55')));
    const std::string text = m_session.m_settings.m_strUpdateTime.GetString();
    // Only the fixed words are looked for, because the digits before them depend on the clock.
    EXPECT_NE(text.find(Cp932Literal("分 更新")), std::string::npos) << text;
}

// Each tail follows one good jam. The framing is right, so DecodeBlock still succeeds, and a
// record that is not there in full is not added in part. The cut header 0x01 0x75 0x44 is a jam
// type and mesh 533945 without the rest.
TEST_F(AtisDecoding, GroupsAndCountsThatRunPastTheDataEndTheBlockKeepingWhatCameBefore)
{
    struct Case { const char* why; std::string tail; };
    const Case cases[] = {
        {"a count past the end", Group533945(0x12, 65535) + Bytes({0, 9, 0, 1})},
        {"a record cut short", Group533945(0x12, 1) + Bytes({0, 1, 2})},
        {"a group header cut short", Bytes({0x01, 0x75, 0x44})},
        {"a skipped type past the end", Group533945(0x11, 3) + Bytes({0, 0})},
    };
    for (const Case& c : cases) {
        // A new overlay for each case, or the jams of the earlier cases would be counted too.
        CAtisOverlay overlay(nullptr);
        EXPECT_TRUE(CAtisDecoder(overlay, &m_session)
                        .DecodeBlock(Frame(Group533945(0x01, 1) + Bytes({0, 1, 0, 1}) + c.tail)))
            << c.why;
        EXPECT_EQ(overlay.GetJamList().GetCount(), 1u) << c.why;
        EXPECT_TRUE(overlay.GetParkingList().GetCount() == 0) << c.why;
    }
}

TEST_F(AtisDecoding, ADamagedBlockAddsNothing)
{
    std::string block = Frame(Group533945(0x01, 1) + Bytes({0, 1, 0, 1}));
    // Losing the last two bytes cuts the trailer short. The jam before it is whole, so the empty
    // list shows that the frame is checked before any record is added.
    block.pop_back();
    block.pop_back();
    EXPECT_FALSE(CAtisDecoder(m_overlay, &m_session).DecodeBlock(block));
    EXPECT_TRUE(m_overlay.GetJamList().GetCount() == 0);
}

TEST_F(AtisDecoding, TheSampleBlockDecodesWhole)
{
    ASSERT_TRUE(CAtisDecoder(m_overlay, &m_session).DecodeBlock(SampleBlock()));
    EXPECT_EQ(m_overlay.GetJamList().GetCount(), 3u);
    EXPECT_EQ(m_overlay.GetRegulationList().GetCount(), 2u);
    EXPECT_EQ(m_overlay.GetParkingList().GetCount(), 1u);
    EXPECT_EQ(m_overlay.GetNoticeList().GetCount(), 1u);
}

// Each round changes the sample one to four times and only has to return; what was decoded is not
// examined. The generator starts from a fixed number, so its sequence is the same on every run.
TEST_F(AtisDecoding, AThousandMutatedBlocksEndCleanly)
{
    const std::string sample = SampleBlock();
    const std::vector<std::uint8_t> seed(sample.begin(), sample.end());
    std::mt19937 random(4613);
    int valid = 0;
    for (int round = 0; round < 1000; ++round) {
        std::vector<std::uint8_t> bytes = seed;
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            bytes = Mutate(std::move(bytes), random);
        CAtisOverlay overlay(nullptr);
        valid += CAtisDecoder(overlay, &m_session)
                     .DecodeBlock(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Both outcomes must occur. If no block were accepted the records would never be reached, and
    // if all were, the refusals would go untried.
    EXPECT_GT(valid, 0);
    EXPECT_LT(valid, 1000);
}

} // namespace
