/*
 * Edits the genres of a table and the objects that use them, both handed in by the caller, who
 * must keep them alive while the dialog is open. Each list line carries a pointer to its style in
 * the table, so renaming and restyling write straight into the table, and deleting takes the line
 * away before the style. Nothing is undone here on cancel: the caller passes copies and drops
 * them. While a name is being edited, the buttons that act on the selected genre are off.
 */
#include "wizgenreedit.h"

#include "foundation/freenumber.h"
#include "genreobjectlist.h"
#include "mapviewrefresh.h"
#include "wizstylepage.h"

#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"

#include <algorithm>
#include <cstdint>

using platform::text::Cp932Literal;

namespace {

constexpr int kLastNameNumber = 1000;

QWidget* MakeList(CWnd*, QWidget* pParent)
{
    return CListCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT |
                                             LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SORTASCENDING |
                                             LVS_SHOWSELALWAYS | LVS_EDITLABELS);
}

using Page = CWizGenreEditPage;

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "ジャンル一覧", 0, 0, 0},
    {Page::IDC_GENRES, CDlgItem::Custom, "", 0, 1, 0, 6, 1, CDlgItem::Fill, {}, MakeList},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 1, 1},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 1},
    {Page::IDC_STYLE, CDlgItem::PushButton, "図式設定(&P)...", WS_GROUP, 3, 1},
    {Page::IDC_ADD, CDlgItem::PushButton, "追加(&A)", 0, 4, 1},
    {Page::IDC_DELETE, CDlgItem::PushButton, "削除(&D)", 0, 5, 1},
    {Page::IDC_RENAME, CDlgItem::PushButton, "名称変更(&C)", 0, 6, 1},
};
const CDlgTemplate kTemplate{Page::IDD, "ﾏｯﾌﾟｻｰﾊﾞｳｨｻﾞｰﾄﾞ  - ジャンル編集", kItems, {300, 240}};

} // namespace

// The first name is tried without a number, the later ones with at least two digits: when the
// plain name and the one with (02) are taken, the result ends in (03). Letter case is ignored in
// the comparison. If all names up to the last number are taken, the result is empty.
CString NewGenreName(const std::vector<CString>& names)
{
    const std::string base = Cp932Literal("新しいジャンル");
    for (int n = 1; n <= kLastNameNumber; ++n) {
        CString name = base.c_str();
        if (n > 1) {
            CString number;
            number.Format("(%02d)", n);
            name += number;
        }
        const bool taken = std::any_of(names.begin(), names.end(), [&](const CString& other) {
            return platform::text::MbsCompareNoCase(other.view(), name.view()) == 0;
        });
        if (!taken)
            return name;
    }
    return CString();
}

LONGLONG NewGenreCode(const CGenreTable& table)
{
    LONGLONG greatest = 0;
    // Only the low four bytes count, read as a signed number. Code 0x100000005 counts as 5, and
    // 0xFFFFFFFF as -1, which never exceeds the starting 0. With 5 as the greatest, the first code
    // tried is 6.
    for (const auto& entry : table.GetStyles())
        greatest = std::max<LONGLONG>(greatest, static_cast<int32_t>(static_cast<uint32_t>(entry.first)));
    // Above a code whose low four bytes are the largest there are, the
    // code one higher is held already after one genre was added: the next
    // takes the lowest code no genre holds, so as not to put its style in
    // the place of that genre's.
    LONGLONG next = greatest + 1;
    return TakeFreeNumber<LONGLONG>(
               next, 1, [&table](LONGLONG code) { return table.Contains(code); },
               [&table] {
                   std::vector<LONGLONG> codes;
                   for (const auto& entry : table.GetStyles())
                       codes.push_back(entry.first);
                   return codes;
               })
        .value_or(0);
}

BEGIN_COMMAND_MAP(CWizGenreEditPage, CDialog)
    ON_BN_CLICKED(IDC_STYLE, OnStyle)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_RENAME, OnRename)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_GENRES, OnItemChanged)
    ON_NOTIFY(LVN_BEGINLABELEDIT, IDC_GENRES, OnBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, IDC_GENRES, OnEndLabelEdit)
END_COMMAND_MAP()

CWizGenreEditPage::CWizGenreEditPage(CIconCache* pIcons, CWnd* pParent)
    : CDialog(kTemplate, pParent), m_pIcons(pIcons)
{
}

// Has to be called before DoModal, as OnInitDialog reads the table. Neither pointer is owned here.
void CWizGenreEditPage::SetTables(CGenreTable* pTable, CGenreObjectList* pObjects)
{
    m_pTable = pTable;
    m_pObjects = pObjects;
}

BOOL CWizGenreEditPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_GENRES, this);
    const CString heading = Cp932Literal("タイトル").c_str();
    m_list.InsertColumn(0, heading, LVCFMT_LEFT, m_list.GetStringWidth(heading) + 100);
    int focus = 0;
    for (const auto& [code, style] : m_pTable->GetStyles()) {
        // Code 0 is the style of objects without a genre and is not offered for editing.
        if (code < 1)
            continue;
        m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), style->m_strName, 0, 0, 0,
                          reinterpret_cast<LPARAM>(style.get()));
    }
    // The list sorts lines by name as they are inserted, so the line of the genre to select is
    // looked for after the last insertion. When no line has the code, the first one is selected.
    for (int line = 0; line < m_list.GetItemCount(); ++line)
        if (StyleOf(line)->m_llCode == m_llSelectedCode)
            focus = line;
    if (m_list.GetItemCount() > 0) {
        m_list.SetItemState(focus, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        m_list.EnsureVisible(focus, FALSE);
    }
    EnableButtons(TRUE);
    return TRUE;
}

CGenreStyle* CWizGenreEditPage::StyleOf(int nLine) const
{
    // Valid while the table holds the style; the list itself owns nothing.
    return reinterpret_cast<CGenreStyle*>(m_list.GetItemData(nLine));
}

int CWizGenreEditPage::SelectedLine() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

void CWizGenreEditPage::EnableButtons(BOOL bEnable)
{
    for (const int nID : {IDC_STYLE, IDC_DELETE, IDC_RENAME})
        GetDlgItem(nID)->EnableWindow(bEnable);
}

void CWizGenreEditPage::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Moving the selection reports the line losing it and then the line gaining it, so the buttons
    // end up enabled. When a selection is only taken away, they stay disabled.
    if (change->uChanged & LVIF_STATE)
        EnableButtons((change->uNewState & LVIS_SELECTED) != 0);
}

void CWizGenreEditPage::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Keeps the genre from being deleted or restyled while its name is open for editing.
    EnableButtons(FALSE);
}

void CWizGenreEditPage::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = FALSE;
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    // An edit the user cancelled keeps the name it had.
    if (info->item.pszText && info->item.pszText[0] == '\0') {
        AfxMessageBox(Cp932Literal("タイトルを指定してください。").c_str(), MB_OK);
        m_list.EditLabel(info->item.iItem);
        return;
    }
    if (info->item.pszText) {
        // The name goes into the style through the line's data, and TRUE tells the list to show
        // the new text too.
        reinterpret_cast<CGenreStyle*>(info->item.lParam)->m_strName = info->item.pszText;
        *pResult = TRUE;
    }
    EnableButtons(TRUE);
}

void CWizGenreEditPage::OnRename()
{
    const int line = SelectedLine();
    if (line >= 0)
        m_list.EditLabel(line);
}

void CWizGenreEditPage::OnAdd()
{
    std::vector<CString> names;
    for (int line = 0; line < m_list.GetItemCount(); ++line)
        names.push_back(m_list.GetItemText(line, 0));
    // A new genre starts with the looks of the style for objects without a genre, and only its
    // name differs.
    auto* style = new CGenreStyle(m_pTable->Lookup(0));
    style->m_strName = NewGenreName(names);
    m_pTable->SetAt(style, NewGenreCode(*m_pTable));
    // In a sorted list the new line need not land at the end, so the returned index is used from
    // here on.
    const int line = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), style->m_strName, 0, 0, 0,
                                       reinterpret_cast<LPARAM>(style));
    // The new genre is the one the buttons then work on.
    m_list.SetItemState(line, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetFocus();
    m_list.EditLabel(line);
}

void CWizGenreEditPage::OnDelete()
{
    const int line = SelectedLine();
    if (line < 0)
        return;
    // Read now, because the style it is read from goes with the table entry below.
    const LONGLONG code = StyleOf(line)->m_llCode;
    // Objects of the deleted genre fall back to no genre, so that none is left with a code the
    // table does not hold.
    for (const auto& object : m_pObjects->GetObjects())
        if (object->m_llGenre == code)
            object->m_llGenre = 0;
    // The line goes first, as its data points at the style that is removed next.
    m_list.DeleteItem(line);
    m_pTable->Remove(code);
}

void CWizGenreEditPage::OnStyle()
{
    const int line = SelectedLine();
    if (line < 0)
        return;
    CGenreStyle* style = StyleOf(line);
    CWizStylePage dialog(m_pIcons, this);
    dialog.m_pStyle = style;
    dialog.SetName(style->m_strName);
    // The style is written only after OK, so cancelling the style dialog leaves it as it was.
    if (dialog.DoModal() != IDOK)
        return;
    style->m_nLineWidth = dialog.m_nLineWidth;
    style->m_nLineStyle = dialog.m_nLineType;
    style->m_crLine = dialog.m_crLine;
    style->m_nAreaStyle = dialog.m_nAreaStyle;
    style->m_crArea = dialog.m_crArea;
    style->m_crBorder = dialog.m_crBorder;
    style->m_nBorderWidth = dialog.m_nBorderWidth;
    style->m_nBorderStyle = dialog.m_nBorderType;
    style->m_crText = dialog.m_crText;
    style->m_nMarkNumber = dialog.m_nIconNumber;
    // The mark's name is made from the icon number: icon 12 gives "mark#12". Number and name have
    // to change together.
    style->m_strMarkName.Format("%s%d", "mark#", dialog.m_nIconNumber);
    style->m_nIconSize = dialog.m_nIconSize;
}

void CWizGenreEditPage::OnOK()
{
    RepaintMapView();
    CDialog::OnOK();
}
