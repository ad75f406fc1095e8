/*
 * Runs the question as a modal box from a fixed template; IDOK and IDCANCEL are left to the base
 * class, the third button ends the box with its own identifier as the result, and the check box
 * reaches m_bNoMore through the data exchange.
 */
#include "searchconfirmdlg.h"

#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"

namespace {

using Dlg = CSearchConfirmDlg;

// The texts stand as the program has always shown them.
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "検索条件が設定されていませんが、検索を開始してよろしいですか？", 0, 0, 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static,
     "・郵便番号検索、全施設検索は数分程度かかることがあります。\n"
     "・町大字検索、郵便番号検索で都道府県名・市区町村名を指定する場合は、キワードに入力しないで検索条件で指定してください。。",
     0, 1, 0, 1, 3},
    {Dlg::IDC_NO_MORE, CDlgItem::CheckBox, "以後、このメッセージは表示しない。", 0, 2, 0, 1, 3},
    {IDOK, CDlgItem::DefPushButton, "検索開始", WS_GROUP, 3, 0},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 3, 1},
    {Dlg::IDC_CONDITIONS, CDlgItem::PushButton, "検索条件設定", 0, 3, 2},
};
const CDlgTemplate kTemplate{Dlg::IDD, "確認", kItems, {0, 0}};

} // namespace

BEGIN_COMMAND_MAP(CSearchConfirmDlg, CDialog)
    ON_BN_CLICKED(IDC_CONDITIONS, OnConditions)
END_COMMAND_MAP()

CSearchConfirmDlg::CSearchConfirmDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}

void CSearchConfirmDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_NO_MORE, m_bNoMore);
}

void CSearchConfirmDlg::OnConditions()
{
    // EndDialog moves no data by itself, so without this call a tick set before leaving by this
    // button would be lost.
    UpdateData(TRUE);
    EndDialog(IDC_CONDITIONS);
}
