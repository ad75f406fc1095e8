/*
 * Builds the in-call box from one text and a default button with IDCANCEL, so Enter and Escape
 * both end it.
 */
#include "callingdlg.h"

#include "platform/win/dlgtemplate.h"

namespace {

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "ただいま通話中です。", 0, 0, 0},
    {IDCANCEL, CDlgItem::DefPushButton, "切断(&C)", WS_GROUP, 1, 0, 1, 1, CDlgItem::HCenter},
};
const CDlgTemplate kTemplate{CCallingDlg::IDD, "ヴィストラーノ９８", kItems};

} // namespace

CCallingDlg::CCallingDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}
