/*
 * Asks for a datum with two check boxes that act as a single choice, laid out from the constant
 * tables below. The answer is kept in m_nDatum, not in the boxes: each click handler updates both
 * boxes and the member together, and nothing reads the boxes back.
 */
#include "datumselectdlg.h"

#include "platform/win/controltext.h"
#include "platform/win/dlgtemplate.h"

namespace {

const CDlgItem kDatumItems[] = {
    {CDatumSelectDlg::IDC_TOKYO, CDlgItem::CheckBox, "TOKYO", 0, 0, 0},
    {CDatumSelectDlg::IDC_WGS84, CDlgItem::CheckBox, "WGS84", 0, 1, 0},
};
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "測地系", 0, 0, 0, 2, 1, CDlgItem::Fill, kDatumItems},
    {IDC_STATIC, CDlgItem::Static,
     "測地系データがありません。左のいずれかの測地系を選択して、OKボタンを押してください。"
     "測地系を選択しないときはTOKYO測地系として処理されます。",
     0, 0, 1, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 1, 1},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 1, 2},
};
const CDlgTemplate kTemplate{CDatumSelectDlg::IDD, "測地系ﾃﾞｰﾀがありません！", kItems, {320, 0}};

} // namespace

BEGIN_COMMAND_MAP(CDatumSelectDlg, CDialog)
    ON_BN_CLICKED(IDC_TOKYO, OnTokyo)
    ON_BN_CLICKED(IDC_WGS84, OnWgs84)
END_COMMAND_MAP()

CDatumSelectDlg::CDatumSelectDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}

BOOL CDatumSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Matches the initial datumTokyo of m_nDatum, which is the answer if OK is pressed without a
    // click.
    CheckDlgButton(IDC_TOKYO, BST_CHECKED);
    return TRUE;
}

void CDatumSelectDlg::OnCancel()
{
    // Undoes an earlier click on WGS84, which has already changed the member.
    m_nDatum = datumTokyo;
    CDialog::OnCancel();
}

// The two check buttons act as one choice: the one clicked is the datum.
void CDatumSelectDlg::OnTokyo()
{
    CheckDlgButton(IDC_WGS84, BST_UNCHECKED);
    CheckDlgButton(IDC_TOKYO, BST_CHECKED);
    m_nDatum = datumTokyo;
}

void CDatumSelectDlg::OnWgs84()
{
    CheckDlgButton(IDC_TOKYO, BST_UNCHECKED);
    // Ticked explicitly so that clicking the box already chosen cannot leave both empty.
    CheckDlgButton(IDC_WGS84, BST_CHECKED);
    m_nDatum = datumWgs84;
}
