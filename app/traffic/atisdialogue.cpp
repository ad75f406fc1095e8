/*
 * Answers what the login dialogue needs to know in a state: what to send or wait for, what to
 * show, and which header opens the data. The state number is the row of one table, except that the
 * first four states take their texts from a second table when an access mode is given. The
 * matchers look at replies that may still be growing and tell a finished error from one whose end
 * is yet to come.
 */
#include "atisdialogue.h"

#include "platform/text/cp932.h"

namespace atis {
namespace {

using platform::text::Cp932Literal;

// Rows are found by state number alone: kGatewayAnswered (14) is the row waiting for "されました。".
// Adding or removing a row moves the states after it, and the constants in the header have to
// follow.
struct CStepRow {
    CStep step;
    const char* text;     // UTF-8
    const char* message;  // UTF-8
};

// Send steps name no read length; the formatted sends have their text
// made by the link.
constexpr CStepRow kSteps[kStateCount] = {
    {{false, 64, true, false, false}, "", "ニフティサーブへ接続中です。"},
    {{true, 0, true, false, false}, "", ""},
    {{false, 64, true, false, false}, "", ""},
    {{true, 0, true, false, false}, "", ""},
    {{false, 64, true, false, false}, "Connection-ID", ""},
    {{true, 0, true, false, false}, "ＳＶＣ\r", ""},
    {{false, 64, true, false, false}, "User-ID", ""},
    {{true, 0, true, false, false}, "", ""},
    {{false, 64, true, false, false}, "Password", ""},
    {{true, 0, true, false, false}, "", ""},
    {{false, 64, true, false, false}, "＞", "ニフティサーブへ接続しました。"},
    {{true, 0, true, false, false}, "GO GWATIS2\r", ""},
    {{false, 64, true, false, false}, "＞", ""},
    {{true, 0, true, false, false}, "\r", ""},
    {{false, 64, true, false, false}, "されました。", ""},
    {{true, 0, true, false, false}, "\\CONNECT ATIS\r", "ＡＴＩＳセンターへ問い合わせ中です。"},
    {{false, 9, true, false, false}, "USER-ID:\r", ""},
    {{true, 0, true, false, false}, "", ""},
    {{false, 9, true, false, false}, "COMMAND:\r", "交通情報を要求しています。"},
    {{true, 0, true, false, false}, "RI -K6202718D\r", ""},
    {{false, 3, false, false, false}, "OK\r", "交通情報受信中。"},
    {{false, 262, false, true, true}, "", ""},
    {{false, 262, true, true, true}, "", ""},
    {{true, 0, true, false, false}, "\r", ""},
    {{false, 9, true, false, false}, "COMMAND:\r", "渋滞、駐車場情報を要求しています。"},
    {{true, 0, true, false, false}, "", ""},
    {{false, 3, false, false, false}, "OK\r", "渋滞、駐車場情報受信中。"},
    {{false, 262, false, true, true}, "", ""},
    {{false, 262, true, true, true}, "", ""},
    {{true, 0, true, false, false}, "\r", "受信終了しました。"},
    {{false, 9, true, false, false}, "COMMAND:\r", ""},
    {{true, 0, true, false, false}, "\x04", ""},
    {{false, 8, true, false, false}, "TIMEOUT\r", ""},
    {{false, 6, true, false, false}, "ERROR(", ""},
};

// States 0 to 3 of each access mode: wait, send, wait, send.
constexpr const char* kOpenings[3][4] = {
    {"", "@P\r", "HOST NAME?", "C NIF\r"},
    {"HOST NAME?", "C NIF\r", "", ""},
    {"Login", "NIFTY\r", "Password", "\r"},
};

// Shaped as a frame with one record: length 0x0022 = 34 is the 4-byte header, a 6-byte group
// header and one 24-byte record, of type 0x40 here and 0x00 in the other.
constexpr char kTrafficHeader[] = "\x10\x02\x00\x22\x00\x00\x40\x00\x00\x00\x01\x00";
constexpr char kCongestionHeader[] = "\x10\x02\x00\x22\x00\x00\x00\x00\x00\x00\x01\x00";
constexpr size_t kHeaderSize = 12;
// The whole of such a frame: DLE STX, the 34 bytes and the 4-byte trailer make 40.
constexpr size_t kLastHeaderSpan = 40;

struct CErrorRow {
    int code;
    const char* text;
};
// The row with code 0 must stay last: ErrorText stops there for a code it has not found, such as
// 20.
constexpr CErrorRow kErrors[] = {
    {1, "ＡＴＩＳとの接続に失敗しました。"},
    {2, "ＩＤまたはパスワードが不正です。"},
    {10, "ＡＴＩＳからの情報取得に失敗しました。"},
    {11, "ＡＴＩＳからの情報取得に失敗しました。"},
    {12, "ＡＴＩＳからの情報取得に失敗しました。"},
    {13, "ＡＴＩＳからの情報取得に失敗しました。"},
    {14, "ＡＴＩＳからの情報取得に失敗しました。"},
    {15, "ＡＴＩＳからの情報取得に失敗しました。"},
    {16, "ＡＴＩＳからの情報取得に失敗しました。"},
    {50, "ＡＴＩＳセンター装置が停止しています。"},
    {98, "読み込みタイムアウトです。"},
    {99, "予期せぬエラーが発生しました。"},
    {250, "ニフティサーブのＩＤまたはパスワードが不正です。"},
    {251, "メモリ確保に失敗しました。"},
    {252, "書き込みエラーが発生しました。"},
    {253, "読み取りエラーが発生しました。"},
    {254, "ニフティサーブ経由でＡＴＩＳ交通情報に接続できませんでした。"},
    {0, "予期せぬエラーが発生しました。"},
};

// State -1 reads row 0 and state 34 reads row 33, so a state out of range stays within the table.
int ClampState(int state) { return state < 0 ? 0 : state >= kStateCount ? kStateCount - 1 : state; }

} // namespace

const CStep& Step(int state) { return kSteps[ClampState(state)].step; }

const std::string& StepText(int state, int accessMode)
{
    if (state >= 0 && state < 4 && accessMode >= kPacketNetwork && accessMode <= kLoginPrompt)
        return Cp932Literal(kOpenings[accessMode - 1][state]);
    return Cp932Literal(kSteps[ClampState(state)].text);
}

const std::string& StepMessage(int state) { return Cp932Literal(kSteps[ClampState(state)].message); }

std::string_view BlockHeader(int state)
{
    // The length is given because the headers contain zero bytes; as C strings they would end
    // after 2.
    return {state < kCongestionRequest ? kTrafficHeader : kCongestionHeader, kHeaderSize};
}

const std::string& ErrorText(int code)
{
    for (const CErrorRow& row : kErrors)
        if (row.code == code || row.code == 0)
            return Cp932Literal(row.text);
    return Cp932Literal(kErrors[std::size(kErrors) - 1].text);
}

int HostErrorCode(std::string_view reply)
{
    constexpr std::string_view kPrefix = "ERROR(";
    // "ERROR(50" gives 50; "ERROR(5)" gives 0, and so does "ERROR(00".
    if (!reply.starts_with(kPrefix) || reply.size() < kPrefix.size() + 2)
        return 0;
    const char tens = reply[kPrefix.size()];
    const char units = reply[kPrefix.size() + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9')
        return 0;
    return (tens - '0') * 10 + (units - '0');
}

bool BeginsHostError(std::string_view reply)
{
    const std::string_view timeout = StepText(kAllSent, kPacketNetwork);
    const std::string_view prefix = StepText(kFailed, kPacketNetwork);
    // An empty reply is a prefix of both texts and would otherwise count as a begun error.
    if (reply.empty())
        return false;
    if (reply.size() < timeout.size() && timeout.starts_with(reply))
        return true;
    if (reply.size() < prefix.size())
        return prefix.starts_with(reply);
    // "ERROR(5" still waits for its second digit; "ERROR(50" is complete and gives false.
    return reply.starts_with(prefix) && reply.size() < prefix.size() + 2;
}

std::string_view LastBlockHeader(std::string_view block)
{
    // The block's opening frame looks like its last one but never is: a
    // block read so far as its first frame has not ended.
    for (size_t at = block.size(); at-- > 1;) {
        // A DLE STX right after another DLE is data and no frame start: 10 10 02 is a doubled DLE
        // followed by the byte 02.
        const bool dleStx = block[at] == '\x10' && at + 1 < block.size() && block[at + 1] == '\x02' &&
                            block[at - 1] != '\x10';
        if (!dleStx)
            continue;
        if (block.size() - at >= kLastHeaderSpan && block[at + 10] == '\x01')
            return block.substr(at, kHeaderSize);
        // Only the last frame start is judged; when it has, say, 30 bytes from it to the end, no
        // earlier one is tried.
        return {};
    }
    return {};
}

} // namespace atis
