/*
 * Lays out the About box and the thank-you dialog and opens the second from a double click in the
 * first. The handler checks the keys and the icon's rectangle, then passes the click on to CDialog
 * in either case.
 */
#include "aboutdlg.h"

#include "resourceids.h"

#include "platform/win/dlgtemplate.h"
#include "platform/win/keyboard.h"

namespace {

// The icon is a picture without SS_NOTIFY, so its double click is the dialog's.
const CDlgItem kAboutItems[] = {
    {CAboutDlg::IDC_ICON, CDlgItem::Picture, ":/vstrn98/icons/128" /* IDR_MAINFRAME */, 0, 0, 0, 1, 1, CDlgItem::Top},
    {IDC_STATIC, CDlgItem::Static, "ｳﾞｨｽﾄﾗｰﾉ98 for Linux\nVersion 1.0", 0, 0, 1},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 1, 0, 1, 2, CDlgItem::Right},
};
const CDlgTemplate kAboutTemplate{CAboutDlg::IDD, "ﾊﾞｰｼﾞｮﾝ情報", kAboutItems};

// The thank-you dialog: its caption, a picture and OK.
const CDlgItem kThanksItems[] = {
    {IDC_STATIC, CDlgItem::Picture, ":/vstrn98/bitmaps/168" /* IDB_SPLASH */, 0, 0, 0},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 1, 0, 1, 1, CDlgItem::HCenter},
};
const CDlgTemplate kThanksTemplate{IDD_THANKS, "ｳﾞｨｽﾄﾗｰﾉ御買い上げありがとうございます。", kThanksItems};

// The templates spell the picture names as text, so a changed resource id stops the build here
// until they are changed too.
static_assert(IDR_MAINFRAME == 128 && IDB_SPLASH == 168, "the pictures' resource names");

} // namespace

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(kAboutTemplate, pParent) {}

void CAboutDlg::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CRect icon;
    if (CWnd* item = GetDlgItem(IDC_ICON)) {
        item->GetWindowRect(&icon);
        ScreenToClient(&icon);
    }
    // Ctrl and Shift arrive in nFlags; Backspace does not, so its held state is read from the high
    // bit of GetKeyState.
    if ((nFlags & MK_CONTROL) && (nFlags & MK_SHIFT) && (GetKeyState(VK_BACK) & 0x8000) && icon.PtInRect(point))
        CDialog(kThanksTemplate, this).DoModal();
    CDialog::OnLButtonDblClk(nFlags, point);
}
