/*
 * Holds three dialogs for add-on scripts: the question before a download, the choice of how
 * downloads are treated, and the editor of the script list. The first two share the ask and load
 * flags of the settings file through ReadAutoPull and StoreAutoPull, so an answer given in one
 * shows up in the other. The editor works on a copy of the list, writes it back on OK and then has
 * the document load its scripts again.
 */
#include "addondialogs.h"

#include "kivdoc.h"

#include "foundation/environsettings.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"

namespace {

const CDlgItem kDownloadItems[] = {
    {IDC_STATIC, CDlgItem::Static, "URL :", 0, 0, 0},
    {CAddonDownloadDlg::IDC_URL, CDlgItem::Edit, "", ES_READONLY, 0, 1, 1, 2},
    {CAddonDownloadDlg::IDC_DONT_SHOW, CDlgItem::CheckBox, "今後このダイアログを表示しない", 0, 1, 0, 1, 3},
    {IDOK, CDlgItem::DefPushButton, "読み込む", WS_GROUP, 2, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "読み込まない", 0, 2, 2},
};
const CDlgTemplate kDownloadTemplate{CAddonDownloadDlg::IDD, "ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄ ： ﾀﾞｳﾝﾛｰﾄﾞの確認", kDownloadItems, {380, 0}};

// DDX_Radio numbers these buttons by their order from the WS_GROUP one: 0 loads, 1 does not, 2
// asks. OnInitDialog and OnOK of the setting dialog rely on that order.
const CDlgItem kChoices[] = {
    {CAddonSettingDlg::IDC_LOAD, CDlgItem::RadioButton, "自動的に読み込みを行なう", WS_GROUP, 0, 0},
    {CAddonSettingDlg::IDC_DONT_LOAD, CDlgItem::RadioButton, "読み込みを行なわない", 0, 1, 0},
    {CAddonSettingDlg::IDC_ASK, CDlgItem::RadioButton, "確認のダイアログを出す", 0, 2, 0},
};
const CDlgItem kSettingItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "", 0, 0, 0, 1, 2, CDlgItem::Fill, kChoices},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 1, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 1, 1},
};
const CDlgTemplate kSettingTemplate{CAddonSettingDlg::IDD, "ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定", kSettingItems};

QWidget* MakeList(CWnd*, QWidget* pParent)
{
    // Report view without a header shows plain lines, but still needs the one column that
    // OnInitDialog inserts.
    return CListCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS |
                                             LVS_NOCOLUMNHEADER);
}

const CDlgItem kEditItems[] = {
    {CAddonEditDlg::IDC_LIST, CDlgItem::Custom, "", 0, 0, 0, 3, 1, CDlgItem::Fill, {}, MakeList},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 0, 1},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 1, 1},
    {CAddonEditDlg::IDC_DELETE, CDlgItem::PushButton, "削除", WS_GROUP, 2, 1, 1, 1, CDlgItem::Top},
};
const CDlgTemplate kEditTemplate{CAddonEditDlg::IDD, "ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集", kEditItems, {320, 220}};

// What "autopullenable" says: ask first, else load or not. Settings that
// cannot be read ask.
void ReadAutoPull(BOOL& bAsk, BOOL& bLoad)
{
    // These values stand when the settings object throws, so the callers need no error path.
    bAsk = TRUE;
    bLoad = FALSE;
    try {
        const CEnvironSettings environment(AppIniFile());
        bAsk = environment.m_bAutoPullAsk;
        bLoad = environment.m_bAutoPull;
    } catch (const CException&) {
    }
}

// The ask flag first, then the load flag, as the settings record wants
// them; a file that cannot be written keeps its old setting.
void StoreAutoPull(BOOL bAsk, BOOL bLoad)
{
    try {
        CEnvironSettings environment(AppIniFile());
        environment.SetAutoPullAsk(bAsk);
        environment.SetAutoPull(bLoad);
    } catch (const CException&) {
    }
}

} // namespace

// ---------------------------------------------------------------------------

CAddonDownloadDlg::CAddonDownloadDlg(const CString& url, CWnd* pParent)
    : CDialog(kDownloadTemplate, pParent), m_strUrl(url)
{
}

BOOL CAddonDownloadDlg::OnInitDialog()
{
    BOOL bAsk = TRUE, bLoad = FALSE;
    ReadAutoPull(bAsk, bLoad);
    // The check box means the opposite of the ask flag. It is set before the base call, which
    // moves the members into the controls.
    m_nDontShow = bAsk ? 0 : 1;
    return CDialog::OnInitDialog();
}

void CAddonDownloadDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_URL, m_strUrl);
    DDX_Check(pDX, IDC_DONT_SHOW, m_nDontShow);
}

void CAddonDownloadDlg::Answer(BOOL bLoad)
{
    // Fetches the check box into m_nDontShow before it is stored and the dialog ends.
    UpdateData(TRUE);
    // With the box checked, the answer becomes the standing rule: loading stores ask FALSE and
    // load TRUE, which the setting dialog shows as choice 0. Unchecked, asking stays on.
    StoreAutoPull(!m_nDontShow, bLoad);
    EndDialog(bLoad ? kLoad : kDontLoad);
}

// ---------------------------------------------------------------------------

CAddonSettingDlg::CAddonSettingDlg(CWnd* pParent) : CDialog(kSettingTemplate, pParent) {}

BOOL CAddonSettingDlg::OnInitDialog()
{
    BOOL bAsk = TRUE, bLoad = FALSE;
    ReadAutoPull(bAsk, bLoad);
    // Asking wins over the load flag, so ask TRUE gives 2 whatever bLoad is; otherwise load TRUE
    // gives 0 and FALSE gives 1.
    m_nChoice = bAsk ? 2 : bLoad ? 0 : 1;
    return CDialog::OnInitDialog();
}

void CAddonSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_LOAD, m_nChoice);
}

void CAddonSettingDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The reverse of the mapping in OnInitDialog: choice 1 stores both flags FALSE, and choice 2
    // stores ask TRUE with load FALSE.
    StoreAutoPull(m_nChoice == 2, m_nChoice == 0);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------

BEGIN_COMMAND_MAP(CAddonEditDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnSelectionChanged)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
END_COMMAND_MAP()

CAddonEditDlg::CAddonEditDlg(CKivDoc* pDoc, CWnd* pParent) : CDialog(kEditTemplate, pParent), m_pDoc(pDoc) {}

BOOL CAddonEditDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // m_list must be attached to the control before the column and lines can go in through it.
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_list.InsertColumn(0, "");
    CString folder;
    std::string bytes;
    // The file is read only when its path was found. The result is kept for OnOK, which must not
    // write over a list it never saw.
    m_bListRead = AddOnListPaths(folder, m_strListPath) && ReadAddOnListFile(m_strListPath, bytes);
    // Every line shows, a repeated title too; the first file of a title
    // is the one kept.
    for (const CAddOnScriptEntry& entry : ParseAddOnEntries(bytes)) {
        m_scripts.emplace(entry.title, entry.file);
        m_list.InsertItem(m_list.GetItemCount(), entry.title.c_str());
    }
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    return TRUE;
}

void CAddonEditDlg::OnSelectionChanged(NMHDR*, LRESULT*)
{
    GetDlgItem(IDC_DELETE)->EnableWindow(m_list.GetSelectedCount() > 0);
}

// Changes only the shown lines and m_scripts; the file is untouched until OK, so Cancel drops the
// deletions.
void CAddonEditDlg::OnDelete()
{
    for (int item = m_list.GetNextItem(-1, LVNI_SELECTED); item >= 0; item = m_list.GetNextItem(-1, LVNI_SELECTED)) {
        m_scripts.erase(m_list.GetItemText(item, 0).str());
        m_list.DeleteItem(item);
    }
    if (m_list.GetItemCount() == 0)
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

void CAddonEditDlg::OnOK()
{
    // A list that could not be read (told already) is kept as it is.
    if (!m_bListRead) {
        EndDialog(IDOK);
        return;
    }
    // A failed write leaves the dialog open with the edits still in it.
    if (!WriteAddOnListFile(m_strListPath, m_scripts))
        return;
    // The document loads its scripts after the file is written, so that it reads the new list.
    if (m_pDoc)
        m_pDoc->LoadAddOnScripts(CString(), CString());
    EndDialog(IDOK);
}
