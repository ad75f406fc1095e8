/*
 * Shows a script's statements in a list and steers the runner through IStepRunOwner, which holds
 * the progress. The run and rewind buttons call the owner and then read back where it stands; a
 * single step is the exception, as its display is brought up to date through UpdateAfterStep.
 * SelectCurrent moves the selection, Refresh the two numbers. The flag m_bChangingByProgram tells
 * the dialog's own changes to the list from the user's, which OnItemChanging refuses.
 */
#include "steprundialog.h"

#include "platform/text/cp932.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/winapp.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr int kColumnPadding = 15;

QWidget* MakeList(CWnd*, QWidget* pParent)
{
    return CListCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL |
                                             LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER);
}

const CDlgItem kNumbers[] = {
    {CStepRunDialog::IDC_CURRENT, CDlgItem::Edit, "", ES_READONLY | ES_NUMBER, 0, 0},
    {IDC_STATIC, CDlgItem::Static, "行目", 0, 0, 1},
    {CStepRunDialog::IDC_COUNT, CDlgItem::Edit, "", ES_READONLY | ES_NUMBER, 1, 0},
    {IDC_STATIC, CDlgItem::Static, "行中", 0, 1, 1},
};
// The numbers after the style are row, column, row span and column span: the list takes column 0
// over five rows, the buttons stand beside it in column 1, and the check box runs under both.
const CDlgItem kItems[] = {
    {CStepRunDialog::IDC_LINES, CDlgItem::Custom, "", WS_GROUP, 0, 0, 5, 1, CDlgItem::Fill, {}, MakeList},
    {CStepRunDialog::IDC_STEP, CDlgItem::PushButton, "現在の行を実行(&S)", WS_GROUP, 0, 1},
    {CStepRunDialog::IDC_RUN_ALL, CDlgItem::PushButton, "残りの行を全て実行(&A)", 0, 1, 1},
    {CStepRunDialog::IDC_REWIND, CDlgItem::PushButton, "最初まで巻き戻す(&R)", 0, 2, 1},
    {IDC_STATIC, CDlgItem::GroupBox, "現在実行待ちの行", 0, 3, 1, 1, 1, CDlgItem::Top, kNumbers},
    {CStepRunDialog::IDC_CLOSE, CDlgItem::PushButton, "ダイアログを閉じる(&C)", WS_GROUP, 4, 1, 1, 1,
     CDlgItem::Right | CDlgItem::Bottom},
    {CStepRunDialog::IDC_SHOW_OBJECTS, CDlgItem::CheckBox, "常に現在のオブジェクトを表示", WS_GROUP, 5, 0, 1, 2,
     CDlgItem::Left},
};
const CDlgTemplate kTemplate{CStepRunDialog::IDD, "", kItems};

} // namespace

// The close button shares the handler of Esc, while OnOK does nothing, so Enter does not close the
// dialog.
BEGIN_COMMAND_MAP(CStepRunDialog, CDialog)
    ON_BN_CLICKED(CStepRunDialog::IDC_STEP, OnStep)
    ON_BN_CLICKED(CStepRunDialog::IDC_RUN_ALL, OnRunAll)
    ON_BN_CLICKED(CStepRunDialog::IDC_REWIND, OnRewind)
    ON_BN_CLICKED(CStepRunDialog::IDC_CLOSE, OnCancel)
    ON_BN_CLICKED(CStepRunDialog::IDC_SHOW_OBJECTS, OnShowObjects)
    ON_NOTIFY(LVN_ITEMCHANGING, CStepRunDialog::IDC_LINES, OnItemChanging)
END_COMMAND_MAP()

CStepRunDialog::CStepRunDialog(IStepRunOwner* pOwner, CWnd* pParent) : CDialog(kTemplate, pParent), m_pOwner(pOwner) {}

void CStepRunDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINES, m_list);
}

BOOL CStepRunDialog::OnInitDialog()
{
    CString caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : CString();
    caption += platform::text::Cp932Literal("ステップ実行モード").c_str();
    SetWindowText(caption);
    // This runs DoDataExchange, which attaches m_list, so no call on the list may stand before it.
    CDialog::OnInitDialog();
    const CStringArray& lines = m_pOwner->GetLines();
    int width = 0;
    m_list.InsertColumn(0, "");
    m_bChangingByProgram = TRUE;
    for (int i = 0; i < lines.GetSize(); ++i) {
        std::string_view statement = lines[i].view();
        // In a blank statement the search gives npos, which min cuts to the size, so the whole
        // text goes.
        statement.remove_prefix(std::min(statement.find_first_not_of(" \t"), statement.size()));
        CString item;
        // Row 0 holding "abc" shows as "   1| abc ;".
        item.Format("%4d| %s ;", i + 1, std::string(statement).c_str());
        m_list.InsertItem(i, item);
        width = std::max(width, m_list.GetStringWidth(item));
    }
    m_bChangingByProgram = FALSE;
    m_list.SetColumnWidth(0, width + kColumnPadding);
    // Taken once, here: the numbers shown assume that the script keeps its length while the dialog
    // is open.
    m_nLineCount = static_cast<int>(lines.GetSize());
    SelectCurrent();
    m_list.SetFocus();
    Refresh();
    EnableRunning(!m_pOwner->IsFinished());
    CRect initial;
    GetWindowRect(&initial);
    SetMinTrackSize(initial.Size());
    // FALSE because the focus was set above; TRUE would have the dialog manager set it itself.
    return FALSE;
}

void CStepRunDialog::Refresh()
{
    m_nCurrentLine = m_pOwner->GetCurrentLine() + 1;
    SetDlgItemInt(IDC_CURRENT, static_cast<UINT>(m_nCurrentLine));
    SetDlgItemInt(IDC_COUNT, static_cast<UINT>(m_nLineCount));
}

void CStepRunDialog::UpdateAfterStep()
{
    if (!GetSafeHwnd())
        return;
    Refresh();
    SelectCurrent();
    if (m_pOwner->IsFinished())
        EnableRunning(FALSE);
}

void CStepRunDialog::EnableStep(BOOL bEnable)
{
    if (CWnd* step = GetDlgItem(IDC_STEP))
        step->EnableWindow(bEnable);
}

void CStepRunDialog::OnStep()
{
    m_pOwner->StepOne();
    m_list.SetFocus();
}

void CStepRunDialog::OnRunAll()
{
    m_pOwner->RunToEnd();
    SelectCurrent();
    Refresh();
    EnableRunning(FALSE);
}

void CStepRunDialog::OnRewind()
{
    m_pOwner->Restart();
    SelectCurrent();
    m_list.SetFocus();
    Refresh();
    EnableRunning(TRUE);
}

void CStepRunDialog::OnCancel()
{
    // EndDialog does not destroy a modeless dialog, so that one has to go through DestroyWindow.
    if (IsModal())
        EndDialog(IDOK);
    else
        DestroyWindow();
}

void CStepRunDialog::OnShowObjects() { m_bShowObjects = IsDlgButtonChecked(IDC_SHOW_OBJECTS) != 0; }

// A TRUE result makes the list drop the change, so a click or an arrow key leaves the selection
// where it is.
void CStepRunDialog::OnItemChanging(NMHDR*, LRESULT* pResult) { *pResult = m_bChangingByProgram ? FALSE : TRUE; }

// Takes the old selection off before setting the new one. With the owner's line past the last row,
// nothing is selected afterwards. The flag is cleared at the end, not restored, so a caller that
// had set it must set it again.
void CStepRunDialog::SelectCurrent()
{
    const int current = m_pOwner->GetCurrentLine();
    m_bChangingByProgram = TRUE;
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0 && selected != current)
        m_list.SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (current < m_list.GetItemCount()) {
        m_list.SetItemState(current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(current, FALSE);
    }
    m_bChangingByProgram = FALSE;
}

void CStepRunDialog::EnableRunning(BOOL bEnable)
{
    EnableStep(bEnable);
    if (CWnd* runAll = GetDlgItem(IDC_RUN_ALL))
        runAll->EnableWindow(bEnable);
}
