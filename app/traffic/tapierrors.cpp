// The texts of the line errors and disconnect modes, searched in order; the
// last row, code 0, holds the text of every code not listed. One table
// serves both kinds of UM_LINE_ERROR.

#include "kivtapiline.h"

#include "platform/text/cp932.h"

namespace {

struct CErrorText {
    DWORD code;
    const char* text;  // UTF-8 here, CP932 (at most 63 bytes) where it is used
};

constexpr CErrorText kErrorTexts[] = {
    {0x80000001, "回線のオープンに失敗しました。"},
    {0x80000002, "回線デバイスＩＤが無効です。"},
    {0x80000005, "すべての通話が使用中です。"},
    {0x80000008, "処理できないダイアル制御文字がありました。"},
    {0x80000009, "処理できないダイアル制御文字がありました。"},
    {0x8000000A, "処理できないダイアル制御文字がありました。"},
    {0x8000000B, "処理できないダイアル制御文字がありました。"},
    {0x8000000C, "ＡＰＩバージョンが不適合です。"},
    {0x8000000D, "拡張バージョンが不適合です。"},
    {0x8000000E, "ＴＥＬＥＰＨＯＮ．ＩＮＩが壊れています。"},
    {0x8000000F, "回線が使用中です。"},
    {0x80000010, "無効なアドレスです。"},
    {0x80000011, "無効なアドレスです。"},
    {0x80000014, "登録ハンドルが無効です。"},
    {0x80000015, "アプリケーション名が無効です。"},
    {0x80000022, "無効な国番号です。"},
    {0x8000002B, "通話ハンドルが無効です。"},
    {0x8000002C, "回線が現在この操作を実行できる状態ではありません。"},
    {0x80000032, "パラメータが不正です。"},
    {0x80000042, "何らかの原因でモデムが削除されました。"},
    {0x80000043, "メモリの割り当てに失敗しました。"},
    {0x80000044, "メモリの割り当てに失敗しました。"},
    {0x80000048, "モデムの電源がOFFか、正しく接続されていない可能性があります。"},
    {0x80000049, "要求された操作は利用可能ではありません。"},
    {0x8000004B, "他の機能が回線を切断していない可能性があります。"},
    {0x80000050, "モデムの初期化が行われていません。"},
    {0x80000053, "指定されたアドレスはダイアルできません"},
    {0x00000002, "切断原因が不明です。"},
    {0x00000004, "通話が拒否されました。"},
    {0x00000008, "別の場所で通話をとりました。"},
    {0x00000020, "話し中か、外線番号が正しくない可能性があります。"},
    {0x00000040, "応答がありません。"},
    {0x00000080, "宛先が正しくありません。"},
    {0x00000100, "到達できませんでした。"},
    {0x00000200, "混雑しています。"},
    {0x00000400, "通話タイプが装置に適合しません。"},
    {0x00000800, "利用可能ではありません。"},
    {0, "何らかの原因で、通信エラーが発生しました。"},
};

} // namespace

const char* CKivTapiLine::GetTapiErrorString(LONG nCode)
{
    const DWORD code = static_cast<DWORD>(nCode);
    for (const CErrorText& row : kErrorTexts)
        if (row.code == code || row.code == 0)
            return platform::text::Cp932Literal(row.text).c_str();
    return nullptr;  // the table ends with code 0
}

CString CKivTapiLine::GetTapiErrorText(LONG nCode) { return GetTapiErrorString(nCode); }
