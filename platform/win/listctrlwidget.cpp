/*
 * Implements a Win32-style list control on a Qt tree widget, where each row is a top-level item
 * whose data roles hold the state bits, the caller's lParam and the image index. Those stored bits
 * are the record. SetItemState and the user's input both end in ChangeStates, which asks the
 * parent about each change, stores it and has ShowStates copy the record into Qt's selection.
 * While the code changes rows or selection itself it raises m_nSync, so that Qt's signals are not
 * taken for user input. Icon views are a QListView laid over the tree, sharing its model and
 * selection model.
 */
#include "listctrlwidget.h"

#include "controlnotify.h"

#include "platform/gdi/imagelist.h"
#include "platform/text/mbchar.h"

#include <QtCore/QItemSelection>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListView>

#include <algorithm>
#include <string>

namespace {

// The state bits that Qt's selection model can show, as selection and current index. Other bits
// live only in kStateRole and pass through a user's change untouched.
constexpr UINT kShownStates = LVIS_SELECTED | LVIS_FOCUSED;
// What a cell keeps, which moves with it when columns come and go.
constexpr int kCellRoles[] = {Qt::DisplayRole, kLabelRole};

Qt::Alignment AlignmentOf(int nCol, int fmt)
{
    // The first column is always aligned left, as on the old platform.
    if (nCol == 0)
        return Qt::AlignLeft | Qt::AlignVCenter;
    // The alignment sits in the two low bits, so other format flags must be masked off first:
    // LVCFMT_RIGHT | LVCFMT_IMAGE is 0x0801, and & 3 leaves 1, which is right.
    switch (fmt & 3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A stable merge sort that stays within its ranges whatever the caller's
// comparison answers.
template <class T, class Less>
void MergeSort(std::vector<T>& values, Less less)
{
    if (values.size() < 2)
        return;
    // Five values split into two and three. The halves are copies because the merge writes its
    // result over values while it still reads from them.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::vector<T> left(values.begin(), middle);
    std::vector<T> right(middle, values.end());
    MergeSort(left, less);
    MergeSort(right, less);
    // On a tie std::merge takes from the left half, and this is what keeps equal rows in their
    // earlier order.
    std::merge(left.begin(), left.end(), right.begin(), right.end(), values.begin(), less);
}

// LVS_REPORT and LVS_LIST both become the details view. The two icon styles are returned as they
// are, since LVS_ICON and LVS_SMALLICON have the same values as LV_VIEW_ICON and
// LV_VIEW_SMALLICON.
DWORD ViewOfStyle(DWORD dwStyle)
{
    const DWORD type = dwStyle & LVS_TYPEMASK;
    return type == LVS_ICON || type == LVS_SMALLICON ? type : static_cast<DWORD>(LV_VIEW_DETAILS);
}

// The side of the images when the list has none, as the old platform's
// system metrics had them.
constexpr int kLargeIconSide = 32;
constexpr int kSmallIconSide = 16;

} // namespace

// The rows as a grid of icons: the user's input is the control's, as in
// the tree.
class CListCtrlWidget::CIconView : public QListView {
public:
    // The owner must have set its selection mode before it builds this view, as the mode is copied
    // once here and not followed later.
    explicit CIconView(CListCtrlWidget* owner) : QListView(owner), m_owner(owner)
    {
        setModel(owner->model());
        // Must come after setModel, which gives the view a selection model of its own. Sharing the
        // owner's means that one set of signals and one ShowStates serve both views.
        setSelectionModel(owner->selectionModel());
        setSelectionMode(owner->selectionMode());
        setViewMode(IconMode);
        setMovement(Static);
        setResizeMode(Adjust);
        setWrapping(true);
        setUniformItemSizes(true);
        setSpacing(6);
        setDragEnabled(false);
        setEditTriggers(NoEditTriggers);
        hide();
    }

protected:
    // While the owner is in input, OnSelectionShown only marks a change as pending, so the states
    // are taken once Qt's handler is through and not in the middle of it.
    void mousePressEvent(QMouseEvent* event) override
    {
        m_owner->HandleInput([&] { QListView::mousePressEvent(event); });
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_owner->HandleInput([&] { QListView::mouseMoveEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_owner->HandleInput([&] { QListView::mouseReleaseEvent(event); });
        // The click is reported on release and after HandleInput, so a parent that asks for the
        // selection in its handler finds the states of this click already settled.
        if (event->button() == Qt::LeftButton)
            Notify(NM_CLICK, event->position().toPoint());
        else if (event->button() == Qt::RightButton)
            Notify(NM_RCLICK, event->position().toPoint());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Qt sends a release after the double click as well, so the parent gets NM_CLICK,
        // NM_DBLCLK and NM_CLICK again.
        m_owner->HandleInput([&] { QListView::mouseDoubleClickEvent(event); });
        if (event->button() == Qt::LeftButton)
            Notify(NM_DBLCLK, event->position().toPoint());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        m_owner->HandleInput([&] { QListView::keyPressEvent(event); });
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // As in the tree: gaining the focus changes no state.
        ++m_owner->m_nSync;
        // Qt can make an item current here when none is. With m_nSync raised, OnSelectionShown
        // ignores the signal and no row gains LVIS_FOCUSED from it.
        QListView::focusInEvent(event);
        --m_owner->m_nSync;
        m_owner->ShowRecord();
    }
    bool viewportEvent(QEvent* event) override
    {
        const CDispatchGuard guard;
        m_owner->TellWindowOfMouse(viewport(), event);
        return QListView::viewportEvent(event);
    }

private:
    void Notify(UINT code, const QPoint& point)
    {
        // A click on empty space is still reported, with row -1. The subitem is 0, as this view
        // shows only the first column, and the point is moved from the viewport into the owner's
        // coordinates.
        const QModelIndex index = indexAt(point);
        m_owner->NotifyRowClick(code, index.isValid() ? index.row() : -1, 0, viewport()->mapTo(m_owner, point));
    }

    CListCtrlWidget* m_owner;
};

CListCtrlWidget::CListCtrlWidget(CWnd* pWnd, DWORD dwStyle, QWidget* pParent)
    : CItemViewWidget(pWnd, dwStyle, (dwStyle & LVS_EDITLABELS) != 0, pParent), m_nView(ViewOfStyle(dwStyle))
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(dwStyle & LVS_SINGLESEL ? SingleSelection : ExtendedSelection);
    setHeaderHidden((dwStyle & LVS_NOCOLUMNHEADER) != 0);
    header()->setSectionsClickable(!(dwStyle & LVS_NOSORTHEADER));
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // A new tree widget has one column headed "1", which would show before the first InsertColumn.
    headerItem()->setText(0, QString());
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        NMLISTVIEW info{};
        // A header click concerns no row, so only iSubItem carries a position.
        info.iItem = -1;
        info.iSubItem = section;
        NotifyParent(this, LVN_COLUMNCLICK, info.hdr);
    });
    // Both signals are needed because the focus can move without the selection changing, as with
    // Ctrl and an arrow key. When one input raises both, m_bPending folds them into a single pass.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnSelectionShown(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { OnSelectionShown(); });
    // Built after the selection mode is set, since the view copies it, and before ShowView, which
    // uses the pointer without a check.
    m_pIconView = new CIconView(this);
    ShowView();
}

CListCtrlWidget::~CListCtrlWidget() { WidgetGone(); }

// Gives null for an index outside the list, -1 included, so callers use it as their range check.
QTreeWidgetItem* CListCtrlWidget::Row(int nItem) const
{
    return nItem >= 0 && nItem < topLevelItemCount() ? topLevelItem(nItem) : nullptr;
}

// Reads the record and not Qt's selection, which can briefly differ from it while a user's change
// waits to be taken.
UINT CListCtrlWidget::StateOf(const QTreeWidgetItem* item) { return item->data(0, kStateRole).toUInt(); }

LPARAM CListCtrlWidget::DataOf(const QTreeWidgetItem* item)
{
    // The value is stored as unsigned 64 bits and cast back, so negative data survives: -1 is
    // stored as the largest qulonglong and returns as -1.
    return static_cast<LPARAM>(item->data(0, kDataRole).toULongLong());
}

bool CListCtrlWidget::Sorted() const { return (Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0; }

// ---------------------------------------------------------------------------
// Columns

void CListCtrlWidget::ApplyColumnFormat(QTreeWidgetItem* item, int nCol) const
{
    // nCol must have an entry in m_formats. InsertColumn therefore extends m_formats before it
    // calls this, and InsertItem skips the call when the list has no columns.
    item->setTextAlignment(nCol, AlignmentOf(nCol, m_formats[static_cast<size_t>(nCol)]));
}

int CListCtrlWidget::InsertColumn(int nCol, const LVCOLUMN& column)
{
    if (nCol < 0)
        return -1;
    // An index past the end appends: 10 in a list of three columns becomes 3, and that is the
    // index returned.
    nCol = std::min(nCol, m_nColumns);
    // Qt keeps widths by position, so they are read before the change and written back shifted.
    // Widths 50 and 80 with a 30 wide column inserted at 1 become 50, 30, 80.
    std::vector<int> widths;
    for (int c = 0; c < m_nColumns; ++c)
        widths.push_back(columnWidth(c));
    // -1 marks a column that came without a width. The loop at the end skips it and leaves the
    // width Qt has there.
    widths.insert(widths.begin() + nCol, column.mask & LVCF_WIDTH ? column.cx : -1);
    m_formats.insert(m_formats.begin() + nCol, column.mask & LVCF_FMT ? column.fmt : LVCFMT_LEFT);
    ++m_nColumns;
    setColumnCount(m_nColumns);
    // The cells right of the new column move over by one.
    const auto makeRoom = [this, nCol](QTreeWidgetItem* item) {
        // Runs from the right so that each cell is read before it is overwritten. With four
        // columns after an insert at 1, cell 2 goes to 3 and 1 to 2; from the left, cell 1 would
        // be copied into both.
        for (int c = m_nColumns - 1; c > nCol; --c) {
            for (const int role : kCellRoles)
                item->setData(c, role, item->data(c - 1, role));
            // Alignment is not among the moved roles. It is worked out again from m_formats, which
            // already has the new entry, because it also depends on whether the column is now the
            // first.
            ApplyColumnFormat(item, c);
        }
        SetLabel(item, nCol, "");
        ApplyColumnFormat(item, nCol);
    };
    makeRoom(headerItem());
    for (int i = 0; i < topLevelItemCount(); ++i)
        makeRoom(topLevelItem(i));
    // Has to follow makeRoom, which blanks the header's cell at nCol along with moving the others.
    SetLabel(headerItem(), nCol, column.mask & LVCF_TEXT ? column.pszText : "");
    for (int c = 0; c < m_nColumns; ++c)
        if (widths[static_cast<size_t>(c)] >= 0)
            setColumnWidth(c, widths[static_cast<size_t>(c)]);
    return nCol;
}

BOOL CListCtrlWidget::DeleteColumn(int nCol)
{
    if (nCol < 0 || nCol >= m_nColumns)
        return FALSE;
    std::vector<int> widths;
    for (int c = 0; c < m_nColumns; ++c)
        if (c != nCol)
            widths.push_back(columnWidth(c));
    // From here until m_nColumns is lowered, m_formats is one shorter than m_nColumns. The loop in
    // close stops at c + 1 < m_nColumns, so its index stays in range.
    m_formats.erase(m_formats.begin() + nCol);
    const auto close = [this, nCol](QTreeWidgetItem* item) {
        // Runs from the left, the reverse of InsertColumn, as here each cell takes the content of
        // its right neighbour.
        for (int c = nCol; c + 1 < m_nColumns; ++c) {
            for (const int role : kCellRoles)
                item->setData(c, role, item->data(c + 1, role));
            ApplyColumnFormat(item, c);
        }
        // Matters most when the only column goes: the tree keeps one column even then, and the old
        // text would stay visible in it.
        SetLabel(item, m_nColumns - 1, "");
    };
    close(headerItem());
    for (int i = 0; i < topLevelItemCount(); ++i)
        close(topLevelItem(i));
    --m_nColumns;
    setColumnCount(std::max(m_nColumns, 1));
    for (int c = 0; c < m_nColumns; ++c)
        setColumnWidth(c, widths[static_cast<size_t>(c)]);
    return TRUE;
}

BOOL CListCtrlWidget::GetColumn(int nCol, LVCOLUMN& column) const
{
    if (nCol < 0 || nCol >= m_nColumns)
        return FALSE;
    if (column.mask & LVCF_FMT)
        column.fmt = m_formats[static_cast<size_t>(nCol)];
    if (column.mask & LVCF_WIDTH)
        column.cx = columnWidth(nCol);
    // A negative cchTextMax counts as 0. Cast straight to size_t it would turn into a huge buffer
    // length.
    if (column.mask & LVCF_TEXT)
        platform::text::MbsCopyToBuffer(Label(headerItem(), nCol).view(), column.pszText,
                                        static_cast<size_t>(std::max(column.cchTextMax, 0)));
    // Reports the column's present position. An iSubItem passed to InsertColumn is not stored.
    if (column.mask & LVCF_SUBITEM)
        column.iSubItem = nCol;
    return TRUE;
}

BOOL CListCtrlWidget::SetColumn(int nCol, const LVCOLUMN& column)
{
    if (nCol < 0 || nCol >= m_nColumns)
        return FALSE;
    if (column.mask & LVCF_FMT) {
        m_formats[static_cast<size_t>(nCol)] = column.fmt;
        ApplyColumnFormat(headerItem(), nCol);
        // Each cell carries its own alignment, so a new format has to be written to the rows as
        // well as to the header.
        for (int i = 0; i < topLevelItemCount(); ++i)
            ApplyColumnFormat(topLevelItem(i), nCol);
    }
    if (column.mask & LVCF_WIDTH)
        setColumnWidth(nCol, column.cx);
    if (column.mask & LVCF_TEXT)
        SetLabel(headerItem(), nCol, column.pszText);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Rows

int CListCtrlWidget::SortedRow(const CString& text, const QTreeWidgetItem* except) const
{
    // Counts the rows that stay ahead of the text and stops at the first that belongs after it, so
    // the rows must already be in order. Equal labels are passed over: in an ascending list a, c,
    // c, e the text c gets position 3. The row in except is not counted, so the result is the
    // index to use once that row has been taken out.
    const bool descending = (Style() & LVS_SORTDESCENDING) != 0;
    int position = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = topLevelItem(i);
        if (row == except)
            continue;
        const int order = platform::text::MbsCompare(Label(row, 0).view(), text.view());
        if (descending ? order < 0 : order > 0)
            break;
        ++position;
    }
    return position;
}

void CListCtrlWidget::PlaceSorted(QTreeWidgetItem* item)
{
    const int from = indexOfTopLevelItem(item);
    const int to = SortedRow(Label(item, 0), item);
    // Comparing the two works because SortedRow left the row itself out. When a in a, b, c is
    // renamed to z, from is 0 and to is 2, the end of the two rows that remain.
    if (from < 0 || from == to)
        return;
    ++m_nSync;
    takeTopLevelItem(from);
    insertTopLevelItem(to, item);
    --m_nSync;
    RowsChanged();
    // Qt drops the selection of a row that is taken out, while the row's stored state stays with
    // it. This puts the display back in line.
    ShowStates();
}

void CListCtrlWidget::ShowImage(QTreeWidgetItem* item) const
{
    const int image = item->data(0, kImageRole).toInt();
    // Only the large icon view draws from m_pNormalImages. Details and small icons share the
    // images behind Icon().
    if (m_nView != LV_VIEW_ICON) {
        item->setIcon(0, Icon(image));
        return;
    }
    const QPixmap large = Picture(m_pNormalImages, image);
    item->setIcon(0, large.isNull() ? QIcon() : QIcon(large));
}

void CListCtrlWidget::RefreshIcons()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        ShowImage(topLevelItem(i));
}

// Prepares the row before it enters the tree and returns the index it landed on. In a sorted list
// the label decides and item.iItem is only checked for being negative; otherwise an index past the
// end appends, so 99 in a list of four rows gives 4.
int CListCtrlWidget::InsertItem(const LVITEM& item)
{
    if (item.iItem < 0)
        return -1;
    auto* row = new QTreeWidgetItem;
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // A list without columns still gets one cell per row, as column 0 holds the label and the
    // row's roles.
    for (int c = 0; c < std::max(m_nColumns, 1); ++c) {
        SetLabel(row, c, "");
        if (c < m_nColumns)
            ApplyColumnFormat(row, c);
    }
    if (item.mask & LVIF_TEXT)
        SetLabel(row, 0, item.pszText);
    row->setData(0, kDataRole, static_cast<qulonglong>(item.mask & LVIF_PARAM ? item.lParam : 0));
    row->setData(0, kImageRole, item.mask & LVIF_IMAGE ? item.iImage : 0);
    const UINT state = item.mask & LVIF_STATE ? item.state & item.stateMask : 0;
    // Selection and focus are held back until the row is in the list and the other rows have let
    // go of them below.
    row->setData(0, kStateRole, state & ~kShownStates);
    ShowImage(row);
    const int at = Sorted() ? SortedRow(Label(row, 0), nullptr) : std::min(item.iItem, topLevelItemCount());
    ++m_nSync;
    insertTopLevelItem(at, row);
    --m_nSync;
    RowsChanged();
    if (state & kShownStates) {
        // A new row takes its states without a word, from any row that
        // held them where only one may.
        const UINT taken = state & (Style() & LVS_SINGLESEL ? kShownStates : static_cast<UINT>(LVIS_FOCUSED));
        // In a list with multiple selection only the focus is taken, so a new selected row leaves
        // the other selected rows as they are. With LVS_SINGLESEL both bits move to the new row.
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (QTreeWidgetItem* other = topLevelItem(i); other != row)
                other->setData(0, kStateRole, StateOf(other) & ~taken);
        row->setData(0, kStateRole, state);
        ShowStates();
    }
    return at;
}

BOOL CListCtrlWidget::DeleteItem(int nItem)
{
    QTreeWidgetItem* row = Row(nItem);
    if (!row)
        return FALSE;
    // The pointer is cleared before the editor closes, so that NotifyEndLabelEdit finds no row and
    // sends the parent nothing about a row that is going away.
    if (row == m_pEditItem) {
        m_pEditItem = nullptr;
        CloseEditor();
    }
    ++m_nSync;
    // Deleting a top-level item also takes it out of the tree.
    delete row;
    --m_nSync;
    RowsChanged();
    // Qt makes a neighbour current when the current row goes. The record knows nothing of that, so
    // showing it again leaves no row focused after the focused one is deleted.
    ShowStates();
    return TRUE;
}

BOOL CListCtrlWidget::DeleteAllItems()
{
    if (m_pEditItem) {
        m_pEditItem = nullptr;
        CloseEditor();
    }
    ++m_nSync;
    // Deletes the rows but keeps the header, so the columns and m_formats still match.
    clear();
    --m_nSync;
    RowsChanged();
    return TRUE;
}

BOOL CListCtrlWidget::GetItem(LVITEM& item) const
{
    const QTreeWidgetItem* row = Row(item.iItem);
    if (!row || item.iSubItem < 0 || item.iSubItem >= std::max(m_nColumns, 1))
        return FALSE;
    if (item.mask & LVIF_TEXT)
        platform::text::MbsCopyToBuffer(Label(row, item.iSubItem).view(), item.pszText,
                                        static_cast<size_t>(std::max(item.cchTextMax, 0)));
    // Image, data and state belong to the row, so the answer is the same for every valid iSubItem;
    // only the text differs by column.
    if (item.mask & LVIF_IMAGE)
        item.iImage = row->data(0, kImageRole).toInt();
    if (item.mask & LVIF_PARAM)
        item.lParam = DataOf(row);
    if (item.mask & LVIF_STATE)
        item.state = StateOf(row) & item.stateMask;
    return TRUE;
}

BOOL CListCtrlWidget::SetItem(const LVITEM& item)
{
    QTreeWidgetItem* row = Row(item.iItem);
    if (!row || item.iSubItem < 0 || item.iSubItem >= std::max(m_nColumns, 1))
        return FALSE;
    if (item.mask & LVIF_IMAGE) {
        row->setData(0, kImageRole, item.iImage);
        ShowImage(row);
    }
    if (item.mask & LVIF_PARAM)
        row->setData(0, kDataRole, static_cast<qulonglong>(item.lParam));
    if (item.mask & LVIF_TEXT) {
        SetLabel(row, item.iSubItem, item.pszText);
        // A renamed row of a sorted list moves to its place.
        if (item.iSubItem == 0 && Sorted())
            PlaceSorted(row);
    }
    // The index is looked up again because PlaceSorted may have moved the row. States come last as
    // they notify the parent, whose handler may change the list; the row is not touched after
    // that.
    if (item.mask & LVIF_STATE)
        SetItemState(indexOfTopLevelItem(row), item.state, item.stateMask);
    return TRUE;
}

CString CListCtrlWidget::ItemText(int nItem, int nSubItem) const
{
    const QTreeWidgetItem* row = Row(nItem);
    return row && nSubItem >= 0 ? Label(row, nSubItem) : CString();
}

int CListCtrlWidget::GetNextItem(int nItem, int nFlags) const
{
    // Flags other than selected and focused are dropped. If neither is asked for, wanted is 0,
    // each row matches and the result is simply the next row. A start of -1 begins at the top.
    const auto wanted = static_cast<UINT>(nFlags) & kShownStates;
    for (int i = std::max(nItem + 1, 0); i < topLevelItemCount(); ++i)
        if ((StateOf(topLevelItem(i)) & wanted) == wanted)
            return i;
    return -1;
}

UINT CListCtrlWidget::GetSelectedCount() const
{
    UINT count = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (StateOf(topLevelItem(i)) & LVIS_SELECTED)
            ++count;
    return count;
}

int CListCtrlWidget::FindItem(const LVFINDINFO& info, int nStart) const
{
    const int count = topLevelItemCount();
    const int first = std::max(nStart + 1, 0);
    // Looks at no more than count rows. With five rows, nStart 3 and LVFI_WRAP the order is 4, 0,
    // 1, 2, 3, so the starting row comes last; without the flag the search ends after row 4.
    for (int k = 0; k < count; ++k) {
        int i = first + k;
        if (i >= count) {
            if (!(info.flags & LVFI_WRAP))
                break;
            i -= count;
        }
        const QTreeWidgetItem* row = topLevelItem(i);
        // LVFI_PARAM wins over the string flags: a row whose data differs is skipped without a
        // look at its label.
        if (info.flags & LVFI_PARAM) {
            if (DataOf(row) == info.lParam)
                return i;
            continue;
        }
        if (!(info.flags & (LVFI_STRING | LVFI_PARTIAL)) || !info.psz)
            continue;
        const std::string_view wanted(info.psz);
        const CString label = Label(row, 0);
        // For a partial match only the start of the label is compared, ignoring case: "rep" finds
        // "Report" through "Rep". A label shorter than the wanted text is compared whole, as
        // substr stops at its end.
        const std::string_view compared =
            info.flags & LVFI_PARTIAL ? label.view().substr(0, wanted.size()) : label.view();
        if (platform::text::MbsCompareNoCase(compared, wanted) == 0)
            return i;
    }
    return -1;
}

BOOL CListCtrlWidget::EnsureVisible(int nItem)
{
    QTreeWidgetItem* row = Row(nItem);
    if (!row)
        return FALSE;
    // The index comes from the tree, but the icon view can use it because both views share one
    // model.
    if (m_nView != LV_VIEW_DETAILS)
        m_pIconView->scrollTo(indexFromItem(row, 0));
    else
        scrollToItem(row);
    return TRUE;
}

BOOL CListCtrlWidget::GetItemRect(int nItem, RECT& rect, UINT nCode) const
{
    QTreeWidgetItem* row = Row(nItem);
    if (!row)
        return FALSE;
    if (m_nView != LV_VIEW_DETAILS) {
        // The image above its label, both inside the item's cell.
        QRect area = m_pIconView->visualRect(indexFromItem(row, 0));
        // Keeps the image part inside the cell. In a cell 80 high with 32 high icons, the icon
        // takes the top 32 and the label the 48 below.
        const int imageHeight = std::min(m_pIconView->iconSize().height(), area.height());
        if (nCode == LVIR_ICON)
            area.setHeight(imageHeight);
        else if (nCode == LVIR_LABEL)
            area.setTop(area.top() + imageHeight);
        else if (nCode != LVIR_BOUNDS)
            return FALSE;
        const QPoint topLeft = m_pIconView->viewport()->mapTo(this, area.topLeft());
        rect = CRect(CPoint(topLeft.x(), topLeft.y()), CSize(area.width(), area.height()));
        return TRUE;
    }
    QRect area = visualRect(indexFromItem(row, 0));
    // Without an icon the width is 0, so LVIR_ICON is an empty strip and LVIR_LABEL starts at the
    // cell's left edge.
    const int iconWidth = row->icon(0).isNull() ? 0 : iconSize().width();
    switch (nCode) {
    case LVIR_BOUNDS:
        // The area already covers column 0, and the other cells are joined to it to span the whole
        // row.
        for (int c = 1; c < m_nColumns; ++c)
            area |= visualRect(indexFromItem(row, c));
        break;
    case LVIR_ICON:
        area.setWidth(iconWidth);
        break;
    case LVIR_LABEL:
        area.setLeft(area.left() + iconWidth);
        break;
    default:
        return FALSE;
    }
    rect = ToClient(area);
    return TRUE;
}

BOOL CListCtrlWidget::SortItems(PFNLVCOMPARE pfnCompare, LPARAM lParamSort)
{
    if (!pfnCompare)
        return FALSE;
    // The rows stay in the list while the comparison runs, as it may look
    // at them.
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        rows.push_back(topLevelItem(i));
    // The comparison gets the rows' data values and not their indexes. A negative answer puts the
    // first row ahead, and 0 keeps the present order.
    MergeSort(rows, [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return pfnCompare(DataOf(a), DataOf(b), lParamSort) < 0;
    });
    ++m_nSync;
    // Taking a row out does not delete it, so the pointers in rows stay good and go back in below
    // with their data and states.
    while (topLevelItemCount() > 0)
        takeTopLevelItem(topLevelItemCount() - 1);
    insertTopLevelItems(0, QList<QTreeWidgetItem*>(rows.begin(), rows.end()));
    --m_nSync;
    RowsChanged();
    ShowStates();
    return TRUE;
}

// ---------------------------------------------------------------------------
// States

UINT CListCtrlWidget::GetItemState(int nItem, UINT nMask) const
{
    const QTreeWidgetItem* row = Row(nItem);
    return row ? StateOf(row) & nMask : 0;
}

// Returns the states that only one row may hold and that some row other than this one holds now.
// Focus is always such a state, selection only under LVS_SINGLESEL.
UINT CListCtrlWidget::HeldElsewhere(const QTreeWidgetItem* item) const
{
    const bool single = (Style() & LVS_SINGLESEL) != 0;
    UINT held = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* other = topLevelItem(i);
        if (other == item)
            continue;
        const UINT state = StateOf(other);
        if (single && (state & LVIS_SELECTED))
            held |= LVIS_SELECTED;
        if (state & LVIS_FOCUSED)
            held |= LVIS_FOCUSED;
    }
    return held;
}

BOOL CListCtrlWidget::SetItemState(int nItem, UINT nState, UINT nMask)
{
    // The changes are gathered first and applied together, so that no parent handler runs while
    // the rows are still being walked.
    std::vector<CStateChange> changes;
    const auto change = [&](QTreeWidgetItem* item, UINT newState) {
        if (newState != StateOf(item))
            changes.push_back({item, newState});
    };
    if (nItem == -1) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = topLevelItem(i);
            // Only the bits in nMask change: a row with selected and focused (3), nState 0 and
            // nMask LVIS_SELECTED (2) becomes 1, still focused. Selecting all rows of a
            // single-selection list leaves at most one selected, since ChangeStates strips a bit
            // that another row holds.
            change(row, (StateOf(row) & ~nMask) | (nState & nMask));
        }
    } else {
        QTreeWidgetItem* row = Row(nItem);
        if (!row)
            return FALSE;
        const UINT newState = (StateOf(row) & ~nMask) | (nState & nMask);
        // Only a newly gained bit makes other rows let go. Setting a state the row already has
        // releases nothing.
        const UINT gained = newState & ~StateOf(row);
        // The row that held what only one row may hold lets go first.
        UINT released = gained & LVIS_FOCUSED;
        if (Style() & LVS_SINGLESEL)
            released |= gained & LVIS_SELECTED;
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (QTreeWidgetItem* other = topLevelItem(i); other != row && (StateOf(other) & released))
                change(other, StateOf(other) & ~released);
        change(row, newState);
    }
    ChangeStates(std::move(changes));
    return TRUE;
}

void CListCtrlWidget::ChangeStates(std::vector<CStateChange> changes)
{
    // Rows that lose a bit go first. If the focus moves from row 5 to row 2, the changes arrive as
    // 2, 5; in that order row 2 would be refused the focus, because row 5 still holds it.
    std::stable_partition(changes.begin(), changes.end(),
                          [](const CStateChange& c) { return (StateOf(c.item) & ~c.newState) != 0; });
    const unsigned generation = m_nGeneration;
    for (const CStateChange& c : changes) {
        // A handler may have changed the rows during a notification, and the pointers left in
        // changes may then be dangling, so the rest is given up.
        if (generation != m_nGeneration)
            break;
        const UINT state = StateOf(c.item);
        // Strips bits that another row still holds, unless this row already has them. If the
        // parent refuses to let row 5 lose the focus, row 2 does not get it either, and a change
        // that comes to nothing sends no notification.
        ChangeState(c.item, c.newState & ~(HeldElsewhere(c.item) & ~state));
    }
    // Needed even when the parent refused everything, since after a click Qt already shows the
    // user's choice and must be set back to the record.
    ShowStates();
}

bool CListCtrlWidget::ChangeState(QTreeWidgetItem* item, UINT newState)
{
    const UINT oldState = StateOf(item);
    if (oldState == newState)
        return true;
    // Built anew for each notification, so that anything a handler writes into the first structure
    // does not reach the second, and the index is current.
    const auto info = [&] {
        NMLISTVIEW nm{};
        nm.iItem = indexOfTopLevelItem(item);
        nm.uNewState = newState;
        nm.uOldState = oldState;
        nm.uChanged = LVIF_STATE;
        nm.lParam = DataOf(item);
        return nm;
    };
    const unsigned generation = m_nGeneration;
    NMLISTVIEW changing = info();
    // The parent refuses with a nonzero answer. The generation is compared only after the call,
    // and if it moved, item may be gone and must not be touched.
    if (NotifyParent(this, LVN_ITEMCHANGING, changing.hdr) || generation != m_nGeneration)
        return false;
    // Stored and shown before LVN_ITEMCHANGED goes out, so that a handler asking for the state
    // gets the new one.
    item->setData(0, kStateRole, newState);
    ShowStates();
    NMLISTVIEW changed = info();
    NotifyParent(this, LVN_ITEMCHANGED, changed.hdr);
    return true;
}

void CListCtrlWidget::ShowStates()
{
    ++m_nSync;
    QItemSelection selection;
    QModelIndex focus;
    const int last = std::max(m_nColumns, 1) - 1;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        const UINT state = StateOf(row);
        if (state & LVIS_SELECTED)
            selection.select(indexFromItem(row, 0), indexFromItem(row, last));
        if (state & LVIS_FOCUSED)
            focus = indexFromItem(row, 0);
    }
    // NoUpdate moves the focus without touching the selection. If no row is focused the index is
    // invalid, which clears Qt's current item.
    selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    // Replaces the whole selection, so an empty one deselects everything.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    --m_nSync;
}

void CListCtrlWidget::OnSelectionShown()
{
    if (m_nSync)
        return;
    if (InInput())
        m_bPending = true;
    else
        TakeUserChange();
}

void CListCtrlWidget::InputDone()
{
    if (m_bPending)
        TakeUserChange();
}

void CListCtrlWidget::TakeUserChange()
{
    // Cleared before the parent is told, so that a change arriving during its handlers is marked
    // afresh and not lost.
    m_bPending = false;
    const QModelIndex current = currentIndex();
    std::vector<CStateChange> changes;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        const QModelIndex index = indexFromItem(row, 0);
        UINT shown = selectionModel()->isSelected(index) ? static_cast<UINT>(LVIS_SELECTED) : 0u;
        if (current.isValid() && current.row() == i)
            shown |= LVIS_FOCUSED;
        const UINT stored = StateOf(row);
        // Only the two shown bits come from Qt. If row 0 was selected and focused and the user
        // clicks row 2, row 0 goes from 3 to 0 and row 2 from 0 to 3, and any other bits stay.
        const UINT newState = (stored & ~kShownStates) | shown;
        if (newState != stored)
            changes.push_back({row, newState});
    }
    ChangeStates(std::move(changes));
}

// ---------------------------------------------------------------------------
// Views

bool CListCtrlWidget::SetView(DWORD iView)
{
    if (iView != LV_VIEW_ICON && iView != LV_VIEW_SMALLICON && iView != LV_VIEW_DETAILS)
        return false;
    if (iView == m_nView)
        return true;
    // Labels are edited only in the details view, so an open editor ends without a notification,
    // as its row pointer is cleared first.
    if (m_pEditItem) {
        m_pEditItem = nullptr;
        CloseEditor();
    }
    m_nView = iView;
    ShowView();
    RefreshIcons();
    return true;
}

CImageList* CListCtrlWidget::SetNormalImageList(CImageList* pImageList)
{
    // Only the pointer is swapped; the previous list is handed back and not deleted here.
    CImageList* previous = std::exchange(m_pNormalImages, pImageList);
    ShowView();
    RefreshIcons();
    return previous;
}

void CListCtrlWidget::ShowView()
{
    if (m_nView == LV_VIEW_DETAILS) {
        setFocusProxy(nullptr);
        m_pIconView->hide();
        return;
    }
    const bool large = m_nView == LV_VIEW_ICON;
    CImageList* images = large ? m_pNormalImages : GetImageList();
    const int side = large ? kLargeIconSide : kSmallIconSide;
    // The icon size follows the image list. Without one it is 32 by 32 for large icons and 16 by
    // 16 for small ones.
    const CSize size = images ? images->GetIconSize() : CSize(side, side);
    m_pIconView->setIconSize(QSize(size.cx, size.cy));
    // Small icons stand in rows with their labels beside them.
    m_pIconView->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    m_pIconView->setMovement(QListView::Static);
    // List mode would by default run in a single column downwards; this flow together with
    // wrapping gives rows that break at the view's edge.
    m_pIconView->setFlow(QListView::LeftToRight);
    m_pIconView->setWrapping(true);
    // Covers the whole widget, header included, so the tree below stays out of sight.
    m_pIconView->setGeometry(rect());
    m_pIconView->raise();
    m_pIconView->show();
    // Focus given to the tree passes on to the icon view, so that the keys arrive there. The
    // details view takes the proxy away again.
    setFocusProxy(m_pIconView);
}

void CListCtrlWidget::resizeEvent(QResizeEvent* event)
{
    CItemViewWidget::resizeEvent(event);
    // The icon view is in no layout, so its size has to be carried along by hand, even while it is
    // hidden.
    m_pIconView->setGeometry(rect());
}

// ---------------------------------------------------------------------------
// Clicks and label editing

void CListCtrlWidget::NotifyClick(UINT code, const QPoint& point)
{
    QTreeWidgetItem* row = itemAt(point);
    NotifyRowClick(code, row ? indexOfTopLevelItem(row) : -1, row ? std::max(columnAt(point.x()), 0) : 0,
                   viewport()->mapTo(this, point));
}

void CListCtrlWidget::NotifyRowClick(UINT code, int nItem, int nSubItem, const QPoint& client)
{
    NMITEMACTIVATE info{};
    info.iItem = nItem;
    info.iSubItem = nSubItem;
    info.ptAction = POINT{client.x(), client.y()};
    NotifyParent(this, code, info.hdr);
}

void CListCtrlWidget::EditLabelOf(QTreeWidgetItem* item) { EditLabel(indexOfTopLevelItem(item)); }

CEdit* CListCtrlWidget::EditLabel(int nItem)
{
    // Ending an earlier edit can notify the parent, which may change the list, so the row is
    // looked up only afterwards.
    EndEdit();
    QTreeWidgetItem* row = Row(nItem);
    if (!row || m_nView != LV_VIEW_DETAILS)
        return nullptr;
    scrollToItem(row);
    QRect area = visualRect(indexFromItem(row, 0));
    if (!row->icon(0).isNull())
        area.setLeft(area.left() + iconSize().width());
    // Set before the parent is asked, so that a handler which deletes this row runs into the check
    // in DeleteItem.
    m_pEditItem = row;
    CEdit* edit = BeginLabelEdit(area, Label(row, 0), [&](char* pszText, int cchTextMax) {
        NMLVDISPINFO info{};
        info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        info.item.iItem = nItem;
        info.item.pszText = pszText;
        info.item.cchTextMax = cchTextMax;
        info.item.state = StateOf(row);
        info.item.stateMask = ~0u;
        info.item.lParam = DataOf(row);
        return NotifyParent(this, LVN_BEGINLABELEDIT, info.hdr);
    });
    if (!edit)
        m_pEditItem = nullptr;
    return edit;
}

void CListCtrlWidget::NotifyEndLabelEdit(const CString* text)
{
    // Cleared at once, so that a handler may start another edit without this one overwriting its
    // row.
    QTreeWidgetItem* row = std::exchange(m_pEditItem, nullptr);
    const int nItem = row ? indexOfTopLevelItem(row) : -1;
    if (nItem < 0)
        return;
    std::string buffer = text ? text->str() : std::string();
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    info.item.iItem = nItem;
    // A null pszText tells the parent that the edit was cancelled. Otherwise it points to a
    // writable copy, which has to live until NotifyParent returns.
    info.item.pszText = text ? buffer.data() : nullptr;
    // Counts the terminator too: "abc" gives 4.
    info.item.cchTextMax = static_cast<int>(buffer.size()) + 1;
    info.item.lParam = DataOf(row);
    const unsigned generation = m_nGeneration;
    const LRESULT keep = NotifyParent(this, LVN_ENDLABELEDIT, info.hdr);
    // The label changes only if there is a text, the parent answered nonzero and the rows are
    // still the same ones, as row may otherwise be gone. The text typed is stored, not anything
    // the parent wrote into buffer.
    if (text && keep && generation == m_nGeneration) {
        SetLabel(row, 0, *text);
        if (Sorted())
            PlaceSorted(row);
    }
}
