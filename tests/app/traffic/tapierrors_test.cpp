/*
 * Checks that the two static lookups of CKivTapiLine give the same CP932 text for TAPI line errors
 * and disconnect modes, with one general message for the codes tried that have no row.
 */
#include "app/traffic/kivtapiline.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(TapiErrors, LineErrorsAndDisconnectModesShareOneTable)
{
    struct Case {
        // Unsigned because line errors have the top bit set: 0x80000001 in a braced LONG would be
        // an ill-formed narrowing; the casts below make it negative.
        DWORD code;
        const char* text;
    };
    const Case cases[] = {
        {0x80000001, "回線のオープンに失敗しました。"},
        {0x80000002, "回線デバイスＩＤが無効です。"},
        {0x8000000A, "処理できないダイアル制御文字がありました。"},
        {0x8000000C, "ＡＰＩバージョンが不適合です。"},
        {0x80000011, "無効なアドレスです。"},
        {0x80000048, "モデムの電源がOFFか、正しく接続されていない可能性があります。"},
        {0x80000049, "要求された操作は利用可能ではありません。"},
        {0x80000053, "指定されたアドレスはダイアルできません"},
        {0x00000002, "切断原因が不明です。"},
        {0x00000020, "話し中か、外線番号が正しくない可能性があります。"},
        {0x00000040, "応答がありません。"},
        {0x00000100, "到達できませんでした。"},
        {0x00000800, "利用可能ではありません。"},
        // not listed: a normal disconnect, codes between the rows, unknown ones
        {0x00000001, "何らかの原因で、通信エラーが発生しました。"},
        {0x80000003, "何らかの原因で、通信エラーが発生しました。"},
        {0x12345678, "何らかの原因で、通信エラーが発生しました。"},
        {0, "何らかの原因で、通信エラーが発生しました。"},
    };
    for (const Case& c : cases) {
        // The lookups answer in CP932, so the UTF-8 literal is converted before bytes are compared
        // or counted.
        const std::string expected = platform::text::Utf8ToCp932(c.text);
        EXPECT_EQ(CKivTapiLine::GetTapiErrorText(static_cast<LONG>(c.code)).str(), expected) << std::hex << c.code;
        EXPECT_STREQ(CKivTapiLine::GetTapiErrorString(static_cast<LONG>(c.code)), expected.c_str());
        // Strictly less, to leave a byte for the terminating null: the longest text, the modem
        // one, has 29 double-byte characters and "OFF", 61 bytes.
        EXPECT_LT(expected.size(), 64u) << "a text fits its 64-byte record";
    }
}

} // namespace
