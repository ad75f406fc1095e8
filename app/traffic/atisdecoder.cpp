/*
 * Turns a received block into records in two stages: the frames are stripped and joined into one
 * flat stream, then the stream is walked group by group. The walk runs twice, first to add up the
 * records for each list and reserve their room, then to make them. The record type picks the size,
 * the target list and the byte layout, so a new type has to be entered in the size table, the list
 * choice and the decoding switch alike. Message text gathers in a member across records until a
 * part marked as last turns it into a notice.
 */
#include "atisdecoder.h"

#include "atisoverlay.h"
#include "atisrecords.h"
#include "atissession.h"

#include "platform/text/cp932.h"
#include "platform/text/jis0208.h"
#include "platform/text/mbchar.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

using platform::text::Cp932Literal;

namespace {

constexpr BYTE DLE = 0x10, STX = 0x02, ETX = 0x03, ETB = 0x17;
constexpr size_t kFrameHeader = 4, kFrameTrailer = 4, kGroupHeader = 6;
constexpr size_t kParkingNameBytes = 30;

struct RecordType {
    int type;
    int size;
};
// A type missing here ends the walk of the stream, because without its size the start of the next
// group cannot be found.
constexpr RecordType kRecordTypes[] = {
    {0x00, 24}, {0x01, 4},  {0x02, 4},  {0x03, 4},  {0x04, 8},  {0x05, 8},  {0x06, 8},
    {0x07, 4},  {0x08, 4},  {0x09, 4},  {0x0a, 4},  {0x0b, 4},  {0x0c, 4},  {0x11, 2},
    {0x12, 36}, {0x13, 62}, {0x14, 62}, {0x15, 62}, {0x1f, 34}, {0x21, 6},  {0x22, 6},
    {0x23, 6},  {0x40, 24}, {0x41, 62}, {0x42, 62}, {0x43, 62}, {0x5f, 34},
};

struct Issuer {
    BYTE code;
    const char* name;
};
// Matched on the whole byte before the code is split into body and prefecture: 0x2f and 0x6f have
// 47 in their low six bits but take the general names given here.
constexpr Issuer kIssuers[] = {
    {0x2f, "都道府県警"},
    {0x6f, "自治体"},
    {0xb0, "日本道路公団"},
    {0xb1, "日本道路公団東京第一管理局"},
    {0xb2, "日本道路公団東京第二管理局"},
    {0xb3, "日本道路公団東京第三管理局"},
    {0xb8, "首都高速道路公団"},
    {0xb9, "首都高速道路公団東京第一管理局"},
    {0xba, "首都高速道路公団東京第二管理局"},
    {0xbb, "首都高速道路公団神奈川管理局"},
    {0xff, "交通情報サービス株式会社"},
};
// The place in the list is the prefecture number less one, so the order must stay: number 13 is
// entry 12, 東京都.
constexpr std::array<const char*, 47> kPrefectures = {
    "北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県", "茨城県", "栃木県", "群馬県",
    "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県", "石川県", "福井県", "山梨県", "長野県",
    "岐阜県", "静岡県", "愛知県", "三重県", "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県",
    "鳥取県", "島根県", "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
    "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県",
};

// Reads the unstuffed bytes of a frame's header and data.
class FrameReader {
public:
    explicit FrameReader(std::string_view block) : m_block(block) {}

    bool AtEnd() const { return m_pos >= m_block.size(); }
    bool Expect(BYTE first, std::initializer_list<BYTE> seconds)
    {
        if (m_pos + 2 > m_block.size() || Byte(m_pos) != first)
            return false;
        for (BYTE second : seconds)
            if (Byte(m_pos + 1) == second) {
                m_pos += 2;
                return true;
            }
        return false;
    }
    // One data byte; a DLE counts only doubled.
    bool Next(BYTE& value)
    {
        if (m_pos >= m_block.size())
            return false;
        value = Byte(m_pos++);
        if (value != DLE)
            return true;
        // 10 10 gives the one byte 0x10; 10 03, or a DLE at the very end, fails.
        if (m_pos >= m_block.size() || Byte(m_pos) != DLE)
            return false;
        ++m_pos;
        return true;
    }
    bool Skip(size_t count)
    {
        if (m_block.size() - m_pos < count)
            return false;
        m_pos += count;
        return true;
    }

private:
    BYTE Byte(size_t at) const { return static_cast<BYTE>(m_block[at]); }

    std::string_view m_block;
    size_t m_pos = 0;
};

WORD Word(const BYTE* bytes) { return static_cast<WORD>((bytes[0] << 8) | bytes[1]); }

CString Jis(const BYTE* field, size_t length) { return CString(platform::text::JisFieldToCp932(field, length)); }

// A car park's name straight into its record's string: most names are
// short enough to need no storage of their own.
void AssignParkingName(CString& name, const BYTE* field)
{
    char buffer[kParkingNameBytes];
    name.SetString(buffer, static_cast<int>(platform::text::JisFieldToCp932(field, kParkingNameBytes, buffer)));
}

// A notice's text: "＼" starts a new line, full-width blanks go.
CString NoticeText(const CString& jisText)
{
    const std::string& backslash = Cp932Literal("＼");
    const std::string& blank = Cp932Literal("　");
    const std::string_view text = jisText.view();
    std::string result;
    for (size_t i = 0; i < text.size();) {
        // Stepping by whole characters keeps the second byte of one character and the first of the
        // next from being taken for a match.
        const size_t bytes = platform::text::CharBytesAt(text, i);
        const std::string_view ch = text.substr(i, bytes);
        if (ch == backslash)
            result += '\n';
        else if (ch != blank)
            result += ch;
        i += bytes;
    }
    return CString(result.c_str());
}

// Types from 0x21 on know two colours, level 0 and the rest; the types below have a third from
// level 2 up. At level 2, type 0x02 is black but type 0x22 is RGB(187, 226, 29).
COLORREF JamColour(int type, DWORD level)
{
    const bool general = type == 0x01 || type == 0x21;
    if (type >= 0x21) {
        if (general)
            return level == 0 ? RGB(202, 3, 252) : RGB(255, 155, 55);
        return level == 0 ? RGB(250, 0, 0) : RGB(187, 226, 29);
    }
    if (general)
        return level == 0 ? RGB(202, 3, 252) : level == 1 ? RGB(255, 155, 55) : RGB(80, 80, 80);
    return level == 0 ? RGB(250, 0, 0) : level == 1 ? RGB(187, 226, 29) : RGB(0, 0, 0);
}

COLORREF ParkingColour(DWORD status)
{
    switch (status) {
    case 0: return RGB(0, 0, 255);
    case 1: return RGB(22, 91, 252);
    case 2: return RGB(202, 3, 252);
    default: return RGB(255, 155, 55);
    }
}

SHORT SaturatedShort(int value)
{
    // A setting of 40000 becomes 32767; a bare cast would make it -25536.
    return static_cast<SHORT>(std::clamp<int>(value, std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::max()));
}

// A group of the stream with the records that fit in it.
struct Group {
    int type;
    int size;
    LONG meshCode;
    const BYTE* records;
    size_t count;
};

// Visits the stream's groups in order; ends at an unknown type or after a
// group cut short.
template <class Visit>
void ForEachGroup(std::string_view stream, Visit visit)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(stream.data());
    size_t pos = 0;
    while (pos + kGroupHeader <= stream.size()) {
        const BYTE* header = bytes + pos;
        const int type = header[0] + (header[5] ? 0x20 : 0);
        const int size = AtisRecordSize(type);
        if (size == 0)
            return;
        pos += kGroupHeader;
        const size_t count = Word(header + 3);
        // With 10 records of 4 bytes announced and 22 bytes left, 5 are visited and the walk then
        // ends, since what follows is a cut record and no group header.
        const size_t fitting = std::min(count, (stream.size() - pos) / static_cast<size_t>(size));
        visit(Group{type, size, AtisMeshCode(header[1], header[2]), bytes + pos, fitting});
        if (fitting < count)
            return;
        pos += fitting * static_cast<size_t>(size);
    }
}

} // namespace

// Builds the stream frame by frame, so after a FALSE it holds whatever came before the damage and
// must not be decoded. An empty block has no frames and gives TRUE with an empty stream.
BOOL UnframeAtisBlock(std::string_view block, std::string& stream)
{
    stream.clear();
    stream.reserve(block.size());
    FrameReader reader(block);
    while (!reader.AtEnd()) {
        if (!reader.Expect(DLE, {STX}))
            return FALSE;
        BYTE header[kFrameHeader];
        for (BYTE& value : header)
            if (!reader.Next(value))
                return FALSE;
        // Counts bytes after the doubled DLEs are undone: a length of 6 means 2 data bytes, though
        // they may take 4 in the block.
        const size_t length = Word(header);
        if (length == 0)
            continue;
        if (length < kFrameHeader)
            return FALSE;
        for (size_t i = kFrameHeader; i < length; ++i) {
            BYTE value = 0;
            if (!reader.Next(value))
                return FALSE;
            stream += static_cast<char>(value);
        }
        if (!reader.Expect(DLE, {ETX, ETB}) || !reader.Skip(kFrameTrailer - 2))
            return FALSE;
    }
    return TRUE;
}

// Both bytes carry a large mesh part in their upper five bits and a subdivision in their lower
// three. The offsets depend on the ranges of both parts, so the order of the tests matters. Bytes
// 0x75 and 0x44 split into 14 and 5, 8 and 4; 8 + 45 = 53 and 14 + 25 = 39 give 533945.
LONG AtisMeshCode(BYTE longitudeByte, BYTE latitudeByte)
{
    LONG a = latitudeByte >> 3, b = longitudeByte >> 3;
    const LONG row = latitudeByte & 7, column = longitudeByte & 7;
    if (a < 15) {
        if (a >= 1 && b >= 1) {
            a += 45;
            b += 25;
        }
    } else if (a < 21 && (b == 10 || b == 11)) {
        // Parts 15 to 20 with 10 or 11 become 36 to 41 with 41 or 42: 15 and 10 give 3641.
        a += 21;
        b += 31;
    } else if (a <= 23 && b <= 9) {
        a += 21;
        b += 22;
    } else if (a >= 1 && b >= 1) {
        a += 45;
        b += 25;
    }
    return a * 10000 + b * 100 + row * 10 + column;
}

CString AtisIssuerName(BYTE code)
{
    for (const Issuer& issuer : kIssuers)
        if (issuer.code == code)
            return CString(Cp932Literal(issuer.name).c_str());
    // The top two bits tell the body, the low six the prefecture: 0x0d is "東京都 [都道府県警]", 0x4d is
    // "東京都 [自治体]", and 0x80 gives an empty name.
    const int prefecture = code & 0x3F;
    if ((code >> 6) > 1 || prefecture < 1 || prefecture > static_cast<int>(kPrefectures.size()))
        return CString();
    CString name;
    name.Format("%s [%s]", Cp932Literal(kPrefectures[prefecture - 1]).c_str(),
                Cp932Literal((code >> 6) == 0 ? "都道府県警" : "自治体").c_str());
    return name;
}

int AtisRecordSize(int type)
{
    for (const RecordType& entry : kRecordTypes)
        if (entry.type == type)
            return entry.size;
    return 0;
}

CAtisDecoder::CAtisDecoder(CAtisOverlay& overlay, CAtisSession* pSession) : m_overlay(overlay), m_pSession(pSession)
{
}

BOOL CAtisDecoder::DecodeBlock(std::string_view block)
{
    // The whole block is unframed before the first record is made; decoding along the way would
    // leave marks of a block that later proves damaged.
    if (!UnframeAtisBlock(block, m_stream))
        return FALSE;
    DecodeStream(m_stream);
    return TRUE;
}

void CAtisDecoder::DecodeStream(std::string_view stream)
{
    // Parts left over from a stream that ended inside a message would otherwise open this one's
    // first notice.
    m_strPendingMessage.Empty();
    // The records of one block are decoded within moments: one time for all.
    m_time = AtisLocalTime();
    ReserveRecords(stream);
    ForEachGroup(stream, [this](const Group& group) {
        for (size_t i = 0; i < group.count; ++i)
            DecodeRecord(group.type, group.meshCode, group.records + i * static_cast<size_t>(group.size));
    });
}

// Each list asks for the room of all its records of the stream at once.
void CAtisDecoder::ReserveRecords(std::string_view stream)
{
    // Several types share a list, so their counts are summed first: 10 records of 0x01 and 5 of
    // 0x22 ask the jam list for room once, for 15.
    std::map<CAtisMarkList*, size_t> counts;
    ForEachGroup(stream, [&](const Group& group) {
        if (CAtisMarkList* list = ListOf(group.type))
            counts[list] += group.count;
    });
    for (const auto& [list, count] : counts)
        list->Reserve(count);
}

// Notices join the parts of a message, and the update time makes none.
CAtisMarkList* CAtisDecoder::ListOf(int type)
{
    // DecodeRecord uses the result unchecked for jams, regulations and car parks, and casts the
    // new item to the record class, so the cases in both methods must agree.
    switch (type) {
    case 0x01: case 0x02: case 0x03:
    case 0x21: case 0x22: case 0x23:
        return &m_overlay.GetJamList();
    case 0x04: case 0x05: case 0x06:
    case 0x13: case 0x14: case 0x15:
        return &m_overlay.GetRegulationList();
    case 0x12:
        return &m_overlay.GetParkingList();
    default:
        return nullptr;
    }
}

void CAtisDecoder::DecodeRecord(int type, LONG meshCode, const BYTE* record)
{
    const CAtisTime& now = m_time;
    const SHORT markSize = m_pSession ? SaturatedShort(m_pSession->m_settings.m_nIconSize) : 0;
    auto stamp = [&](CAtisItem& item) {
        item.m_nType = static_cast<BYTE>(type);
        item.m_nMeshCode = meshCode;
        item.m_nMarkSize = markSize;
        item.m_time = now;
    };
    // Regulations begin with the same four bytes and go through here too. The first word holds the
    // level in its top 4 bits and the link number in the other 12: 21 23 is level 2, link 0x123 =
    // 291.
    auto fillJam = [&](CAtisJam& jam) {
        stamp(jam);
        jam.m_nJamType = static_cast<BYTE>(type);
        jam.m_nLevel = record[0] >> 4;
        jam.m_nLinkNo = Word(record) & 0x0FFF;
        jam.m_nStart = record[2];
        jam.m_nLength = record[3];
    };
    switch (type) {
    case 0x00:
    case 0x40:
        // The time shown is the local time of the decoding; the record's own bytes are not read.
        if (m_pSession) {
            CString text;
            text.Format(Cp932Literal("%d年%02d月%02d日 %02d時%02d分 更新").c_str(), now.wYear, now.bMonth, now.bDay,
                        now.bHour, now.bMinute);
            m_pSession->m_settings.m_strUpdateTime = text;
        }
        break;
    case 0x01: case 0x02: case 0x03:
    case 0x21: case 0x22: case 0x23: {
        auto& jam = static_cast<CAtisJam&>(ListOf(type)->AddNew());
        fillJam(jam);
        // Bytes 4 and 5 exist only in the 6-byte records; in a 4-byte one they would belong to
        // what follows it.
        jam.m_nExtendedLength = type >= 0x21 ? Word(record + 4) : 0;
        jam.m_color = JamColour(type, jam.m_nLevel);
        break;
    }
    case 0x04: case 0x05: case 0x06:
    case 0x13: case 0x14: case 0x15: {
        auto& regulation = static_cast<CAtisRegulation&>(ListOf(type)->AddNew());
        fillJam(regulation);
        regulation.m_nRegulation = record[4];
        regulation.m_nCause = record[5];
        regulation.m_nEndHour = record[6];
        regulation.m_nEndMinute = record[7];
        regulation.m_nIconCode = CAtisRegulation::GetIconCode(record[4], record[5]);
        regulation.m_color = RGB(22, 91, 252);
        // Only the 62-byte regulation records carry place texts, and these fill them exactly: 8 +
        // 24 + 6 + 12 + 12 = 62.
        if (type >= 0x13)
            regulation.SetPlaceTexts(Jis(record + 8, 24), Jis(record + 32, 6), Jis(record + 38, 12),
                                     Jis(record + 50, 12));
        break;
    }
    case 0x12: {
        auto& parking = static_cast<CAtisParking&>(ListOf(type)->AddNew());
        stamp(parking);
        parking.m_nStatus = record[0];
        // One byte holds both number and flag: 0x85 is number 5 with flag 1.
        parking.m_nNumber = record[1] & 0x7F;
        parking.m_nRateFlag = record[1] >> 7;
        parking.m_nX = Word(record + 2);
        parking.m_nY = Word(record + 4);
        AssignParkingName(parking.m_strName, record + 6);
        parking.m_nIconId = static_cast<WORD>(CAtisParking::GetStatusIcon(parking.m_nStatus));
        parking.m_color = ParkingColour(parking.m_nStatus);
        break;
    }
    case 0x1f: case 0x5f:
    case 0x41: case 0x42: case 0x43: {
        m_strPendingMessage += type < 0x41 ? Jis(record + 4, 30) : NoticeText(Jis(record + 2, 60));
        // The last part of a message makes the notice of all its parts.
        if (!(record[1] & 0x08))
            break;
        // Kind, category and issuer come from the last part's record; the text alone spans all
        // parts.
        auto& notice = static_cast<CAtisNotice&>(m_overlay.GetNoticeList().AddNew());
        stamp(notice);
        notice.m_nKind = record[0];
        notice.m_nCategory = record[1] >> 4;
        notice.m_strIssuer = AtisIssuerName(record[2]);
        notice.m_strText = m_strPendingMessage;
        m_strPendingMessage.Empty();
        break;
    }
    default:
        break;  // stepped over
    }
}
