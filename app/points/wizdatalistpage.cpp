/*
 * Lists the wizard's objects by title and genre and lets the user delete, show, sort or regroup
 * them. Refresh makes one row on the heap for each object and puts the row's address in the line's
 * item data; deleting, showing and comparing get back to the object or its texts through that
 * address. A row therefore has to outlive its line, and since rows hold plain pointers to the
 * objects, replacing the objects has to be followed by Refresh. Sorting moves the lines alone, not
 * the objects, and marks the heading of the sorted column.
 */
#include "wizdatalistpage.h"

#include "genreobjectlist.h"
#include "mapviewrefresh.h"
#include "mpswizard.h"
#include "wizardhost.h"
#include "wizgenreassign.h"

#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/win/dlgtemplate.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QWidget>

#include <algorithm>

using platform::text::Cp932Literal;

namespace {

constexpr const char* kHeadings[] = {"タイトル", "ジャンル"};
constexpr int kExtraColumnWidth = 100;
// The grid cells the list grows in: its first column and its last row.
constexpr int kListColumn = 0;
constexpr int kListLastRow = 5;

QWidget* MakeList(CWnd*, QWidget* pParent)
{
    return CListCtrl::NewWidget(pParent,
                                WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
}

const CDlgItem kItems[] = {
    {CWizDataListPage::IDC_LIST, CDlgItem::Custom, "", 0, 0, 0, 6, 2, CDlgItem::Fill, {}, MakeList},
    {CWizDataListPage::IDC_ADD, CDlgItem::PushButton, "追加(&A)", WS_GROUP, 0, 2, 1, 1, CDlgItem::Top},
    {CWizDataListPage::IDC_DELETE, CDlgItem::PushButton, "削除(&D)", 0, 1, 2, 1, 1, CDlgItem::Top},
    {CWizDataListPage::IDC_GENRE, CDlgItem::PushButton, "ｼﾞｬﾝﾙ指定(&G)", 0, 2, 2, 1, 1, CDlgItem::Top},
    {CWizDataListPage::IDC_SHOW, CDlgItem::PushButton, "地図表示(&M)", 0, 3, 2, 1, 1, CDlgItem::Top},
    {CWizDataListPage::IDC_SHOW_ALL, CDlgItem::PushButton, "全体表示(&L)", 0, 4, 2, 1, 1, CDlgItem::Top},
    {CWizDataListPage::IDC_TEXT, CDlgItem::Static,
     "「追加」で次のデータを入力します。データがそろったら「次へ」を押してください。", 0, 6, 0, 1, 3},
    {CWizDataListPage::IDC_FRAME, CDlgItem::Picture, "", SS_ETCHEDFRAME, 7, 0, 1, 3},
    {CWizDataListPage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", WS_GROUP, 8, 1, 1, 1, CDlgItem::Right},
    {CWizDataListPage::IDC_CANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 8, 2},
};
const CDlgTemplate kTemplate{CWizDataListPage::IDD, WIZARD_CAPTION("データ一覧"), kItems, {420, 300}};

} // namespace

BOOL CWizDataListPage::s_bSortUp[2] = {FALSE, FALSE};

BEGIN_COMMAND_MAP(CWizDataListPage, CWizPage)
    ON_BN_CLICKED(CWizDataListPage::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CWizDataListPage::IDC_DELETE, OnDelete)
    ON_BN_CLICKED(CWizDataListPage::IDC_GENRE, OnGenre)
    ON_BN_CLICKED(CWizDataListPage::IDC_SHOW, OnShow)
    ON_BN_CLICKED(CWizDataListPage::IDC_SHOW_ALL, OnShowAll)
    ON_NOTIFY(LVN_ITEMCHANGED, CWizDataListPage::IDC_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, CWizDataListPage::IDC_LIST, OnListDblClk)
    ON_NOTIFY(LVN_COLUMNCLICK, CWizDataListPage::IDC_LIST, OnColumnClick)
END_COMMAND_MAP()

CWizDataListPage::CWizDataListPage(CMPSWizard* pWizard)
    : CWizPage(kTemplate, {0, IDC_NEXT, IDC_CANCEL}, pWizard)
{
}

CWizDataListPage::~CWizDataListPage() = default;

BOOL CWizDataListPage::OnInitDialog()
{
    m_list.SubclassDlgItem(IDC_LIST, this);
    for (int column = 0; column < 2; ++column) {
        const CString heading = Cp932Literal(kHeadings[column]).c_str();
        m_list.InsertColumn(column, heading, LVCFMT_LEFT, m_list.GetStringWidth(heading) + kExtraColumnWidth);
    }
    // The list takes what the window grows by; the buttons beside it and
    // the row of Next and Cancel keep their distances from the right and
    // bottom edges.
    if (auto* grid = qobject_cast<QGridLayout*>(GetWidget()->layout())) {
        grid->setColumnStretch(kListColumn, 1);
        grid->setRowStretch(kListLastRow, 1);
    }
    CRect first;
    GetWindowRect(&first);
    SetMinTrackSize(first.Size());
    SetSizeGrip(TRUE);
    CWizPage::OnInitDialog();
    UpdateButtons();
    return TRUE;
}

CString CWizDataListPage::TitleOf(const CGenreObject& object)
{
    if (!object.m_strName.IsEmpty())
        return object.m_strName;
    // The list writes serials below 10 with a leading "０".
    return GeneratedObjectLabel(object.m_nKind, object.m_nSerial, 2);
}

void CWizDataListPage::Refresh()
{
    // The lines go before the rows, because their item data points at the rows.
    m_list.DeleteAllItems();
    m_rows.clear();
    const CGenreObjectList* objects = m_pWizard->GetObjects();
    for (const auto& object : objects->GetObjects()) {
        auto row = std::make_unique<CRow>();
        row->title = TitleOf(*object);
        // Genre 0 means no genre, so its cell stays empty.
        if (object->m_llGenre != 0)
            row->genre = objects->GetGenreTable()->GetName(object->m_llGenre);
        // A plain pointer: the object list keeps the object, and the row is good only while the
        // object is there.
        row->pObject = object.get();
        const int line = m_list.InsertItem(m_list.GetItemCount(), row->title);
        m_list.SetItemText(line, 1, row->genre);
        // The vector holds the rows by unique_ptr, so this address stays valid when the vector
        // grows or other rows are erased.
        m_list.SetItemData(line, reinterpret_cast<DWORD_PTR>(row.get()));
        m_rows.push_back(std::move(row));
    }
    if (m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateButtons();
}

void CWizDataListPage::OnGenre()
{
    CWizGenreAssignPage dialog(m_pWizard->GetHost(), this);
    dialog.DoModal();
    // The objects may be new ones: the rows are made again.
    Refresh();
    // Refresh has put the lines back into the order of the object list, so a sort mark would no
    // longer be true.
    RestoreHeadings();
}

void CWizDataListPage::UpdateButtons()
{
    // GetNextItem gives -1 when no line is selected. Delete and Show need a selected line, while
    // Next needs just one object in the list.
    const BOOL selected = m_list.GetNextItem(-1, LVNI_SELECTED) >= 0;
    EnableItem(IDC_DELETE, selected);
    EnableItem(IDC_SHOW, selected);
    EnableItem(IDC_NEXT, m_list.GetItemCount() > 0);
}

void CWizDataListPage::SetHeading(int nColumn, const char* utf8Text)
{
    CString text = Cp932Literal(utf8Text).c_str();
    LVCOLUMN column{};
    column.mask = LVCF_TEXT;
    // LVCOLUMN wants a writable pointer, hence GetBuffer; the text has to stay alive and
    // unreleased until SetColumn has returned.
    column.pszText = text.GetBuffer();
    m_list.SetColumn(nColumn, &column);
    text.ReleaseBuffer();
}

void CWizDataListPage::RestoreHeadings()
{
    SetHeading(0, kHeadings[0]);
    SetHeading(1, kHeadings[1]);
}

void CWizDataListPage::OnAdd()
{
    m_pWizard->CancelObject();
    RestoreHeadings();
}

void CWizDataListPage::OnDelete()
{
    const int line = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (line < 0)
        return;
    auto* row = reinterpret_cast<CRow*>(m_list.GetItemData(line));
    // The object is named to the list by kind and serial, which are read through the row while the
    // object is still there. The row's pointer is not followed after this call.
    m_pWizard->GetObjects()->Remove(row->pObject->m_nKind, row->pObject->m_nSerial);
    RepaintMapView();
    m_list.DeleteItem(line);
    // The row is freed after its line is gone, so that no line is left with the address of a freed
    // row. The lambda compares addresses only.
    std::erase_if(m_rows, [row](const auto& kept) { return kept.get() == row; });
    // The selection went with the deleted line, so the first line takes it and the user can go on
    // deleting.
    if (m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateButtons();
}

void CWizDataListPage::OnShow()
{
    // The list allows a single selection, so this runs once at most, and not at all when a double
    // click hits no line.
    for (int line = m_list.GetNextItem(-1, LVNI_SELECTED); line >= 0; line = m_list.GetNextItem(line, LVNI_SELECTED)) {
        const CGenreObject* object = reinterpret_cast<CRow*>(m_list.GetItemData(line))->pObject;
        m_pWizard->GetHost()->ShowExtent(object->m_corner1, object->m_corner2);
    }
}

void CWizDataListPage::OnShowAll()
{
    // An empty list has no extent of its own: the map stays where it is
    // rather than going to a place no object holds.
    const CGenreObjectList* objects = m_pWizard->GetObjects();
    if (!objects->GetObjects().empty())
        m_pWizard->GetHost()->ShowExtent(objects->GetSouthWest(), objects->GetNorthEast());
}

void CWizDataListPage::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    UpdateButtons();
    *pResult = 0;
}

void CWizDataListPage::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    OnShow();
    *pResult = 0;
}

// The sort parameter packs the column and the direction as column * 2 + up. For the genre column
// sorted upwards it is 3: 3 / 2 gives column 1, and 3 % 2 gives 1, so the order is kept; 2 would
// be the same column with the order negated. Letter case makes no difference, and equal texts give
// 0 either way.
int CWizDataListPage::CALLBACK_Compare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    const auto* first = reinterpret_cast<const CRow*>(lParam1);
    const auto* second = reinterpret_cast<const CRow*>(lParam2);
    const int column = static_cast<int>(lParamSort / 2);
    const int order = column == 0 ? platform::text::MbsCompareNoCase(first->title.view(), second->title.view())
                                  : platform::text::MbsCompareNoCase(first->genre.view(), second->genre.view());
    return lParamSort % 2 ? order : -order;
}

void CWizDataListPage::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    if (column != 0 && column != 1)
        return;
    // The direction is turned before the sort, so the first click on a column, whose flag starts
    // as FALSE, sorts upwards. Each column keeps its own flag, and being static the flags outlast
    // the page.
    s_bSortUp[column] = !s_bSortUp[column];
    m_list.SortItems(CALLBACK_Compare, static_cast<DWORD_PTR>(column * 2 + (s_bSortUp[column] ? 1 : 0)));
    // Both headings lose their marks first, so that the column sorted before does not keep one;
    // then the clicked column gets its own, ▼ for upwards and ▲ for downwards.
    RestoreHeadings();
    const std::string heading = std::string(kHeadings[column]) + (s_bSortUp[column] ? " ▼" : " ▲");
    SetHeading(column, heading.c_str());
}

void CWizDataListPage::OnNext()
{
    CWizPage::OnNext();
    RestoreHeadings();
}
