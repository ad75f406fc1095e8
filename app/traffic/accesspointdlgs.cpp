/*
 * Runs the dialogs that add and delete access points. The first only moves two texts between its
 * members and its edit boxes. The second works on the rows of its list box: OnInitDialog fills
 * them from the caller's lines, OnDelete removes rows, and only OnOK writes the rest back, so
 * Cancel leaves the caller's lines as they were. Those lines are held by reference and must
 * outlive the dialog.
 */
#include "accesspointdlgs.h"

#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"

namespace {

const CDlgItem kAddItems[] = {
    {IDC_STATIC, CDlgItem::Static, "HyperROAD(PPP接続)以外のｱｸｾｽﾎﾟｲﾝﾄの電話番号を入力してください。", 0, 0, 0, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "電話番号:", 0, 1, 0},
    {CAccessPointAddDlg::IDC_NUMBER, CDlgItem::Edit, "", WS_GROUP, 1, 1},
    {IDC_STATIC, CDlgItem::Static, "ｺﾒﾝﾄ:", 0, 2, 0},
    {CAccessPointAddDlg::IDC_COMMENT, CDlgItem::Edit, "", WS_GROUP, 2, 1},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 3, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 3, 1, 1, 1, CDlgItem::Left},
};
const CDlgTemplate kAddTemplate{CAccessPointAddDlg::IDD, "ｱｸｾｽﾎﾟｲﾝﾄの追加", kAddItems};

const CDlgItem kDeleteItems[] = {
    {CAccessPointDeleteDlg::IDC_LINES, CDlgItem::ListBox, "", LBS_EXTENDEDSEL | WS_GROUP, 0, 0, 1, 3},
    {CAccessPointDeleteDlg::IDC_DELETE, CDlgItem::PushButton, "削除(&D)", WS_GROUP, 1, 0},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 1, 1},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 1, 2},
};
const CDlgTemplate kDeleteTemplate{CAccessPointDeleteDlg::IDD, "ｱｸｾｽﾎﾟｲﾝﾄの削除", kDeleteItems, {320, 200}};

} // namespace

CAccessPointAddDlg::CAccessPointAddDlg(CWnd* pParent) : CDialog(kAddTemplate, pParent) {}

void CAccessPointAddDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_COMMENT, m_strComment);
}

BEGIN_COMMAND_MAP(CAccessPointDeleteDlg, CDialog)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
END_COMMAND_MAP()

CAccessPointDeleteDlg::CAccessPointDeleteDlg(std::vector<CString>& lines, CWnd* pParent)
    : CDialog(kDeleteTemplate, pParent), m_lines(lines)
{
}

BOOL CAccessPointDeleteDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_list to its control; rows can be added
    // only after that.
    CDialog::OnInitDialog();
    for (const CString& line : m_lines)
        m_list.AddString(line);
    return TRUE;
}

void CAccessPointDeleteDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINES, m_list);
}

// With rows 1 and 3 of five chosen, row 3 goes first and row 1 is still row 1. GetSel returns a
// negative value on error, hence the test for more than zero.
void CAccessPointDeleteDlg::OnDelete()
{
    // From the last to the first, so that the indices before stay.
    for (int index = m_list.GetCount() - 1; index >= 0; --index)
        if (m_list.GetSel(index) > 0)
            m_list.DeleteString(static_cast<UINT>(index));
}

void CAccessPointDeleteDlg::OnOK()
{
    // The old lines are still in the vector and would otherwise stay in front of the kept ones.
    m_lines.clear();
    for (int index = 0; index < m_list.GetCount(); ++index) {
        CString line;
        m_list.GetText(index, line);
        m_lines.push_back(line);
    }
    // Comes last, since it ends the dialog and the rows must be read before that.
    CDialog::OnOK();
}
