/*
 * Lays out and runs the two windows in which the user names, renames, deletes and shows registered
 * map views. The records and their menu items belong to the CPageBookmarkList that both point to.
 * The edit window mirrors that list in a combo box whose entry index equals the record index, so a
 * rename or deletion is made to both in step. A listener on the list keeps this true for views
 * added while the window is open, and is dropped when the window goes.
 */
#include "pagebookmarkdlgs.h"

#include "pagebookmarks.h"

#include "platform/text/cp932.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/edit.h"
#include "platform/win/messagebox.h"

using platform::text::Cp932Literal;

namespace {

const CDlgItem kAddItems[] = {
    {IDC_STATIC, CDlgItem::Static, "このﾍﾟｰｼﾞをブックマークに登録します", 0, 0, 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "名前(&N):", 0, 1, 0},
    // Room for the name it proposes: the area's title and the page's two.
    {CPageBookmarkAddDlg::IDC_NAME, CDlgItem::Edit, "", WS_GROUP, 1, 1, 1, 2, CDlgItem::Fill, {}, nullptr, {220, 0}},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 2, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 2},
};
const CDlgTemplate kAddTemplate{CPageBookmarkAddDlg::IDD, "ブックマークの追加", kAddItems, {300, 0}};

// CBS_DROPDOWN gives the combo box an edit field, so one control both chooses a record and takes
// its new name.
const CDlgItem kEditItems[] = {
    {IDC_STATIC, CDlgItem::Static, "登録しているブックマークを編集します", 0, 0, 0, 1, 4},
    {CPageBookmarkEditDlg::IDC_NAME, CDlgItem::ComboBox, "", CBS_DROPDOWN | WS_GROUP, 1, 0, 1, 4},
    {IDOK, CDlgItem::PushButton, "更新", WS_GROUP, 2, 0},
    {CPageBookmarkEditDlg::IDC_DELETE, CDlgItem::PushButton, "削除", 0, 2, 1},
    {CPageBookmarkEditDlg::IDC_SHOW, CDlgItem::PushButton, "表示", 0, 2, 2},
    {IDCANCEL, CDlgItem::PushButton, "閉じる", 0, 2, 3},
};
const CDlgTemplate kEditTemplate{CPageBookmarkEditDlg::IDD, "ブックマークの編集", kEditItems, {300, 0}};

// OnInitDialog runs only when the window is created, so opening a dialog that is already up leaves
// its typed text alone. After DestroyWindow the handle is null and the next call fills a new
// window.
void OpenModeless(CDialog& dialog, UINT nIDD, CWnd* pParent)
{
    if (!dialog.GetSafeHwnd())
        dialog.Create(nIDD, pParent);
    dialog.ShowWindow(SW_SHOW);
}

// An empty name is refused with the message; TRUE when there is a name.
BOOL HasName(const CString& name)
{
    if (!name.IsEmpty())
        return TRUE;
    AfxMessageBox(Cp932Literal("名前を入力してください").c_str());
    return FALSE;
}

} // namespace

CPageBookmarkAddDlg::CPageBookmarkAddDlg(CPageBookmarkList* pList, IPageBookmarkHost* pHost)
    : CDialog(kAddTemplate), m_pList(pList), m_pHost(pHost)
{
}

void CPageBookmarkAddDlg::Open(CWnd* pParent) { OpenModeless(*this, IDD, pParent); }

BOOL CPageBookmarkAddDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // With area "A", layer "B" and page "C" the proposed name is "AC＜B＞".
    const CPlaceView view = m_pHost->GetCurrentView();
    const CString name = view.titles[0] + view.titles[2] + Cp932Literal("＜").c_str() + view.titles[1] +
                         Cp932Literal("＞").c_str();
    m_name.SubclassDlgItem(IDC_NAME, this);
    m_name.SetWindowText(name);
    m_name.SetFocus();
    m_name.SetSel(0, -1);
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control
    // itself.
    return FALSE;
}

// The window stays open when the name is empty or the list is full. Add reads the view anew, so
// the position registered is the one at this moment, while the proposed name dates from the
// opening.
void CPageBookmarkAddDlg::OnOK()
{
    CString name;
    GetDlgItemText(IDC_NAME, name);
    if (HasName(name) && m_pList->Add(name))
        DestroyWindow();
}

BEGIN_COMMAND_MAP(CPageBookmarkEditDlg, CDialog)
    ON_CBN_EDITCHANGE(IDC_NAME, OnNameTyped)
    ON_CBN_SELCHANGE(IDC_NAME, OnNameChosen)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_SHOW, OnShow)
END_COMMAND_MAP()

CPageBookmarkEditDlg::CPageBookmarkEditDlg(CPageBookmarkList* pList) : CDialog(kEditTemplate), m_pList(pList) {}

// The listener captures this dialog, so the list must not keep it longer than the dialog lives.
// The list itself must still exist here.
CPageBookmarkEditDlg::~CPageBookmarkEditDlg() { m_pList->SetAddedListener(nullptr); }

void CPageBookmarkEditDlg::Open(CWnd* pParent) { OpenModeless(*this, IDD, pParent); }

BOOL CPageBookmarkEditDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_names.SubclassDlgItem(IDC_NAME, this);
    for (int i = 0; i < m_pList->GetCount(); ++i)
        m_names.AddString(m_pList->GetRecord(i).name);
    // A view registered while the dialog is open joins the end of its list,
    // as it joins the end of the records: the indexes stay those of the
    // records.
    m_pList->SetAddedListener([this](int nIndex) { m_names.AddString(m_pList->GetRecord(nIndex).name); });
    // Nothing is chosen in a freshly filled box, so this is -1 and the buttons do nothing until
    // the user picks an entry.
    m_nSelected = m_names.GetCurSel();
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return TRUE;
}

void CPageBookmarkEditDlg::OnDestroy()
{
    m_pList->SetAddedListener(nullptr);
    CDialog::OnDestroy();
}

// Typing leaves m_nSelected alone: the record chosen before remains the one that OnOK renames.
void CPageBookmarkEditDlg::OnNameTyped() { GetDlgItem(IDOK)->EnableWindow(TRUE); }

void CPageBookmarkEditDlg::OnNameChosen()
{
    m_nSelected = m_names.GetCurSel();
    GetDlgItem(IDOK)->EnableWindow(FALSE);
}

void CPageBookmarkEditDlg::OnOK()
{
    if (m_nSelected < 0)
        return;
    CString name;
    m_names.GetWindowText(name);
    if (!HasName(name))
        return;
    m_pList->Rename(m_nSelected, name);
    // A combo box cannot change an entry's text, so the entry is replaced at the same index. The
    // name has to be read before this, because deleting the selected entry also clears the edit
    // field. Names are not compared with the others, so duplicates are accepted.
    m_names.DeleteString(static_cast<UINT>(m_nSelected));
    m_names.InsertString(m_nSelected, name);
    m_names.SetCurSel(m_nSelected);
}

void CPageBookmarkEditDlg::OnDelete()
{
    if (m_nSelected < 0)
        return;
    m_pList->Remove(m_nSelected);
    m_names.DeleteString(static_cast<UINT>(m_nSelected));
    // The index that was chosen is gone: the next button acts on what the
    // box shows now, not on the entry that moved up into its place.
    m_nSelected = m_names.GetCurSel();
    // Deleting the selected entry normally leaves no selection, so the box is emptied and a second
    // press deletes nothing.
    if (m_nSelected >= 0) {
        CString name;
        m_names.GetLBText(m_nSelected, name);
        m_names.SetWindowText(name);
    } else {
        m_names.SetWindowText("");
    }
}

void CPageBookmarkEditDlg::OnShow()
{
    if (m_nSelected >= 0)
        m_pList->Show(m_nSelected);
}
