/*
 * Runs the modeless window that lists the user's registered figures, loads and saves them as an
 * ".rds" file and opens a sheet to draw or change one. Each list line carries a pointer to its
 * figure as item data while the figure stands in m_pFigures, so the two have to change together. A
 * file name set before Create is read while the window initialises; without SetFileName the list
 * starts empty. During an edit the list is disabled and map clicks go to the sheet, until
 * AfterEdit brings the result back. m_bModified marks unsaved changes, which closing asks about
 * before it releases the figures.
 */
#include "figlistdlg.h"

#include "archivepointfile.h"
#include "figmaindlg.h"

#include "app/map/kivmap.h"
#include "app/overlays/userfigure.h"
#include "foundation/freenumber.h"
#include "platform/text/cp932.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

using platform::text::Cp932Literal;

namespace {

constexpr UINT kStringTitle = 637;
constexpr UINT kStringError = 635;
// The layer mode MoveTo keeps the layer scale in.
constexpr LONG kKeepScale = 4;

// LBS_SORT lets the list box choose where an added line goes, so AddLine has to use the index
// AddString returns.
const CDlgItem kItems[] = {
    {CKivFigListDlg::IDC_LIST, CDlgItem::ListBox, "", LBS_SORT | LBS_NOTIFY, 0, 0, 5, 1},
    {CKivFigListDlg::IDC_ADD, CDlgItem::PushButton, "新規追加(&A)", WS_GROUP, 0, 1, 1, 1, CDlgItem::Top},
    {CKivFigListDlg::IDC_EDIT, CDlgItem::PushButton, "編集(&E)", 0, 1, 1, 1, 1, CDlgItem::Top},
    {CKivFigListDlg::IDC_DELETE, CDlgItem::PushButton, "削除(&D)", 0, 2, 1, 1, 1, CDlgItem::Top},
    {CKivFigListDlg::IDC_CLOSE, CDlgItem::PushButton, "保存/終了(&S)", 0, 3, 1, 1, 1, CDlgItem::Top},
    {CKivFigListDlg::IDC_SHOW, CDlgItem::CheckBox, "図形表示(&V)", WS_GROUP, 5, 0},
    {CKivFigListDlg::IDC_FRAME, CDlgItem::CheckBox, "選択枠表示(&C)", 0, 6, 0},
};
const CDlgTemplate kTemplate{CKivFigListDlg::IDD, "登録図形一覧", kItems, {280, 240}};

} // namespace

BEGIN_COMMAND_MAP(CKivFigListDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_LIST, OnSelChange)
    ON_BN_CLICKED(IDC_SHOW, OnShow)
    ON_BN_CLICKED(IDC_FRAME, OnFrame)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_CLOSE, OnClose)
END_COMMAND_MAP()

CKivFigListDlg::CKivFigListDlg() : CDialog(kTemplate) {}

CKivFigListDlg::~CKivFigListDlg() = default;

void CKivFigListDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_list);
}

// Has to come before Create, which uses the pending name once and empties it. The flag stays set,
// so an empty name, or a second Create without a new name, makes Create ask for the file.
void CKivFigListDlg::SetFileName(const char* lpszFileName)
{
    m_bHasFileName = 1;
    m_strPendingName = lpszFileName;
}

BOOL CKivFigListDlg::Create(CWnd* pParentWnd)
{
    if (!m_strPendingName.IsEmpty()) {
        m_strFileName = m_strPendingName;
        m_strPendingName.Empty();
    } else if (m_bHasFileName && !ChooseFile(TRUE, nullptr)) {
        return FALSE;
    }
    return CDialog::Create(IDD, pParentWnd);
}

// Reading waits until here because the figures become lines of m_list, which exists once the base
// class has run DoDataExchange.
BOOL CKivFigListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_bHasFileName) {
        // A file that cannot be read was told; the list opens empty under
        // its name.
        ReadWriteFile(TRUE, m_strFileName);
        UpdateTitle(m_strFileName);
        RepaintMapView();
    } else {
        // This name is what the save dialog suggests and the save question shows; the title bar
        // shows the word for "new" instead.
        m_strFileName = "default.rds";
        UpdateTitle(Cp932Literal("新規").c_str());
    }
    // Cleared after reading, so figures that merely came from the file do not count as a change.
    m_bModified = 0;
    m_pNewFigure = nullptr;
    m_pCurrentFigure = nullptr;
    // Makes the sheet object without a window; EditFigure creates the window when it is first
    // needed.
    NewSheet();
    UpdateButtons();
    CheckDlgButton(IDC_FRAME, 1);
    return TRUE;
}

void CKivFigListDlg::UpdateTitle(const CString& name)
{
    CString title;
    title.LoadString(kStringTitle);
    SetWindowText(title + " [" + name + "]");
}

// A null name asks with a file dialog. Opening just records the path, which OnInitDialog reads
// later; saving writes at once and returns FALSE when cancelled or when the write failed.
BOOL CKivFigListDlg::ChooseFile(BOOL bOpen, const char* lpszName)
{
    CString path = lpszName ? CString(lpszName) : CString();
    if (!lpszName) {
        const DWORD flags = bOpen ? OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT
                                  : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
        CFileDialog dialog(bOpen, "rds", bOpen ? "*.rds" : m_strFileName.GetString(), flags,
                           Cp932Literal("図形登録ﾌｧｲﾙ (*.rds)|*.rds||").c_str(), this);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        path = dialog.GetPathName();
    }
    if (bOpen) {
        m_strFileName = path;
        return TRUE;
    }
    // The lower-case copy serves the test alone, so "Map.RDS" keeps its spelling while "map"
    // becomes "map.rds".
    CString lower = path;
    lower.MakeLower();
    if (lower.Find(".rds") < 0)
        path += ".rds";
    // A name that could not be written is not the list's file; a list
    // written is the file as it stands, so a later question does not ask
    // for it again, whether the program's end goes on or not.
    if (!ReadWriteFile(FALSE, path))
        return FALSE;
    m_strFileName = path;
    m_bModified = 0;
    return TRUE;
}

// Saving takes the figures in the order of the list's lines. A new figure still being drawn has no
// line yet and so is not written.
BOOL CKivFigListDlg::ReadWriteFile(BOOL bLoad, const CString& path)
{
    if (!bLoad) {
        // Only "登録(&R)" keeps an edit: the figure under edit is written as
        // it was before the edit, which stays under way.
        const CUserFigure* asItWas = m_pSheet ? m_pSheet->GetFigureAsItWas() : nullptr;
        // Declared outside the loop because figures holds its address until SaveFigureFile has
        // returned.
        CUserFigure kept;
        std::vector<CUserFigure*> figures;
        for (int i = 0; i < m_list.GetCount(); ++i) {
            CUserFigure* figure = FigureOfLine(i);
            if (asItWas && figure == m_pSheet->GetFigure()) {
                kept.Assign(*asItWas);
                kept.Recalc();
                figure = &kept;
            }
            figures.push_back(figure);
        }
        return SaveFigureFile(path, figures);
    }
    // Load adds behind figures that m_pFigures may already hold, so lines are made from this count
    // on; with 2 before and 5 after, indexes 2 to 4 get lines.
    const int before = m_pFigures->GetCount();
    m_pFigures->SetFileName(path);
    if (!m_pFigures->Load())
        return FALSE;
    for (int i = before; i < m_pFigures->GetCount(); ++i)
        AddLine(m_pFigures->FigureAt(i));
    return TRUE;
}

int CKivFigListDlg::QuerySave(BOOL bWithCancel)
{
    CString text;
    text.Format(Cp932Literal("ﾌｧｲﾙ:%sには変更があります保存しますか").c_str(), m_strFileName.GetString());
    return AfxMessageBox(text, (bWithCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION);
}

void CKivFigListDlg::NewSheet()
{
    m_pSheet = std::make_unique<CKivFigMainDlg>(Cp932Literal("図形情報").c_str(), this);
}

// TRUE means closing may go on: nothing was changed, the answer was no, or the save succeeded.
BOOL CKivFigListDlg::QueryClose(BOOL bWithCancel)
{
    // The edit under way is no change yet, so the question does not count
    // it; cancelled, the person goes back to the sheet as he left it.
    if (!m_bModified)
        return TRUE;
    const int answer = QuerySave(bWithCancel);
    if (answer == IDCANCEL)
        return FALSE;
    // A save the user asked for that did not happen keeps the figures.
    return answer != IDYES || ChooseFile(FALSE, nullptr);
}

// The order matters: SendMessage returns after the sheet has handled the cancel, and only then is
// m_pNewFigure tested and removed, so the sheet is not left editing a figure already taken out.
void CKivFigListDlg::ReleaseFigures()
{
    // Only "登録(&R)" keeps an edit: a figure under edit goes back as the
    // sheet's own close puts it.
    if (m_pSheet && m_pSheet->GetSafeHwnd())
        m_pSheet->SendMessage(WM_COMMAND, IDCANCEL);
    if (m_pNewFigure)
        m_pFigures->Remove(m_pNewFigure);
    m_pNewFigure = nullptr;
    m_pCurrentFigure = nullptr;
    RemoveAllFigures();
}

void CKivFigListDlg::OnClose()
{
    // The question comes before the release, since a save reads the figures through the list's
    // lines.
    if (!QueryClose(TRUE))
        return;
    ReleaseFigures();
    DestroyWindow();
    // Changes the user chose not to save are gone with the figures, so a later QueryClose must not
    // ask about them.
    m_bModified = 0;
}

// Goes by list line, so taking a figure out of m_pFigures does not shift the index. The lines are
// cleared last because their item data leads to the figures.
void CKivFigListDlg::RemoveAllFigures()
{
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CUserFigure* figure = FigureOfLine(i);
        while (figure->RemoveLastPoint()) {
        }
        figure->Recalc();
        m_pFigures->Remove(figure);
    }
    m_list.ResetContent();
    RepaintMapView();
}

// Returns 1 when the click was used as a point of the figure under edit, and 0 when no sheet is
// open.
int CKivFigListDlg::OnMapClick(const CLatLong& position)
{
    if (!m_pSheet || !m_pSheet->GetSafeHwnd())
        return 0;
    m_pSheet->AddPoint(position, m_pMap);
    return 1;
}

int CKivFigListDlg::OnMapPosition(LONG nLatitude, LONG nLongitude)
{
    if (!m_pSheet || !m_pSheet->GetSafeHwnd())
        return 0;
    m_pSheet->SetLabelCandidate(nLatitude, nLongitude);
    return 1;
}

void CKivFigListDlg::ShowTip(UINT nTitleID, const char* utf8Text)
{
    CString title;
    title.LoadString(nTitleID);
    MessageBox(Cp932Literal(utf8Text).c_str(), title, MB_OK | MB_ICONEXCLAMATION);
}

CUserFigure* CKivFigListDlg::FigureOfLine(int nIndex) const
{
    return reinterpret_cast<CUserFigure*>(m_list.GetItemData(nIndex));
}

int CKivFigListDlg::LineOf(const CUserFigure* pFigure) const
{
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (FigureOfLine(i) == pFigure)
            return i;
    return -1;
}

int CKivFigListDlg::AddLine(CUserFigure* pFigure)
{
    const int line = m_list.AddString(pFigure->m_strName);
    m_list.SetItemData(line, reinterpret_cast<DWORD_PTR>(pFigure));
    return line;
}

void CKivFigListDlg::OnSelChange()
{
    const int line = m_list.GetCurSel();
    if (line < 0)
        return;
    // The old figure loses its frame before m_pCurrentFigure moves on; afterwards nothing here
    // would point to it.
    if (m_pCurrentFigure && IsDlgButtonChecked(IDC_FRAME))
        m_pCurrentFigure->m_bFrame = 0;
    m_pCurrentFigure = FigureOfLine(line);
    CheckDlgButton(IDC_SHOW, m_pCurrentFigure->m_bVisible ? 1 : 0);
    if (m_pCurrentFigure->GetPointCount() == 0) {
        ShowTip(kStringError, "図形要素がありません。");
    } else {
        const CUserFigure& figure = *m_pCurrentFigure;
        // Centre of the figure's bounds, summed in 64 bits: 1500000000 and 1500000002 add up to
        // 3000000002, more than a LONG holds, yet the half, 1500000001, fits again.
        const LONG latitude = static_cast<LONG>((static_cast<long long>(figure.m_nSouth) + figure.m_nNorth) / 2);
        const LONG longitude = static_cast<LONG>((static_cast<long long>(figure.m_nWest) + figure.m_nEast) / 2);
        if (m_pMap)
            m_pMap->MoveTo(latitude, longitude, kKeepScale, m_pMap->GetLayerScale());
        m_pCurrentFigure->m_bFrame = IsDlgButtonChecked(IDC_FRAME) ? 1 : 0;
    }
    RepaintMapView();
    UpdateButtons();
}

void CKivFigListDlg::OnShow()
{
    const int shown = IsDlgButtonChecked(IDC_SHOW) ? 1 : 0;
    // The file keeps whether each figure shows, so a change of it is one
    // that closing asks to save.
    if (const int line = m_list.GetCurSel(); line >= 0) {
        // The comparison has to precede the write through m_pCurrentFigure below, normally the
        // same figure; otherwise the change would go unnoticed.
        CUserFigure* figure = FigureOfLine(line);
        if (figure->m_bVisible != shown) {
            figure->m_bVisible = shown;
            m_bModified = 1;
        }
    }
    if (m_pCurrentFigure)
        m_pCurrentFigure->m_bVisible = shown;
    RepaintMapView();
}

// The frame is a matter of display, so switching it does not set m_bModified.
void CKivFigListDlg::OnFrame()
{
    if (m_pCurrentFigure)
        m_pCurrentFigure->m_bFrame = IsDlgButtonChecked(IDC_FRAME) ? 1 : 0;
    RepaintMapView();
}

// The figure joins m_pFigures at once but gets its line in AfterEdit, and then only if it has
// points.
void CKivFigListDlg::OnAdd()
{
    if (m_pCurrentFigure && IsDlgButtonChecked(IDC_FRAME))
        m_pCurrentFigure->m_bFrame = 0;
    auto* figure = new CUserFigure;
    figure->m_strName = NewFigureName();
    m_pFigures->Add(figure);
    m_pNewFigure = figure;
    EditFigure(figure);
}

void CKivFigListDlg::OnEdit()
{
    if (m_pCurrentFigure)
        EditFigure(m_pCurrentFigure);
}

void CKivFigListDlg::OnDelete()
{
    const int line = m_list.GetCurSel();
    if (line < 0)
        return;
    CUserFigure* figure = FigureOfLine(line);
    // Dropped before the figure is removed, so that no later handler follows a pointer to it.
    if (figure == m_pCurrentFigure)
        m_pCurrentFigure = nullptr;
    while (figure->RemoveLastPoint()) {
    }
    figure->Recalc();
    m_pFigures->Remove(figure);
    m_list.DeleteString(static_cast<UINT>(line));
    m_bModified = 1;
    RepaintMapView();
    UpdateButtons();
}

void CKivFigListDlg::EditFigure(CUserFigure* pFigure)
{
    // The figure is set before the window is created, so the sheet already has it when it opens.
    m_pSheet->SetFigure(pFigure);
    if (!m_pSheet->GetSafeHwnd()) {
        m_pSheet->Create(this);
    } else {
        if (m_pSheet->IsIconic())
            m_pSheet->ShowWindow(SW_RESTORE);
        m_pSheet->SetFocus();
    }
    // Keeps the selection and the listed figures from changing under the open sheet; the frame
    // check box stays usable.
    EnableList(FALSE);
}

void CKivFigListDlg::AfterEdit()
{
    if (m_pNewFigure) {
        if (m_pNewFigure->GetPointCount() == 0) {
            m_pFigures->Remove(m_pNewFigure);
        } else {
            // SetCurSel sends no selection message, so OnSelChange does not run and the current
            // figure is set by hand.
            m_pCurrentFigure = m_pNewFigure;
            m_list.SetCurSel(AddLine(m_pNewFigure));
            m_bModified = 1;
        }
        m_pNewFigure = nullptr;
    } else if (m_pCurrentFigure) {
        // The line takes the figure's new name where it stood.
        int line = m_list.GetCurSel();
        if (line < 0 || FigureOfLine(line) != m_pCurrentFigure)
            line = LineOf(m_pCurrentFigure);
        if (line >= 0) {
            m_list.DeleteString(static_cast<UINT>(line));
            m_list.InsertString(line, m_pCurrentFigure->m_strName);
            m_list.SetItemData(line, reinterpret_cast<DWORD_PTR>(m_pCurrentFigure));
            m_list.SetCurSel(line);
        }
        m_bModified = 1;
    }
    EnableList(TRUE);
}

void CKivFigListDlg::EnableList(BOOL bEnable)
{
    m_list.EnableWindow(bEnable);
    for (const int nID : {IDC_ADD, IDC_EDIT, IDC_DELETE, IDC_CLOSE, IDC_SHOW})
        if (CWnd* control = GetDlgItem(nID))
            control->EnableWindow(bEnable);
    // Enabling turns on every control named above; this then disables those that need a selected
    // line.
    if (bEnable)
        UpdateButtons();
}

void CKivFigListDlg::UpdateButtons()
{
    const BOOL selected = m_list.GetCurSel() >= 0;
    for (const int nID : {IDC_ADD, IDC_CLOSE})
        if (CWnd* control = GetDlgItem(nID))
            control->EnableWindow(TRUE);
    for (const int nID : {IDC_SHOW, IDC_EDIT, IDC_DELETE})
        if (CWnd* control = GetDlgItem(nID))
            control->EnableWindow(selected);
}

// Counts on from the names that start with the prefix: with numbers 3 and 7 in the list the new
// figure gets 8. A name without digits after the prefix counts as 0, so the first number given is
// 1.
CString CKivFigListDlg::NewFigureName() const
{
    const std::string& prefix = Cp932Literal("登録図形");
    std::vector<int> held;
    int largest = 0;
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString name;
        m_list.GetText(i, name);
        if (!name.view().starts_with(prefix))
            continue;
        // A file written elsewhere may number beyond what an int holds.
        const long long number = std::strtoll(name.GetString() + prefix.size(), nullptr, 10);
        held.push_back(static_cast<int>(std::clamp<long long>(number, 0, INT_MAX)));
        largest = std::max(largest, held.back());
    }
    // One above the largest, or past the largest number there is the
    // lowest that no figure bears.
    int next = largest < INT_MAX ? largest + 1 : INT_MAX;
    CString name;
    name.Format("%s%d", prefix.c_str(), TakeFreeNumber(next, 1, held).value_or(INT_MAX));
    return name;
}
