#include "phonenumberupdatedlg.h"

#include "platform/text/cp932.h"
#include "platform/win/dlgtemplate.h"

namespace {

using Dlg = CPhoneNumberUpdateDlg;

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "大阪０６地域の市内局番は平成１１年１月１日午前２時から\n４桁に変わります。", 0, 0, 0,
     1, 2},
    {Dlg::IDC_UPDATE, CDlgItem::RadioButton, "ﾃﾞｰﾀを４桁対応に更新する。", WS_GROUP, 1, 0, 1, 2},
    {Dlg::IDC_KEEP, CDlgItem::RadioButton, "更新しない。", 0, 2, 0, 1, 2},
    {Dlg::IDC_DONT_SHOW, CDlgItem::CheckBox, "今後このﾀﾞｲｱﾛｸﾞを表示しない", WS_GROUP, 3, 0, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 4, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 4, 1},
};
const CDlgTemplate kTemplate{Dlg::IDD, "確認", kItems};

} // namespace

BEGIN_COMMAND_MAP(CPhoneNumberUpdateDlg, CDialog)
    ON_BN_CLICKED(IDC_UPDATE, OnUpdate)
    ON_BN_CLICKED(IDC_KEEP, OnKeep)
    ON_BN_CLICKED(IDC_DONT_SHOW, OnDontShow)
END_COMMAND_MAP()

CPhoneNumberUpdateDlg::CPhoneNumberUpdateDlg(CWnd* pParent, int nMode) : CDialog(kTemplate, pParent), m_nMode(nMode) {}

BOOL CPhoneNumberUpdateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_UPDATE, IDC_KEEP, m_nChoice == 1 ? IDC_UPDATE : IDC_KEEP);
    CWnd* dontShow = GetDlgItem(IDC_DONT_SHOW);
    if (m_nMode == 0) {
        dontShow->EnableWindow(TRUE);
        CheckDlgButton(IDC_DONT_SHOW, m_nShowAgain != 1);
        // A flag other than 0 and 1 (a settings file edited by hand) shows
        // as "don't show again": OK keeps what the box shows, not a value
        // that would bring the notice back at every start.
        m_nShowAgain = m_nShowAgain == 1 ? 1 : 0;
        SetWindowText(platform::text::Cp932Literal("確認").c_str());
    } else {
        dontShow->EnableWindow(FALSE);
        dontShow->ShowWindow(SW_HIDE);
        SetWindowText(platform::text::Cp932Literal("電話番号ﾃﾞｰﾀの更新").c_str());
    }
    return TRUE;
}
