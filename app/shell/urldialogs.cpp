/*
 * Lays out two dialogs about URLs as item tables and handles their data. The confirmation passes
 * its name, URL and answer through DoDataExchange. The list keeps its own array of entries, which
 * FillList copies into the list box so that a row's number is also its entry's index. OnOK relies
 * on that match to find the URL it hands to the callback given to Create.
 */
#include "urldialogs.h"

#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"

namespace {

const CDlgItem kConfirmItems[] = {
    {IDC_STATIC, CDlgItem::Static, "名称 :", 0, 0, 0},
    {CUrlConfirmDlg::IDC_NAME, CDlgItem::Edit, "", ES_READONLY, 0, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "ＵＲＬ :", 0, 1, 0},
    {CUrlConfirmDlg::IDC_URL, CDlgItem::Edit, "", ES_READONLY, 1, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static,
     "上記に接続してよろしいですか？\nなお接続後、ブラウザに表示される内容は、接続先が保有又は管理するものです。", 0, 2,
     0, 1, 3},
    {CUrlConfirmDlg::IDC_DONT_ASK, CDlgItem::CheckBox, "次回からこのﾀﾞｲｱﾛｸﾞﾎﾞｯｸｽを表示しない(&U)", 0, 3, 0, 1, 3},
    {IDOK, CDlgItem::DefPushButton, "接続(&C)", WS_GROUP, 4, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 4, 2},
};
const CDlgTemplate kConfirmTemplate{CUrlConfirmDlg::IDD, "確認", kConfirmItems, {420, 0}};

const CDlgItem kListItems[] = {
    {CUrlListDlg::IDC_LIST, CDlgItem::ListBox, "", WS_GROUP, 0, 0, 1, 3},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 1, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 1, 2},
};
const CDlgTemplate kListTemplate{CUrlListDlg::IDD, "URLﾘｽﾄ", kListItems, {300, 200}};

} // namespace

CUrlConfirmDlg::CUrlConfirmDlg(CWnd* pParent) : CDialog(kConfirmTemplate, pParent) {}

BOOL CUrlConfirmDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The old dialog declared the check box but never showed it.
    if (CWnd* dontAsk = GetDlgItem(IDC_DONT_ASK))
        dontAsk->ShowWindow(SW_HIDE);
    return TRUE;
}

void CUrlConfirmDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_URL, m_strUrl);
    // DDX_Check works on an int, so the BOOL member goes through a local in both directions.
    int dontAsk = m_bDontAsk;
    DDX_Check(pDX, IDC_DONT_ASK, dontAsk);
    m_bDontAsk = dontAsk;
}

BEGIN_COMMAND_MAP(CUrlListDlg, CDialog)
    ON_LBN_DBLCLK(IDC_LIST, OnDoubleClick)
END_COMMAND_MAP()

CUrlListDlg::CUrlListDlg() : CDialog(kListTemplate, nullptr) {}

BOOL CUrlListDlg::Create(Connect connect, CWnd* pParent)
{
    m_connect = std::move(connect);
    return CDialog::Create(IDD, pParent);
}

// Empties the array only; an open list box keeps its old rows until FillList runs.
void CUrlListDlg::Clear() { m_entries.fill(Entry()); }

void CUrlListDlg::SetEntry(const CString& text, const CString& url, int n)
{
    if (n >= 0 && n < kEntryCount)
        m_entries[static_cast<size_t>(n)] = {text, url};
}

BOOL CUrlListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // FillList does nothing while m_list has no window, so the list box is attached first.
    m_list.SubclassDlgItem(IDC_LIST, this);
    FillList();
    return TRUE;
}

void CUrlListDlg::FillList()
{
    if (!m_list.GetSafeHwnd())
        return;
    m_list.ResetContent();
    for (const Entry& entry : m_entries) {
        // Stopping, rather than skipping, keeps rows and entries in step. With entries 0, 1 and 3
        // set, skipping would put entry 3 in row 2, and OnOK would then open the empty entry 2.
        if (entry.text.IsEmpty())
            break;
        m_list.AddString(entry.text);
    }
    m_list.SetCurSel(0);
}

void CUrlListDlg::OnOK()
{
    const int chosen = m_list.GetCurSel();
    // A copy: the question before connecting may let the list be refilled.
    if (m_connect && chosen >= 0 && chosen < kEntryCount) {
        const Entry entry = m_entries[static_cast<size_t>(chosen)];
        m_connect(entry.text, entry.url);
    }
    // The window is modeless, so it is destroyed here instead of being ended through the base
    // class's OnOK. This happens only after the callback has returned.
    DestroyWindow();
}

void CUrlListDlg::OnCancel() { DestroyWindow(); }

void CUrlListDlg::OnDoubleClick() { OnOK(); }
