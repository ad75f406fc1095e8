/*
 * Answers the list box calls from a QListWidget, whose items hold the lines, selection and checks;
 * the classes here add no fields. A call fetches the widget through List and checks it and the
 * index before acting. Adding runs from AddString through InsertString to the virtual PrepareLine,
 * where a check list box sets up the new line. Insertions, deletions, selection and check changes
 * block the widget's signals, so they are not taken for the user's.
 */
#include "listbox.h"

#include "controllines.h"
#include "controlnotify.h"
#include "controltext.h"
#include "wndwidget.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QListWidget>

IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

namespace {

QListWidget* MakeList(CWnd* pWnd, DWORD dwStyle, QWidget* pParent)
{
    auto* list = new CWndWidget<QListWidget>(pWnd, false, pParent);
    SetDeclaredStyle(list, dwStyle);
    // LBS_EXTENDEDSEL is tested first and so wins when both bits are set.
    list->setSelectionMode(dwStyle & LBS_EXTENDEDSEL   ? QAbstractItemView::ExtendedSelection
                           : dwStyle & LBS_MULTIPLESEL ? QAbstractItemView::MultiSelection
                                                       : QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // The connection needs the widget, so it waits until CWnd::Create has succeeded; without a
    // parent there is nobody to notify.
    if (pParentWnd)
        ConnectControlNotification(GetWidget(), pParentWnd->GetSafeHwnd());
    return TRUE;
}

QWidget* CListBox::NewWidget(QWidget* pParent, DWORD dwStyle) { return MakeList(nullptr, dwStyle, pParent); }

QWidget* CListBox::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) { return MakeList(this, cs.style, pParent); }

// Gives null both when there is no widget and when it is of another class, which is why callers
// test the result.
QListWidget* CListBox::List() const { return qobject_cast<QListWidget*>(GetWidget()); }

bool CListBox::SelectsMany() const
{
    // False also when there is no widget, so callers that need a single-selection box must test
    // List as well.
    const QListWidget* list = List();
    return list && list->selectionMode() != QAbstractItemView::SingleSelection;
}

void CListBox::PrepareLine(int) {}

int CListBox::GetCount() const
{
    const QListWidget* list = List();
    return list ? list->count() : LB_ERR;
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    const QListWidget* list = List();
    if (!list)
        return LB_ERR;
    // The sorted place is worked out only here; a direct InsertString puts the line where it is
    // told, even in an LBS_SORT box.
    return InsertString(GetStyle() & LBS_SORT ? SortedLine(list->model(), lpszItem) : list->count(), lpszItem);
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    QListWidget* list = List();
    // An index equal to the count appends: with three lines, 3 and -1 both add at the end and 4
    // fails.
    if (!list || nIndex < -1 || nIndex > list->count())
        return LB_ERR;
    // Held until after PrepareLine, so the first check state of a new line is silent too. Only the
    // widget's own signals stop; its model still tells the view to redraw.
    const QSignalBlocker quiet(list);
    const int line = InsertLine(list->model(), nIndex == -1 ? list->count() : nIndex, lpszItem);
    if (line >= 0)
        PrepareLine(line);
    return line;
}

int CListBox::DeleteString(UINT nIndex)
{
    QListWidget* list = List();
    // The index is unsigned, so a -1 passed in becomes a huge number and fails this test.
    if (!list || nIndex >= static_cast<UINT>(list->count()))
        return LB_ERR;
    const QSignalBlocker quiet(list);
    // takeItem hands the item over to the caller, so without the delete it would leak.
    delete list->takeItem(static_cast<int>(nIndex));
    return list->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* list = List()) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
}

int CListBox::GetText(int nIndex, CString& rString) const
{
    const QListWidget* list = List();
    if (!list || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    rString = LineText(list->model(), nIndex);
    // An empty line gives 0, which is a success; only LB_ERR means failure.
    return rString.GetLength();
}

int CListBox::GetTextLen(int nIndex) const
{
    CString text;
    return GetText(nIndex, text);
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    const QListWidget* list = List();
    // The error comes back with all bits set, so a line storing that same value cannot be told
    // from a failure.
    if (!list || nIndex < 0 || nIndex >= list->count())
        return static_cast<DWORD_PTR>(LB_ERR);
    return LineData(list->model(), nIndex);
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QListWidget* list = List();
    if (!list || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    SetLineData(list->model(), nIndex, dwItemData);
    return LB_OKAY;
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    const QListWidget* list = List();
    return list ? FindLineExact(list->model(), nIndexStart, lpszFind) : LB_ERR;
}

int CListBox::GetCurSel() const
{
    const QListWidget* list = List();
    if (!list || SelectsMany())
        return LB_ERR;
    // Asks for the selection and not Qt's current row, which can remain on a line after
    // SetCurSel(-1) has cleared the selection.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? LB_ERR : list->row(selected.front());
}

int CListBox::GetTopIndex() const
{
    const QListWidget* list = List();
    if (!list || list->count() == 0)
        return 0;
    // The item at the viewport's top left corner is the first one shown. If none lies there, row
    // gives -1 and the answer becomes 0.
    const int row = list->row(list->itemAt(0, 0));
    return row < 0 ? 0 : row;
}

int CListBox::SetTopIndex(int nIndex)
{
    QListWidget* list = List();
    if (!list || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    list->scrollToItem(list->item(nIndex), QAbstractItemView::PositionAtTop);
    return LB_OKAY;
}

int CListBox::SetCurSel(int nSelect)
{
    QListWidget* list = List();
    if (!list || SelectsMany() || nSelect < -1 || nSelect >= list->count())
        return LB_ERR;
    const QSignalBlocker quiet(list);
    if (nSelect == -1) {
        list->clearSelection();
        return LB_ERR;
    }
    list->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(nSelect));
    return nSelect;
}

int CListBox::GetSel(int nIndex) const
{
    const QListWidget* list = List();
    if (!list || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    return list->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    QListWidget* list = List();
    if (!list || !SelectsMany() || nIndex < -1 || nIndex >= list->count())
        return LB_ERR;
    const QSignalBlocker quiet(list);
    // With -1 the loop covers every line; with 2 it runs from 2 to below 3, so just that line.
    for (int i = nIndex == -1 ? 0 : nIndex; i < (nIndex == -1 ? list->count() : nIndex + 1); ++i)
        list->item(i)->setSelected(bSelect != FALSE);
    return LB_OKAY;
}

int CListBox::GetSelCount() const
{
    const QListWidget* list = List();
    // A box that selects many gives 0 when nothing is selected; LB_ERR means no widget or a
    // single-selection box.
    return list && SelectsMany() ? static_cast<int>(list->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const
{
    const QListWidget* list = List();
    if (!list || !SelectsMany() || !rgIndex)
        return LB_ERR;
    int count = 0;
    for (int i = 0; i < list->count() && count < nMaxItems; ++i)
        if (list->item(i)->isSelected())
            rgIndex[count++] = i;
    return count;
}

void CCheckListBox::PrepareLine(int nIndex)
{
    // Needs no null test: InsertString calls this only after the line went in, with the signals
    // still blocked.
    QListWidgetItem* item = List()->item(nIndex);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so the flag alone would show
    // none.
    item->setCheckState(Qt::Unchecked);
}

int CCheckListBox::GetCheck(int nIndex) const
{
    const QListWidget* list = List();
    const QListWidgetItem* item = list ? list->item(nIndex) : nullptr;
    return item && (item->flags() & Qt::ItemIsUserCheckable) ? CheckFromQt(item->checkState()) : BST_UNCHECKED;
}

void CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    QListWidget* list = List();
    QListWidgetItem* item = list ? list->item(nIndex) : nullptr;
    if (!item)
        return;
    const QSignalBlocker quiet(list);
    // Sets the flag again, so that a line which did not come through InsertString can be checked
    // too.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(static_cast<Qt::CheckState>(QtCheckFrom(nCheck)));
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled)
{
    QListWidget* list = List();
    QListWidgetItem* item = list ? list->item(nIndex) : nullptr;
    if (!item)
        return;
    const QSignalBlocker quiet(list);
    // Changes the enabled bit alone; the checkable flag and the check state survive, so enabling
    // the line again shows the same tick.
    item->setFlags(bEnabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
}

BOOL CCheckListBox::IsEnabled(int nIndex) const
{
    const QListWidget* list = List();
    const QListWidgetItem* item = list ? list->item(nIndex) : nullptr;
    return item && (item->flags() & Qt::ItemIsEnabled) ? TRUE : FALSE;
}
