/*
 * Builds two fixed dialogs from item tables. Neither handles a command of its own, so the only
 * answer is what DoModal returns: the send goes on after the first one only with IDOK, and the
 * second one merely informs.
 */
#include "zaurusnoticedlgs.h"

#include "platform/win/dlgtemplate.h"

namespace {

// The text spans both columns, which leaves the two buttons side by side below it.
const CDlgItem kConnectItems[] = {
    {IDC_STATIC, CDlgItem::Static,
     "1. ザウルスとパソコンをケーブルで接続するか、光通信ポートを向かい合わせてください。\n"
     "2. ザウルス側でＰＣリンクを起動してください。\n"
     "3. 準備ができたら「送信開始」を押してください。",
     0, 0, 0, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "送信開始", WS_GROUP, 1, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 1, 1, 1, 1, CDlgItem::Left},
};
const CDlgTemplate kConnectTemplate{CZaurusConnectDlg::IDD, "接続の確認", kConnectItems};

const CDlgItem kNoSpaceItems[] = {
    {IDC_STATIC, CDlgItem::Static,
     "送信データを作成するためのディスク容量が不足しています。不要なファイルを削除して空き容量を増やしてから、"
     "やり直してください。",
     0, 0, 0},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 1, 0, 1, 1, CDlgItem::Center},
};
const CDlgTemplate kNoSpaceTemplate{CZaurusNoSpaceDlg::IDD, "送信の中止", kNoSpaceItems};

} // namespace

CZaurusConnectDlg::CZaurusConnectDlg(CWnd* pParent) : CDialog(kConnectTemplate, pParent) {}

CZaurusNoSpaceDlg::CZaurusNoSpaceDlg(CWnd* pParent) : CDialog(kNoSpaceTemplate, pParent) {}
