/*
 * Lets the user tick the blocks of a cut-out and, in a second dialog, the pages of one block, with
 * the ticks written straight into the caller's data. In the block dialog, Recompute turns ticks
 * into block states and adds up the chosen pages' sizes. OnPages opens the page dialog on a
 * reference to one block's pages and recomputes when it closes. Line i of a list stands for entry
 * i of its vector, so the lines must keep the order in which they were added.
 */
#include "cutoutdetaildlg.h"

#include "foundation/kivlayerblock.h"
#include "foundation/kivpage.h"
#include "platform/text/cp932.h"
#include "platform/win/controltext.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"

#include <algorithm>
#include <cstdlib>

namespace {

using platform::text::Cp932Literal;

const CDlgItem kPageItems[] = {
    {IDC_STATIC, CDlgItem::Static, "現在の階層：", 0, 0, 0},
    {CCutOutPageDlg::IDC_LABEL, CDlgItem::Edit, "", ES_READONLY, 0, 1, 1, 2},
    {CCutOutPageDlg::IDC_PAGES, CDlgItem::ListBox, "", 0, 1, 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "切り出し図面の容量 :", 0, 2, 0},
    {CCutOutPageDlg::IDC_SIZE, CDlgItem::Static, "0", SS_RIGHT, 2, 1},
    {IDC_STATIC, CDlgItem::Static, "Kb", 0, 2, 2},
    {IDC_STATIC, CDlgItem::Static, "指定したﾃﾞｨｽｸﾄﾞﾗｲﾌﾞの空き容量 :", 0, 3, 0},
    {CCutOutPageDlg::IDC_FREE, CDlgItem::Static, "0", SS_RIGHT, 3, 1},
    {IDC_STATIC, CDlgItem::Static, "Kb", 0, 3, 2},
    {CCutOutPageDlg::IDC_NOTE, CDlgItem::Static, "", 0, 4, 0, 1, 3},
    {IDOK, CDlgItem::DefPushButton, "閉じる(&C)", WS_GROUP, 5, 2},
};
const CDlgTemplate kPageTemplate{CCutOutPageDlg::IDD, "ﾍﾟｰｼﾞ設定", kPageItems, {300, 0}};

const CDlgItem kDetailItems[] = {
    {CCutOutDetailDlg::IDC_BLOCKS, CDlgItem::ListBox, "", 0, 0, 0, 1, 3},
    {CCutOutDetailDlg::IDC_PAGES, CDlgItem::PushButton, "ﾍﾟｰｼﾞ設定(&P)...", 0, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "切り出し図面の容量 :", 0, 2, 0},
    {CCutOutDetailDlg::IDC_SIZE, CDlgItem::Static, "0", SS_RIGHT, 2, 1},
    {IDC_STATIC, CDlgItem::Static, "Kb", 0, 2, 2},
    {IDC_STATIC, CDlgItem::Static, "保存する場所 :", 0, 3, 0},
    {CCutOutDetailDlg::IDC_SAVEDIR, CDlgItem::Edit, "", ES_READONLY, 3, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "指定したﾃﾞｨｽｸﾄﾞﾗｲﾌﾞの空き容量 :", 0, 4, 0},
    {CCutOutDetailDlg::IDC_FREE, CDlgItem::Static, "0", SS_RIGHT, 4, 1},
    {IDC_STATIC, CDlgItem::Static, "Kb", 0, 4, 2},
    {IDOK, CDlgItem::DefPushButton, "閉じる(&C)", WS_GROUP, 5, 2},
};
const CDlgTemplate kDetailTemplate{CCutOutDetailDlg::IDD, "詳細設定", kDetailItems, {300, 0}};

// The shift divides by 1024 and rounds down: 2047 bytes show as 1, and 1023 as 0.
CString Kilobytes(ULONGLONG bytes) { return FormatGrouped(bytes >> 10); }

} // namespace

// ---------------------------------------------------------------------------
// Pages

BEGIN_COMMAND_MAP(CCutOutPageDlg, CDialog)
    ON_LBN_DBLCLK(IDC_PAGES, OnListDblClk)
    ON_LBN_SELCHANGE(IDC_PAGES, OnTicksChanged)
    ON_CLBN_CHKCHANGE(IDC_PAGES, OnTicksChanged)
END_COMMAND_MAP()

CCutOutPageDlg::CCutOutPageDlg(std::vector<CutPageEntry>& pages, const CKivLayerBlock& block, CWnd* pParent)
    : CDialog(kPageTemplate, pParent), m_pages(pages), m_block(block)
{
}

CString CCutOutPageDlg::PageText(const CKivPage& page, BOOL bPageNumbers)
{
    CString label = page.m_strTitle;
    // atol reads the leading digits: "12l" gives 12, and a name that starts with a letter gives 0,
    // which counts as no number.
    const long number = std::atol(page.m_strName);
    const CString side = page.m_strName.Find('l') >= 0   ? CString(Cp932Literal("左").c_str())
                         : page.m_strName.Find('r') >= 0 ? CString(Cp932Literal("右").c_str())
                                                         : CString();
    // Cuts the title at a side mark and drops whatever follows it, so "P（Ｌ）" becomes "P" before
    // the bracket with number and side is added.
    for (const char* mark : {"（Ｌ）", "（Ｒ）"}) {
        const int at = label.Find(Cp932Literal(mark).c_str());
        if (at >= 0) {
            label = label.Left(at);
            break;
        }
    }
    CString numberText;
    if (number > 0)
        numberText.Format("%ld", number);
    // A page with neither a number nor a side keeps its bare title.
    if (!numberText.IsEmpty() || !side.IsEmpty())
        label += Cp932Literal("（").c_str() + (bPageNumbers ? numberText : CString()) + side +
                 Cp932Literal("）").c_str();
    return label;
}

void CCutOutPageDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGES, m_list);
}

BOOL CCutOutPageDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which ties m_list to its control, so it must come before
    // the list is filled. The label, free space and paper book flag are read here, so the caller
    // has to set them before DoModal.
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_LABEL, m_strLabel);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const int line = m_list.AddString(PageText(*m_pages[i].pPage, m_block.m_nParam9 != 0));
        m_list.SetCheck(line, m_pages[i].bChosen ? BST_CHECKED : BST_UNCHECKED);
    }
    Recompute();
    SetDlgItemText(IDC_FREE, Kilobytes(m_nFreeSpace));
    SetDlgItemText(IDC_NOTE, m_bPaperBook ? Cp932Literal("地図帳ﾏﾙﾃﾗKVのﾍﾟｰｼﾞに対応しています。").c_str() : "");
    return TRUE;
}

void CCutOutPageDlg::OnListDblClk()
{
    const int line = m_list.GetCurSel();
    if (line >= 0)
        m_list.SetCheck(line, m_list.GetCheck(line) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    // The tick was changed by code, so the handler is called directly to carry it over to the
    // page.
    OnTicksChanged();
}

void CCutOutPageDlg::OnTicksChanged()
{
    // Copies all ticks, whichever line changed. The entries belong to the caller and nothing here
    // restores them, so the choices stay however the dialog is closed.
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i].bChosen = m_list.GetCheck(static_cast<int>(i)) == BST_CHECKED;
    Recompute();
}

void CCutOutPageDlg::Recompute()
{
    // Sums bytes and rounds once for display: two pages of 600 bytes show as 1, though each alone
    // would show as 0.
    ULONGLONG size = 0;
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_list.GetCheck(static_cast<int>(i)) == BST_CHECKED)
            size += m_pages[i].nSize;
    SetDlgItemText(IDC_SIZE, Kilobytes(size));
}

// ---------------------------------------------------------------------------
// Blocks

BEGIN_COMMAND_MAP(CCutOutDetailDlg, CDialog)
    ON_BN_CLICKED(IDC_PAGES, OnPages)
    ON_LBN_DBLCLK(IDC_BLOCKS, OnListDblClk)
    ON_LBN_SELCHANGE(IDC_BLOCKS, OnListSelChange)
    ON_CLBN_CHKCHANGE(IDC_BLOCKS, Recompute)
END_COMMAND_MAP()

CCutOutDetailDlg::CCutOutDetailDlg(CCutOutState& state, CWnd* pParent)
    : CDialog(kDetailTemplate, pParent), m_state(state)
{
}

void CCutOutDetailDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BLOCKS, m_list);
}

BOOL CCutOutDetailDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_state.m_nSize = 0;
    SetDlgItemText(IDC_SAVEDIR, m_state.m_strSaveDir);
    SetDlgItemText(IDC_FREE, Kilobytes(m_state.m_nFreeSpace));
    // The list's lines are the candidates, in their order.
    for (const CutBlockEntry& entry : m_state.m_blocks) {
        const int line = m_list.AddString(entry.pBlock->m_strName);
        // State 0 is a line that cannot be ticked, 1 one that can, and 2 a ticked one.
        m_list.Enable(line, entry.nState != 0);
        m_list.SetCheck(line, entry.nState == 2 ? BST_CHECKED : BST_UNCHECKED);
    }
    Recompute();
    // Stays off until OnListSelChange enables it, since OnPages needs a selected line.
    GetDlgItem(IDC_PAGES)->EnableWindow(FALSE);
    return TRUE;
}

void CCutOutDetailDlg::Recompute()
{
    ULONGLONG size = 0;
    for (size_t i = 0; i < m_state.m_blocks.size(); ++i) {
        const int line = static_cast<int>(i);
        // Skipping disabled lines keeps their state at 0; the others are set to 1 or 2 here.
        if (!m_list.IsEnabled(line))
            continue;
        const BOOL ticked = m_list.GetCheck(line) == BST_CHECKED;
        m_state.m_blocks[i].nState = ticked ? 2 : 1;
        // m_pages runs parallel to m_blocks, and a block may have no page list; ticked, it then
        // adds nothing to the size. An unticked block keeps its page choices for a later tick.
        if (!ticked || !m_state.m_pages[i])
            continue;
        std::vector<CutPageEntry>& pages = *m_state.m_pages[i];
        // Settled before the loop, because the loop sets bChosen itself. Of three pages with none
        // chosen, all three become chosen and count; with one chosen, that one alone counts.
        const bool anyChosen = std::any_of(pages.begin(), pages.end(), [](const CutPageEntry& e) { return e.bChosen; });
        for (CutPageEntry& page : pages) {
            if (!anyChosen)
                page.bChosen = 1;
            if (page.bChosen)
                size += page.nSize;
        }
    }
    m_state.m_nSize = size;
    SetDlgItemText(IDC_SIZE, Kilobytes(size));
}

void CCutOutDetailDlg::OnListDblClk()
{
    const int line = m_list.GetCurSel();
    // A double click must not tick a disabled line.
    if (line >= 0 && m_list.IsEnabled(line))
        m_list.SetCheck(line, m_list.GetCheck(line) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    Recompute();
}

void CCutOutDetailDlg::OnListSelChange()
{
    GetDlgItem(IDC_PAGES)->EnableWindow(TRUE);
    Recompute();
}

void CCutOutDetailDlg::OnPages()
{
    const int line = m_list.GetCurSel();
    // Without a selected line or a page list there is nothing to choose from.
    if (line < 0 || !m_state.m_pages[static_cast<size_t>(line)])
        return;
    std::vector<CutPageEntry>& pages = *m_state.m_pages[static_cast<size_t>(line)];
    CCutOutPageDlg dialog(pages, *m_state.m_blocks[static_cast<size_t>(line)].pBlock, this);
    m_list.GetText(line, dialog.m_strLabel);
    dialog.m_nFreeSpace = m_state.m_nFreeSpace;
    dialog.m_bPaperBook = m_bPaperBook;
    dialog.DoModal();
    // Has to come before Recompute: with the block still ticked and no page chosen, Recompute
    // would choose all its pages again. The reverse is not done, so choosing pages of an unticked
    // block does not tick it.
    if (std::none_of(pages.begin(), pages.end(), [](const CutPageEntry& e) { return e.bChosen; }))
        m_list.SetCheck(line, BST_UNCHECKED);
    Recompute();
}

void CCutOutDetailDlg::OnOK()
{
    // A band that reaches into no block leaves nothing to tick: asking for
    // a tick there would keep the user in the dialog for good.
    bool tickable = false;
    for (size_t i = 0; i < m_state.m_blocks.size(); ++i) {
        const int line = static_cast<int>(i);
        if (m_list.GetCheck(line) == BST_CHECKED) {
            // Both ways out end with IDCANCEL, so the result of DoModal does not tell them apart;
            // the outcome is in m_state.
            EndDialog(IDCANCEL);
            return;
        }
        tickable = tickable || m_list.IsEnabled(line);
    }
    if (!tickable) {
        EndDialog(IDCANCEL);
        return;
    }
    // Reached only if some block could be ticked and none is; the dialog then stays open.
    AfxMessageBox(Cp932Literal("切り出す地図を選択してください").c_str());
}

// Cancelling passes the same test and undoes nothing, as the ticks are already in the state.
void CCutOutDetailDlg::OnCancel() { OnOK(); }
