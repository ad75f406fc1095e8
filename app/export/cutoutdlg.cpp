/*
 * Drives the modeless cut-out window: it follows the map's selection, checks what the user typed
 * and chose, and leaves the file work to CCutOutState. Selection messages and buttons refresh
 * m_state from the host, turn the rectangle into candidate pages and show their size; a cut then
 * runs on those candidates. They point into the book held for the shown area, so they must be
 * freed before that book is released. Two modes alternate: focus in the name field allows cutting,
 * a choice in the list allows showing and deleting. Folders are looked up by name in the host's
 * area list, which the list box mirrors.
 */
#include "cutoutdlg.h"

#include "cutoutdetaildlg.h"
#include "kivdirselectdlg.h"

#include "foundation/cutoutindex.h"
#include "foundation/kivbook.h"
#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/dataexchange.h"
#include "platform/win/messagebox.h"


namespace {

using platform::files::ShownPath;
using platform::text::Cp932Literal;

// After the style come row and column, then, if given, the rows and columns spanned: the list
// starts at row 2, column 0 and covers 3 by 3, beside the buttons in column 3. IDOK and IDCANCEL
// do not have their usual sense here: the first opens the detail dialog, the second ends the
// window, and the cut itself is IDC_CUT.
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "名称入力 :", 0, 0, 0},
    {CCutOutDialog::IDC_NAME, CDlgItem::Edit, "", 0, 0, 1, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "切り出しｴﾘｱ一覧 :", 0, 1, 0},
    {CCutOutDialog::IDC_LIST, CDlgItem::ListBox, "", LBS_SORT, 2, 0, 3, 3},
    {CCutOutDialog::IDC_SHOW, CDlgItem::PushButton, "表示(&H)", 0, 2, 3},
    {CCutOutDialog::IDC_DELETE, CDlgItem::PushButton, "削除(&E)", 0, 3, 3},
    {CCutOutDialog::IDC_AREA, CDlgItem::PushButton, "領域指定(&A)", 0, 4, 3},
    {IDC_STATIC, CDlgItem::Static, "保存する場所 :", 0, 5, 0},
    {CCutOutDialog::IDC_SAVEDIR, CDlgItem::Edit, "", ES_READONLY, 5, 1, 1, 2},
    {CCutOutDialog::IDC_DIRECTORY, CDlgItem::PushButton, "ﾃﾞｨﾚｸﾄﾘ(&D)...", 0, 5, 3},
    {IDC_STATIC, CDlgItem::Static, "切り出し図面の容量 :", 0, 6, 0},
    {CCutOutDialog::IDC_SIZE, CDlgItem::Static, "0", SS_RIGHT, 6, 1},
    {IDC_STATIC, CDlgItem::Static, "Kb", 0, 6, 2},
    {IDC_STATIC, CDlgItem::Static, "指定したﾃﾞｨｽｸﾄﾞﾗｲﾌﾞの空き容量 :", 0, 7, 0},
    {CCutOutDialog::IDC_FREE, CDlgItem::Static, "0", SS_RIGHT, 7, 1},
    {IDC_STATIC, CDlgItem::Static, "Kb", 0, 7, 2},
    {IDOK, CDlgItem::PushButton, "詳細(&M)...", WS_GROUP, 8, 0},
    {CCutOutDialog::IDC_CUT, CDlgItem::PushButton, "切り出し(&K)", 0, 8, 1},
    {IDCANCEL, CDlgItem::PushButton, "終了(&Q)", 0, 8, 3},
};
const CDlgTemplate kTemplate{CCutOutDialog::IDD, "切り出し", kItems, {360, 0}};

const char* const kErrorCaption = "切り出しエラー";

// Taken by value, so the caller's string keeps its spelling.
CString UpperCase(CString text)
{
    text.MakeUpper();
    return text;
}

} // namespace

// IDOK and IDCANCEL need no entry: the OnOK and OnCancel overrides take them.
BEGIN_COMMAND_MAP(CCutOutDialog, CDialog)
    ON_BN_CLICKED(IDC_AREA, OnStartArea)
    ON_LBN_SELCHANGE(IDC_LIST, OnListSelChange)
    ON_LBN_DBLCLK(IDC_LIST, OnListDblClk)
    ON_BN_CLICKED(IDC_SHOW, OnShow)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_EN_SETFOCUS(IDC_NAME, OnNameFocus)
    ON_BN_CLICKED(IDC_CUT, OnCutOut)
    ON_BN_CLICKED(IDC_DIRECTORY, OnDirectory)
END_COMMAND_MAP()

CCutOutDialog::CCutOutDialog(ICutOutDialogHost& host) : CDialog(kTemplate), m_host(host) {}

// OnCancel does not release the book, so the last hold is given back here, after the candidates
// that point into it are gone.
CCutOutDialog::~CCutOutDialog()
{
    m_state.FreeCandidates();
    if (!m_strHeldArea.IsEmpty())
        m_host.ReleaseBook(m_strHeldArea);
}

BOOL CCutOutDialog::Create(CWnd* pParent)
{
    m_pParentWnd = pParent;
    if (!CreateDialogWindow(pParent, false))
        return FALSE;
    // Told only once the window exists, so a failed creation leaves the host without a pointer to
    // this dialog.
    m_host.SetCutOutDialog(this);
    // The template's dialog is a visible one: made, it shows.
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Does nothing while the area code stays the same, so callers may run it at each look at the area.
// A null from HoldBook is kept together with the code; BuildCandidates then finds no book and
// makes no candidates.
void CCutOutDialog::HoldShownBook()
{
    const CString area = m_host.GetAreaCode();
    if (area != m_strHeldArea) {
        // The candidates point into the book that is let go.
        m_state.FreeCandidates();
        if (!m_strHeldArea.IsEmpty())
            m_host.ReleaseBook(m_strHeldArea);
        // Both are cleared before HoldBook is called: if it throws, neither the old code nor the
        // old book pointer remains to be released or used again.
        m_strHeldArea.Empty();
        m_state.m_pBook = nullptr;
        // A book that cannot be loaded raises and is not held: nothing is
        // released for it, and the next look at the area tries again.
        if (!area.IsEmpty()) {
            m_state.m_pBook = m_host.HoldBook(area);
            m_strHeldArea = area;
        }
    }
}

void CCutOutDialog::LoadContext()
{
    HoldShownBook();
    // Read once, when the window opens; OnCancel writes the index to this same path.
    m_strIndexFile = m_host.GetIndexFile();
    m_strShownArea.Empty();
    SetDlgItemText(IDC_NAME, CCutOutState::DefaultName(m_host));
    m_state.m_nSize = 0;
    m_state.m_nFreeSpace = 0;
    m_nAreaCount = m_host.CountAreas();
    m_host.GetSelection(m_state.m_selected);
}

void CCutOutDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_list);
}

BOOL CCutOutDialog::OnInitDialog()
{
    // The base call comes first: it runs DoDataExchange, which binds m_list, and FillAreaList
    // needs that. LoadContext must precede OnSelectionChanged, which builds candidates from the
    // book it holds.
    CDialog::OnInitDialog();
    LoadContext();
    // The directory is taken whole: a cut name would be another folder.
    m_state.m_strSaveDir = CKivDirSelectDlg::CurrentFolder();
    ShowFreeSpace();
    SetDlgItemText(IDC_SAVEDIR, m_state.m_strSaveDir);
    OnSelectionChanged();
    FillAreaList();
    EnableItems({IDC_SHOW, IDC_DELETE}, FALSE);
    return TRUE;
}

void CCutOutDialog::OnAreaSelected()
{
    EnableItems({IDOK, IDC_CUT}, FALSE);
    m_state.m_area[0][0] = m_state.m_area[0][1] = m_state.m_area[1][0] = m_state.m_area[1][1] = 0;
    m_state.m_nDefScale = 0;
    // When the area code has not changed this returns without freeing anything; the ClearSize
    // below then drops the candidates.
    HoldShownBook();
    m_strShownArea.Empty();
    m_nAreaCount = m_host.CountAreas();
    // The band of the area that went is no size any more; the save folder's
    // disk is the same, and a free space left at 0 refused every cut-out.
    ClearSize();
    ShowFreeSpace();
    m_host.GetSelection(m_state.m_selected);
}

// UpdateWindow repaints the two buttons at once instead of leaving them looking enabled until the
// next paint message is handled.
void CCutOutDialog::DisableCutButtons()
{
    EnableItems({IDOK, IDC_CUT}, FALSE);
    for (const int id : {static_cast<int>(IDOK), static_cast<int>(IDC_CUT)})
        if (CWnd* item = GetDlgItem(id))
            item->UpdateWindow();
}

LRESULT CCutOutDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both messages take one path because the corners are read from the host, not from the
    // parameters; an empty rectangle is found there by IsAreaValid.
    if (message == WM_SELECTION_NONE || message == WM_SELECTION_AREA) {
        OnSelectionChanged();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Cutting is allowed only for a rectangle with both width and height, on a map that is not itself
// a cut-out. An invalid selection also drops the old candidates, so that no later cut uses them.
void CCutOutDialog::OnSelectionChanged()
{
    m_host.GetSelection(m_state.m_selected);
    const BOOL valid = m_state.IsAreaValid() && !ShowsCutOut();
    EnableItems({IDOK, IDC_CUT}, valid);
    if (!valid) {
        ClearSize();
        return;
    }
    // BuildCandidates works from the m_area that ComputeArea fills, so the order matters.
    m_state.ComputeArea();
    m_state.BuildCandidates();
    ShowSize();
}

void CCutOutDialog::OnStartArea()
{
    m_state.m_area[0][0] = m_state.m_area[0][1] = m_state.m_area[1][0] = m_state.m_area[1][1] = 0;
    m_host.StartSelection();
    // The buttons may be enabled before a rectangle exists: OnOK and OnCutOut both go through
    // CheckArea, which refuses an empty one and disables them again.
    EnableItems({IDOK, IDC_CUT}, TRUE);
    if (m_state.HasCandidates())
        ClearSize();
}

// Common gate of the detail dialog and the cut. On TRUE the corners are fresh, candidates have
// been built if there were none, and m_strName holds the edit field's text, which RunCutOut uses
// as folder name and title.
BOOL CCutOutDialog::CheckArea()
{
    m_host.GetSelection(m_state.m_selected);
    if (!m_state.IsAreaValid()) {
        Error("切り出し範囲を指定してください。");
        EnableItems({IDOK, IDC_CUT}, FALSE);
        if (m_state.HasCandidates())
            ClearSize();
        return FALSE;
    }
    // Existing candidates are kept, since a rebuild would set each block and page back to its
    // default choice.
    if (!m_state.HasCandidates()) {
        m_state.ComputeArea();
        m_state.BuildCandidates();
        ShowSize();
    }
    GetDlgItemText(IDC_NAME, m_state.m_strName);
    return TRUE;
}

// The base OnOK is not called, because it would end this dialog. The size is shown again after the
// detail dialog whichever way that was closed.
void CCutOutDialog::OnOK()
{
    if (!CheckArea())
        return;
    CCutOutDetailDlg detail(m_state, this);
    detail.m_bPaperBook = m_state.m_pBook ? m_state.m_pBook->m_nPaperBook : 0;
    detail.DoModal();
    ShowSize();
}

// The checks run from the text alone to the state: name, folder and area count first, then
// CheckArea, and only after it the block and size tests, which need its candidates. Nothing is
// written to disk until all of them pass.
void CCutOutDialog::OnCutOut()
{
    CString name;
    GetDlgItemText(IDC_NAME, name);
    if (name.IsEmpty()) {
        Error("切り出し範囲の名称を入力してください。");
        return;
    }
    // The name becomes a folder: nothing that would name another place.
    if (!IsValidCutOutName(name)) {
        Error("名称に使用できない文字が含まれています。");
        GetDlgItem(IDC_NAME)->SetFocus();
        return;
    }
    // The index keeps each cut-out's folder on a line of its own.
    if (!IsIndexableFolder(m_state.m_strSaveDir)) {
        CString text;
        text.Format(Cp932Literal("保存する場所「%s」は名前に改行を含むため使用できません。").c_str(),
                    ShownPath(m_state.m_strSaveDir.view()).c_str());
        m_host.ShowMessage(Cp932Literal(kErrorCaption).c_str(), text);
        return;
    }
    // The count covers the map's own areas as well as the user's: at 19 one more cut is allowed,
    // at 20 it is refused.
    if (m_nAreaCount >= kMaxAreas) {
        Error("\n「領域」メニューの上限です。\nほかの領域を削除してから\n再度実行してください。");
        GetDlgItem(IDC_LIST)->SetFocus();
        return;
    }
    if (!CheckArea())
        return;
    if (!IsNameUnique(name)) {
        Error("\n同一名称が存在します。\n異なる名称に変更してください。");
        GetDlgItem(IDC_NAME)->SetFocus();
        return;
    }
    // The map finds its own area first under that code: the cut-out could
    // be neither shown nor deleted.
    if (m_host.IsAtlasArea(name)) {
        CString text;
        text.Format(Cp932Literal("\n「%s」は地図の領域コードです。\n異なる名称に変更してください。").c_str(),
                    name.GetString());
        m_host.ShowMessage(Cp932Literal(kErrorCaption).c_str(), text);
        GetDlgItem(IDC_NAME)->SetFocus();
        return;
    }
    if (!m_state.HasChosenBlock()) {
        m_host.ShowMessage(nullptr, Cp932Literal("切り出す地図を選択してください").c_str());
        return;
    }
    // Compared in bytes, not in the rounded Kb shown: 1,048,576 free against 1,048,577 needed is
    // refused although both fields read 1,024.
    if (m_state.m_nFreeSpace < m_state.m_nSize) {
        m_host.ShowMessage(nullptr, Cp932Literal("空き容量が足りません").c_str());
        return;
    }
    CString failed;
    m_host.ShowProgress(name);
    // RunCutOut spends the candidates whether it succeeds or not, so the size, the selection and
    // the buttons are reset before the result is looked at.
    const BOOL done = m_state.RunCutOut(m_host, &failed);
    m_host.HideProgress();
    ClearSize();
    m_host.EndSelection();
    m_host.GetSelection(m_state.m_selected);
    EnableItems({IDOK, IDC_CUT}, FALSE);
    if (!done) {
        CString text;
        text.Format(Cp932Literal("「%s」を書き込めませんでした。").c_str(), ShownPath(failed.view()).c_str());
        m_host.ShowMessage(Cp932Literal(kErrorCaption).c_str(), text);
    } else {
        // The list box and the count are kept in step by hand. DefaultName comes after the
        // registration, so it already counts the new cut-out and proposes the next number.
        m_list.AddString(name);
        ++m_nAreaCount;
        SetDlgItemText(IDC_NAME, CCutOutState::DefaultName(m_host));
    }
    // Folder, free space and field are set together, so that the next space check is about the
    // folder shown.
    m_state.m_strSaveDir = CKivDirSelectDlg::CurrentFolder();
    ShowFreeSpace();
    SetDlgItemText(IDC_SAVEDIR, m_state.m_strSaveDir);
}

void CCutOutDialog::OnDirectory()
{
    CString name;
    GetDlgItemText(IDC_NAME, name);
    CKivDirSelectDlg chooser(m_state.m_strSaveDir, name,
                             [this](const char* caption, const char* text) { m_host.ShowMessage(caption, text); }, this);
    // A cancelled or empty choice leaves the folder and its free space as they were.
    if (chooser.DoModal() != IDOK || chooser.m_strDirectory.IsEmpty())
        return;
    m_state.m_strSaveDir = chooser.m_strDirectory;
    ShowFreeSpace();
    SetDlgItemText(IDC_SAVEDIR, m_state.m_strSaveDir);
}

void CCutOutDialog::OnShow()
{
    const CString name = SelectedName();
    if (name.IsEmpty())
        return;
    m_host.ShowArea(UpperCase(name));
    // Written after ShowArea because OnAreaSelected, run on a change of area, empties it. Delete
    // goes off since the selected cut-out is now the one on show.
    m_strShownArea = UpperCase(name);
    EnableItems({IDC_DELETE, IDC_AREA}, FALSE);
}

// The files go first, and only if that succeeds do the list entry, the host's area and the count
// follow. After a failure the cut-out is still listed and can be deleted again.
void CCutOutDialog::OnDelete()
{
    const CString name = SelectedName();
    if (!name.IsEmpty()) {
        CString folder;
        for (int n = 0; n < m_host.GetAreaCount(); ++n) {
            CString entry, entryFolder;
            m_host.GetAreaEntry(n, entry, entryFolder);
            if (entry == name)
                folder = entryFolder;
        }
        const CString question =
            Cp932Literal("切り出しエリア「 ").c_str() + name + Cp932Literal(" 」を削除します。\nよろしいですか。").c_str();
        if (m_host.ShowMessage(nullptr, question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
            // No folder found for the name counts as a failure, so DeleteCutOut is not run on an
            // empty path.
            if (!folder.IsEmpty() && CCutOutState::DeleteCutOut(folder)) {
                m_list.DeleteString(m_list.GetCurSel());
                EnableItems({IDC_SHOW, IDC_DELETE}, FALSE);
                m_host.RemoveArea(name);
                --m_nAreaCount;
            } else {
                m_host.ShowMessage(Cp932Literal(kErrorCaption).c_str(),
                                   Cp932Literal("切り出しエリア「 ").c_str() + name +
                                       Cp932Literal(" 」の削除に失敗しました。").c_str());
            }
            // Moving the focus raises OnNameFocus, which clears the list selection and brings the
            // cutting controls back.
            GetDlgItem(IDC_NAME)->SetFocus();
        }
    }
    m_state.m_strSaveDir = CKivDirSelectDlg::CurrentFolder();
    ShowFreeSpace();
    SetDlgItemText(IDC_SAVEDIR, m_state.m_strSaveDir);
}

void CCutOutDialog::OnListDblClk()
{
    const CString name = SelectedName();
    // With nothing selected the name is empty and the loop ends before its first turn.
    for (int n = 0; !name.IsEmpty() && n < m_host.GetAreaCount(); ++n) {
        CString entry, folder;
        m_host.GetAreaEntry(n, entry, folder);
        if (entry != name)
            continue;
        CString text;
        text.Format(Cp932Literal("選択された切り出しﾃﾞｰﾀは\n[%s]に格納されています。").c_str(),
                    ShownPath(folder.view()).c_str());
        m_host.ShowMessage(Cp932Literal("切り出し先ﾃﾞｨﾚｸﾄﾘ").c_str(), text);
        return;
    }
}

// Enters the list mode: showing and deleting are offered and the cutting controls wait until the
// name field gets the focus.
void CCutOutDialog::OnListSelChange()
{
    EnableItems({IDC_SHOW, IDC_DELETE}, TRUE);
    EnableItems({IDC_AREA, IDOK, IDC_CUT, IDC_DIRECTORY}, FALSE);
    if (m_strShownArea.CompareNoCase(m_host.GetAreaCode()) != 0)
        m_strShownArea = UpperCase(m_host.GetAreaCode());
    // The cut-out on show cannot be deleted.
    if (m_strShownArea.CompareNoCase(SelectedName()) == 0)
        EnableItems({IDC_DELETE}, FALSE);
}

// Returns to the cutting mode, the reverse of OnListSelChange. Taking the selection off makes
// SelectedName empty, so show and delete have no target.
void CCutOutDialog::OnNameFocus()
{
    m_list.SetCurSel(-1);
    EnableItems({IDC_SHOW, IDC_DELETE}, FALSE);
    EnableItems({IDC_AREA, IDC_DIRECTORY}, TRUE);
    m_host.GetSelection(m_state.m_selected);
    EnableItems({IDOK, IDC_CUT}, m_state.IsAreaValid());
    if (m_strShownArea.CompareNoCase(m_host.GetAreaCode()) != 0)
        m_strShownArea = UpperCase(m_host.GetAreaCode());
    // No cut-out is made from a cut-out.
    if (ShowsCutOut())
        EnableItems({IDC_AREA, IDOK, IDC_CUT, IDC_DIRECTORY}, FALSE);
}

// The base OnCancel is not called: it ends a modal loop, whereas a modeless window must be
// destroyed. The object itself outlives the window and keeps its book until the destructor.
void CCutOutDialog::OnCancel()
{
    m_host.EndSelection();
    EnableItems({IDOK, IDC_CUT}, FALSE);
    // The index keeps the areas whatever happens to this window; a failure
    // is told, naming the file.
    try {
        CCutOutState::WriteIndex(m_host, m_strIndexFile);
    } catch (const CException&) {
        CString text;
        text.Format(Cp932Literal("切り出し一覧ﾌｧｲﾙ「%s」に書き込めませんでした。").c_str(),
                    ShownPath(m_strIndexFile.view()).c_str());
        m_host.ShowMessage(Cp932Literal(kErrorCaption).c_str(), text);
    }
    m_host.SetCutOutDialog(nullptr);
    m_strShownArea.Empty();
    m_state.FreeCandidates();
    DestroyWindow();
}

// Case is ignored because OnShow asks for areas in capitals: "Abc" and "ABC" would be one code.
BOOL CCutOutDialog::IsNameUnique(const CString& name) const
{
    for (int n = 0; n < m_host.GetAreaCount(); ++n) {
        CString entry, folder;
        m_host.GetAreaEntry(n, entry, folder);
        if (entry.CompareNoCase(name) == 0)
            return FALSE;
    }
    return TRUE;
}

BOOL CCutOutDialog::ShowsCutOut() const
{
    const CString shown = UpperCase(m_host.GetAreaCode());
    for (int n = 0; n < m_host.GetAreaCount(); ++n) {
        CString entry, folder;
        m_host.GetAreaEntry(n, entry, folder);
        if (UpperCase(entry) == shown)
            return TRUE;
    }
    return FALSE;
}

// LBS_SORT gives the list box an order of its own, so its positions are not the host's indices;
// that is why the handlers look entries up by name.
void CCutOutDialog::FillAreaList()
{
    m_list.ResetContent();
    for (int n = 0; n < m_host.GetAreaCount(); ++n) {
        CString name, folder;
        m_host.GetAreaEntry(n, name, folder);
        m_list.AddString(name);
    }
}

// Shifting by 10 divides by 1024 and rounds down: 1,536,000 bytes show as 1,500 and 1,023 bytes as
// 0.
void CCutOutDialog::ShowSize() { SetDlgItemText(IDC_SIZE, FormatGrouped(m_state.m_nSize >> 10)); }

// Also refreshes the m_nFreeSpace that OnCutOut compares with, so it must follow each change of
// the save folder.
void CCutOutDialog::ShowFreeSpace()
{
    m_state.UpdateFreeSpace(m_state.m_strSaveDir);
    SetDlgItemText(IDC_FREE, FormatGrouped(m_state.m_nFreeSpace >> 10));
}

// The size is the sum over the candidates, so both go together; CheckArea takes the lack of
// candidates as its sign to rebuild them.
void CCutOutDialog::ClearSize()
{
    m_state.m_nSize = 0;
    SetDlgItemText(IDC_SIZE, "0");
    m_state.FreeCandidates();
}

void CCutOutDialog::EnableItems(std::initializer_list<int> ids, BOOL bEnable)
{
    for (const int id : ids)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(bEnable);
}

// For fixed texts only. Messages that carry a name or path convert the format first and insert the
// name afterwards, so the name is not converted a second time.
void CCutOutDialog::Error(const char* utf8Text)
{
    m_host.ShowMessage(Cp932Literal(kErrorCaption).c_str(), Cp932Literal(utf8Text).c_str());
}

// Empty when nothing is selected, since GetCurSel is then negative, and also while m_list is not
// yet bound to its control.
CString CCutOutDialog::SelectedName() const
{
    CString name;
    if (m_list.GetSafeHwnd() && m_list.GetCurSel() >= 0)
        m_list.GetText(m_list.GetCurSel(), name);
    return name;
}
