/*
 * Keeps the items, the selection record and the mouse and keyboard handling of a tree control on
 * top of Qt's tree widget. Callers name items by numeric handles, which m_items maps to the Qt
 * items, so a stale handle is simply not found. m_hSelected holds the true selection: a move in Qt
 * arrives through OnCurrentShown, waits for InputDone if an input event is running, and goes to
 * SelectItem, which asks the parent. ShowSelection then makes Qt match the record. Changes this
 * code makes to Qt's tree or selection run with m_nSync raised, so that they are not taken for
 * moves by the user.
 */
#include "treectrlwidget.h"

#include "controlnotify.h"
#include "keyboard.h"
#include "sysmetrics.h"

#include "platform/gdi/imagelist.h"
#include "platform/text/mbchar.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Room between an item's icon and its text.
constexpr int kIconSpacing = 4;

} // namespace

CTreeCtrlWidget::CTreeCtrlWidget(CWnd* pWnd, DWORD dwStyle, QWidget* pParent)
    : CItemViewWidget(pWnd, dwStyle, (dwStyle & TVS_EDITLABELS) != 0, pParent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(SingleSelection);
    setRootIsDecorated((dwStyle & TVS_LINESATROOT) != 0);
    setUniformRowHeights(true);
    // Qt can change the current item and the selection separately, so both signals lead to the
    // same check against m_hSelected.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { OnCurrentShown(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnCurrentShown(); });
}

CTreeCtrlWidget::~CTreeCtrlWidget() { WidgetGone(); }

// Gives nullptr for a null item, so callers can pass the result of child(), topLevelItem() or
// parent() straight in, even past the last row or above the top level.
HTREEITEM CTreeCtrlWidget::HandleOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<HTREEITEM>(static_cast<quintptr>(item->data(0, kHandleRole).toULongLong()))
                : nullptr;
}

// The handle is only a key and is never dereferenced. Code that has notified the parent looks its
// handle up again here, because a handler may have deleted the item.
QTreeWidgetItem* CTreeCtrlWidget::Item(HTREEITEM hItem) const
{
    const auto found = m_items.find(reinterpret_cast<quintptr>(hItem));
    return found == m_items.end() ? nullptr : found->second;
}

// An item counts as containing itself, and a null item is contained in nothing, so unknown handles
// give false.
bool CTreeCtrlWidget::Contains(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* item) const
{
    for (; item; item = item->parent())
        if (item == ancestor)
            return true;
    return false;
}

TVITEM CTreeCtrlWidget::Described(HTREEITEM hItem) const
{
    TVITEM item{};
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    item.hItem = hItem;
    if (const QTreeWidgetItem* found = Item(hItem)) {
        item.state = GetItemState(hItem);
        // The mask equals the state, so it names just the bits that are set. An unknown or null
        // handle leaves state, mask and data at zero.
        item.stateMask = item.state;
        item.lParam = static_cast<LPARAM>(found->data(0, kDataRole).toULongLong());
    }
    return item;
}

int CTreeCtrlWidget::StateImageWidth() const { return m_pStateImages ? m_pStateImages->GetIconSize().cx : 0; }

void CTreeCtrlWidget::ShowImage(QTreeWidgetItem* item) const
{
    const QIcon image = Icon(item->data(0, kImageRole).toInt(), item->data(0, kSelectedImageRole).toInt());
    const int stateWidth = StateImageWidth();
    if (stateWidth == 0) {
        item->setIcon(0, image);
        return;
    }
    // Qt shows one icon per item: the state image and the image side by
    // side in it, the state image's room kept even when an item has none.
    const UINT stateIndex = (item->data(0, kStateRole).toUInt() & TVIS_STATEIMAGEMASK) >> 12;
    const QPixmap state = stateIndex ? Picture(m_pStateImages, static_cast<int>(stateIndex) - 1) : QPixmap();
    const QSize box = iconSize();
    // RefreshIcons made the icon box as wide as both images together. With 16-pixel state images
    // and 16-pixel images the box is 32 wide and 16 remain here; without an image list nothing
    // remains and only the state image is painted.
    const QSize imageSize(box.width() - stateWidth, box.height());
    const auto compose = [&](QIcon::Mode mode) {
        QPixmap both(box);
        both.fill(Qt::transparent);
        QPainter painter(&both);
        if (!state.isNull())
            painter.drawPixmap(0, (box.height() - state.height()) / 2, state);
        if (!image.isNull() && !imageSize.isEmpty())
            painter.drawPixmap(stateWidth, 0, image.pixmap(imageSize, mode));
        return both;
    };
    // Both modes are composed in advance, so that a selected row shows the selected look of the
    // image while its state image stays the same.
    QIcon icon;
    icon.addPixmap(compose(QIcon::Normal), QIcon::Normal);
    icon.addPixmap(compose(QIcon::Selected), QIcon::Selected);
    item->setIcon(0, icon);
}

// The icon size has to be set before the loop, because ShowImage reads iconSize() to lay out the
// combined picture. With neither list the size stays as it was.
void CTreeCtrlWidget::RefreshIcons()
{
    if (m_pStateImages) {
        const CImageList* images = GetImageList();
        const CSize image = images ? images->GetIconSize() : CSize(0, 0);
        const CSize state = m_pStateImages->GetIconSize();
        setIconSize(QSize(state.cx + image.cx, std::max(state.cy, image.cy)));
    } else if (const CImageList* images = GetImageList()) {
        const CSize image = images->GetIconSize();
        setIconSize(QSize(image.cx, image.cy));
    }
    for (const auto& [handle, item] : m_items)
        ShowImage(item);
}

CImageList* CTreeCtrlWidget::SetStateImageList(CImageList* pImageList)
{
    CImageList* previous = std::exchange(m_pStateImages, pImageList);
    RefreshIcons();
    return previous;
}

// An item whose state index is 0 has no state image to hit, although its room is kept. The band
// starts at the item's own left edge, after the indentation.
bool CTreeCtrlWidget::OnStateImage(const QPoint& viewportPoint) const
{
    QTreeWidgetItem* item = itemAt(viewportPoint);
    if (!item || !(item->data(0, kStateRole).toUInt() & TVIS_STATEIMAGEMASK))
        return false;
    const int left = visualItemRect(item).left();
    return viewportPoint.x() >= left && viewportPoint.x() < left + StateImageWidth();
}

QRect CTreeCtrlWidget::LabelRect(QTreeWidgetItem* item) const
{
    const QRect cell = visualItemRect(item);
    // With a cell starting at 20 and a 16-pixel icon box, the text starts at 20 + 16 + 4 = 40. A
    // combined icon counts with its full width, state image included.
    const int left = cell.left() + (item->icon(0).isNull() ? 0 : iconSize().width() + kIconSpacing);
    return QRect(left, cell.top(), fontMetrics().horizontalAdvance(item->text(0)) + 2 * kIconSpacing, cell.height());
}

// ---------------------------------------------------------------------------
// Items

int CTreeCtrlWidget::InsertionRow(QTreeWidgetItem* parent, HTREEITEM hInsertAfter, const CString& text) const
{
    const int count = parent ? parent->childCount() : topLevelItemCount();
    const auto child = [&](int i) { return parent ? parent->child(i) : topLevelItem(i); };
    if (hInsertAfter == TVI_FIRST)
        return 0;
    // The scan stops at the first greater label, so it relies on the siblings being in order
    // already. Equal labels are passed: adding "b" to "a", "b", "d" gives row 2.
    if (hInsertAfter == TVI_SORT) {
        int row = 0;
        while (row < count && platform::text::MbsCompare(Label(child(row), 0).view(), text.view()) <= 0)
            ++row;
        return row;
    }
    // After a sibling; anything else puts the item last.
    if (const QTreeWidgetItem* sibling = Item(hInsertAfter); sibling && sibling->parent() == parent)
        return (parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(sibling))
                       : indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(sibling))) + 1;
    return count;
}

// An unknown parent gives nullptr before anything is created. The item gets its data, handle and
// icon first and joins the tree afterwards.
HTREEITEM CTreeCtrlWidget::InsertItem(const TVINSERTSTRUCT& insert)
{
    QTreeWidgetItem* parent = nullptr;
    if (insert.hParent && insert.hParent != TVI_ROOT) {
        parent = Item(insert.hParent);
        if (!parent)
            return nullptr;
    }
    const TVITEM& from = insert.item;
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    SetLabel(item, 0, from.mask & TVIF_TEXT ? from.pszText : "");
    item->setData(0, kDataRole, static_cast<qulonglong>(from.mask & TVIF_PARAM ? from.lParam : 0));
    item->setData(0, kImageRole, from.mask & TVIF_IMAGE ? from.iImage : 0);
    item->setData(0, kSelectedImageRole, from.mask & TVIF_SELECTEDIMAGE ? from.iSelectedImage : 0);
    // Only the state image bits are stored. The expanded state is left to Qt, and the selection
    // and drop target to members, so GetItemState has one source for each.
    item->setData(0, kStateRole, from.mask & TVIF_STATE ? from.state & from.stateMask & TVIS_STATEIMAGEMASK : 0u);
    // Handles count up from 1 and the counter is not reset, even by DeleteAllItems. So no item
    // gets a null handle, and an old handle does not come to mean a newer item.
    const quintptr handle = ++m_nLastHandle;
    item->setData(0, kHandleRole, static_cast<qulonglong>(handle));
    m_items.emplace(handle, item);
    ShowImage(item);
    const int row = InsertionRow(parent, insert.hInsertAfter, Label(item, 0));
    ++m_nSync;
    if (parent)
        parent->insertChild(row, item);
    else
        insertTopLevelItem(row, item);
    --m_nSync;
    // This has to wait until the item is in the tree, because Qt ignores setExpanded on an item
    // that has no view.
    if ((from.mask & TVIF_STATE) && (from.state & from.stateMask & TVIS_EXPANDED))
        item->setExpanded(true);
    return HandleOf(item);
}

// Must run while the item and its children still exist, since it reads the handles from them.
// Deleting a Qt item deletes its children too, so every handle below it has to leave m_items.
void CTreeCtrlWidget::Forget(QTreeWidgetItem* item)
{
    m_items.erase(reinterpret_cast<quintptr>(HandleOf(item)));
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
}

// Everything that depends on the item's place or handle is settled first: the successor, the
// editor, the drop target and the press. Only then are the handles forgotten and the item deleted,
// because inside() needs both the map and the parent links.
BOOL CTreeCtrlWidget::DeleteItem(HTREEITEM hItem)
{
    if (hItem == TVI_ROOT)
        return DeleteAllItems();
    QTreeWidgetItem* item = Item(hItem);
    if (!item)
        return FALSE;
    const auto inside = [&](HTREEITEM h) { return Contains(item, Item(h)); };
    // The selection goes to the next sibling, the one before or the parent.
    HTREEITEM successor = nullptr;
    const bool selectionGoes = m_hSelected && inside(m_hSelected);
    if (selectionGoes) {
        QTreeWidgetItem* parent = item->parent();
        const int row = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
        const auto sibling = [&](int i) { return parent ? parent->child(i) : topLevelItem(i); };
        // With rows 0 to 2 and row 2 deleted, row 3 does not exist and row 1 takes over. An only
        // child hands the selection to its parent, and a lone top-level item leaves none.
        successor = HandleOf(sibling(row + 1));
        if (!successor && row > 0)
            successor = HandleOf(sibling(row - 1));
        if (!successor)
            successor = HandleOf(parent);
    }
    if (m_hEditItem && inside(m_hEditItem)) {
        // Cleared before the editor closes, so that a NotifyEndLabelEdit during closing finds no
        // item and tells the parent nothing.
        m_hEditItem = nullptr;
        CloseEditor();
    }
    if (m_hDropTarget && inside(m_hDropTarget))
        m_hDropTarget = nullptr;
    if (m_hPressed && inside(m_hPressed))
        m_hPressed = nullptr;
    Forget(item);
    // Removing the current row makes Qt choose another current item by itself. The raised count
    // keeps that choice from being offered to the parent as a user's move.
    ++m_nSync;
    delete item;
    --m_nSync;
    if (selectionGoes) {
        // The record is emptied first, so SelectItem reports no old item instead of a handle that
        // is gone. If the parent refuses the successor, nothing stays selected.
        m_hSelected = nullptr;
        if (successor)
            SelectItem(successor, TVC_UNKNOWN);
    }
    ShowSelection();
    return TRUE;
}

// The record is emptied without a selection notification. The map goes before the Qt items, so it
// never holds pointers to deleted ones.
BOOL CTreeCtrlWidget::DeleteAllItems()
{
    if (m_hEditItem) {
        m_hEditItem = nullptr;
        CloseEditor();
    }
    m_items.clear();
    m_hSelected = m_hDropTarget = m_hPressed = nullptr;
    ++m_nSync;
    clear();
    --m_nSync;
    return TRUE;
}

// Only the fields named in the mask are written, and an unknown handle leaves the structure
// untouched. A negative cchTextMax is treated as 0.
BOOL CTreeCtrlWidget::GetItem(TVITEM& item) const
{
    const QTreeWidgetItem* found = Item(item.hItem);
    if (!found)
        return FALSE;
    if (item.mask & TVIF_TEXT)
        platform::text::MbsCopyToBuffer(Label(found, 0).view(), item.pszText,
                                        static_cast<size_t>(std::max(item.cchTextMax, 0)));
    if (item.mask & TVIF_IMAGE)
        item.iImage = found->data(0, kImageRole).toInt();
    if (item.mask & TVIF_SELECTEDIMAGE)
        item.iSelectedImage = found->data(0, kSelectedImageRole).toInt();
    if (item.mask & TVIF_PARAM)
        item.lParam = static_cast<LPARAM>(found->data(0, kDataRole).toULongLong());
    if (item.mask & TVIF_STATE)
        item.state = GetItemState(item.hItem) & item.stateMask;
    return TRUE;
}

BOOL CTreeCtrlWidget::SetItem(const TVITEM& item)
{
    QTreeWidgetItem* found = Item(item.hItem);
    if (!found)
        return FALSE;
    if (item.mask & TVIF_TEXT)
        SetLabel(found, 0, item.pszText);
    if (item.mask & TVIF_IMAGE)
        found->setData(0, kImageRole, item.iImage);
    if (item.mask & TVIF_SELECTEDIMAGE)
        found->setData(0, kSelectedImageRole, item.iSelectedImage);
    if (item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))
        ShowImage(found);
    if (item.mask & TVIF_PARAM)
        found->setData(0, kDataRole, static_cast<qulonglong>(item.lParam));
    // The state image is the one part of the state taken here; expansion and selection are changed
    // through Expand and SelectItem.
    if ((item.mask & TVIF_STATE) && (item.stateMask & TVIS_STATEIMAGEMASK)) {
        found->setData(0, kStateRole, item.state & TVIS_STATEIMAGEMASK);
        ShowImage(found);
    }
    return TRUE;
}

UINT CTreeCtrlWidget::GetItemState(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = Item(hItem);
    if (!item)
        return 0;
    // The state is put together on each call. The selected bit follows m_hSelected and not Qt's
    // selection, so a move the parent has not yet accepted does not show up here.
    UINT state = item->data(0, kStateRole).toUInt() & TVIS_STATEIMAGEMASK;
    if (item->isExpanded())
        state |= TVIS_EXPANDED;
    if (hItem == m_hSelected)
        state |= TVIS_SELECTED;
    if (hItem == m_hDropTarget)
        state |= TVIS_DROPHILITED;
    return state;
}

HTREEITEM CTreeCtrlWidget::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    // These codes come first because they work without a valid item: a null handle or TVI_ROOT has
    // the first top-level item as its child. The relations further down need an item that exists.
    switch (nCode) {
    case TVGN_ROOT:
        return HandleOf(topLevelItem(0));
    case TVGN_CARET:
        return m_hSelected;
    case TVGN_DROPHILITE:
        return m_hDropTarget;
    case TVGN_CHILD:
        if (!hItem || hItem == TVI_ROOT)
            return HandleOf(topLevelItem(0));
        if (const QTreeWidgetItem* item = Item(hItem))
            return HandleOf(item->child(0));
        return nullptr;
    default:
        break;
    }
    QTreeWidgetItem* item = Item(hItem);
    if (!item)
        return nullptr;
    QTreeWidgetItem* parent = item->parent();
    const int row = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    const auto sibling = [&](int i) { return parent ? parent->child(i) : topLevelItem(i); };
    switch (nCode) {
    case TVGN_NEXT:
        return HandleOf(sibling(row + 1));
    case TVGN_PREVIOUS:
        return row > 0 ? HandleOf(sibling(row - 1)) : nullptr;
    case TVGN_PARENT:
        return HandleOf(parent);
    default:
        return nullptr;
    }
}

BOOL CTreeCtrlWidget::Expand(HTREEITEM hItem, UINT nCode)
{
    QTreeWidgetItem* item = Item(hItem);
    if (!item)
        return FALSE;
    // TVE_COLLAPSE is 1, TVE_EXPAND is 2 and TVE_TOGGLE is 3, so this keeps the action and drops
    // higher flags: 0x4002 acts as 2, a plain expand. An action of 0 gives FALSE.
    switch (nCode & TVE_TOGGLE) {
    case TVE_EXPAND:
        item->setExpanded(true);
        return TRUE;
    case TVE_COLLAPSE:
        item->setExpanded(false);
        return TRUE;
    case TVE_TOGGLE:
        item->setExpanded(!item->isExpanded());
        return TRUE;
    default:
        return FALSE;
    }
}

// Opens the ancestors but not the item itself.
BOOL CTreeCtrlWidget::EnsureVisible(HTREEITEM hItem)
{
    QTreeWidgetItem* item = Item(hItem);
    if (!item)
        return FALSE;
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    scrollToItem(item);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Selection and drop target

BOOL CTreeCtrlWidget::SelectItem(HTREEITEM hItem, UINT action)
{
    if (hItem && !Item(hItem))
        return FALSE;
    if (hItem == m_hSelected) {
        ShowSelection();
        return TRUE;
    }
    NMTREEVIEW changing{};
    changing.action = action;
    changing.itemOld = Described(m_hSelected);
    changing.itemNew = Described(hItem);
    // A nonzero answer refuses the change. The handler may also have deleted the new item, so the
    // handle is checked again before it becomes the record.
    if (NotifyParent(this, TVN_SELCHANGING, changing.hdr) || (hItem && !Item(hItem))) {
        ShowSelection();
        return FALSE;
    }
    // The record changes before TVN_SELCHANGED, so a handler that asks for the caret gets the new
    // item. It also decides the states reported: in TVN_SELCHANGING the old item carries
    // TVIS_SELECTED, in TVN_SELCHANGED the new one does.
    const HTREEITEM old = std::exchange(m_hSelected, hItem);
    ShowSelection();
    NMTREEVIEW changed{};
    changed.action = action;
    changed.itemOld = Described(old);
    changed.itemNew = Described(hItem);
    NotifyParent(this, TVN_SELCHANGED, changed.hdr);
    return TRUE;
}

// m_nSync is a count and not a flag, so nested use does not lift the guard early.
void CTreeCtrlWidget::ShowSelection()
{
    ++m_nSync;
    if (QTreeWidgetItem* item = Item(m_hSelected)) {
        setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        setCurrentItem(nullptr);
    }
    --m_nSync;
}

// A move made during an input event is only noted, and InputDone settles it. Outside input it is
// offered to the parent at once. If Qt has lost its current item, the record is shown again.
void CTreeCtrlWidget::OnCurrentShown()
{
    if (m_nSync)
        return;
    if (InInput()) {
        m_bPending = true;
        return;
    }
    const HTREEITEM shown = HandleOf(currentItem());
    if (shown && shown != m_hSelected)
        SelectItem(shown, TVC_UNKNOWN);
    else
        ShowSelection();
}

void CTreeCtrlWidget::InputDone()
{
    // Both values are taken and reset before the parent is asked, and the action is reset even
    // when nothing is pending, so that a mouse or keyboard cause does not stick to a later change.
    const UINT action = std::exchange(m_nInputAction, TVC_UNKNOWN);
    if (!std::exchange(m_bPending, false))
        return;
    const HTREEITEM shown = HandleOf(currentItem());
    if (shown && shown != m_hSelected)
        SelectItem(shown, action);
    else
        ShowSelection();
}

// A null handle just removes the mark. The mark is made with item brushes and leaves the selection
// alone; empty brushes give the old target its normal colours back.
BOOL CTreeCtrlWidget::SelectDropTarget(HTREEITEM hItem)
{
    if (hItem && !Item(hItem))
        return FALSE;
    if (QTreeWidgetItem* old = Item(m_hDropTarget)) {
        old->setBackground(0, QBrush());
        old->setForeground(0, QBrush());
    }
    m_hDropTarget = hItem;
    if (QTreeWidgetItem* target = Item(hItem)) {
        target->setBackground(0, palette().highlight());
        target->setForeground(0, palette().highlightedText());
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Geometry and the drag image

HTREEITEM CTreeCtrlWidget::HitTest(POINT client, UINT& flags) const
{
    const QPoint at = ToViewport(client);
    const QRect area = viewport()->rect();
    // Outside the viewport the flags combine, so a point above and to the left gives TVHT_ABOVE
    // and TVHT_TOLEFT together with no item.
    flags = 0;
    if (at.y() < area.top())
        flags |= TVHT_ABOVE;
    else if (at.y() > area.bottom())
        flags |= TVHT_BELOW;
    if (at.x() < area.left())
        flags |= TVHT_TOLEFT;
    else if (at.x() > area.right())
        flags |= TVHT_TORIGHT;
    if (flags)
        return nullptr;
    QTreeWidgetItem* item = itemAt(at);
    if (!item) {
        flags = TVHT_NOWHERE;
        return nullptr;
    }
    const QRect cell = visualItemRect(item);
    const QRect label = LabelRect(item);
    // The row is tested from left to right. With the cell at 20, 16-pixel state images and
    // 16-pixel images, the label starts at 56: 20 to 35 is the state icon if the item has one, and
    // the rest up to 55, spacing included, counts as the icon.
    if (at.x() < cell.left())
        flags = TVHT_ONITEMINDENT;
    else if (at.x() < label.left())
        flags = OnStateImage(at) ? TVHT_ONITEMSTATEICON : TVHT_ONITEMICON;
    else if (at.x() <= label.right())
        flags = TVHT_ONITEMLABEL;
    else
        flags = TVHT_ONITEMRIGHT;
    return HandleOf(item);
}

BOOL CTreeCtrlWidget::GetItemRect(HTREEITEM hItem, RECT& rect, bool textOnly) const
{
    QTreeWidgetItem* item = Item(hItem);
    const QRect cell = item ? visualItemRect(item) : QRect();
    // Qt gives an empty rectangle for an item it does not lay out, such as one under a collapsed
    // parent.
    if (cell.isEmpty())
        return FALSE;
    rect = ToClient(textOnly ? LabelRect(item) : QRect(0, cell.top(), viewport()->width(), cell.height()));
    return TRUE;
}

// The caller owns the returned list; nullptr means an unknown item or a list that could not be
// created.
CImageList* CTreeCtrlWidget::CreateDragImage(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = Item(hItem);
    if (!item)
        return nullptr;
    // The item's image and text on the list's background.
    const bool hasIcon = !item->icon(0).isNull();
    const QSize icon = hasIcon ? iconSize() : QSize(0, 0);
    const int textLeft = hasIcon ? icon.width() + kIconSpacing : 0;
    const int textWidth = fontMetrics().horizontalAdvance(item->text(0)) + 2 * kIconSpacing;
    // A 16 by 16 icon and a text 50 wide and 15 high give 20 + 58 = 78 by 16.
    const QSize size(textLeft + textWidth, std::max(icon.height(), fontMetrics().height()));
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(palette().base().color());
    {
        QPainter painter(&picture);
        if (hasIcon)
            painter.drawPixmap(0, (size.height() - icon.height()) / 2, item->icon(0).pixmap(icon));
        painter.setFont(font());
        painter.setPen(palette().text().color());
        painter.drawText(QRect(textLeft, 0, textWidth, size.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         item->text(0));
    }
    auto images = std::make_unique<CImageList>();
    if (!images->Create(size.width(), size.height(), ILC_MASK, 1, 0))
        return nullptr;
    const HICON drawn = CreateIconFromImage(picture);
    images->Add(drawn);
    DestroyIcon(drawn);
    return images.release();
}

// ---------------------------------------------------------------------------
// Input

void CTreeCtrlWidget::mousePressEvent(QMouseEvent* event)
{
    m_bDragging = false;
    m_hPressed = nullptr;
    // The window heard of it; the selection stays, and no drag begins.
    m_bStatePress = event->button() == Qt::LeftButton && OnStateImage(event->position().toPoint());
    if (m_bStatePress)
        return;
    if (event->button() == Qt::LeftButton) {
        // Remembers the handle and not the Qt item, so DeleteItem can clear it if the item goes
        // while the button is down. A press on empty space leaves it null, and then no drag can
        // start.
        m_hPressed = HandleOf(itemAt(event->position().toPoint()));
        m_pressPoint = event->position().toPoint();
    }
    m_nInputAction = TVC_BYMOUSE;
    CItemViewWidget::mousePressEvent(event);
}

void CTreeCtrlWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Once the drag began, the mouse is the parent's until the button is up.
    if (m_bDragging)
        return;
    const QPoint at = event->position().toPoint();
    // A drag begins when the mouse leaves the drag rectangle around the press.
    const QPoint moved = at - m_pressPoint;
    // The metrics give the whole rectangle, so half counts on each side: with a width of 4 the
    // drag starts at 3 pixels.
    const bool outside = std::abs(moved.x()) > GetSystemMetrics(SM_CXDRAG) / 2 ||
                         std::abs(moved.y()) > GetSystemMetrics(SM_CYDRAG) / 2;
    if (m_hPressed && (event->buttons() & Qt::LeftButton) && !(Style() & TVS_DISABLEDRAGDROP) && outside) {
        // Set before the parent is told, so that moves arriving while its handler runs do not
        // start a second drag.
        m_bDragging = true;
        NMTREEVIEW info{};
        info.itemNew = Described(m_hPressed);
        // The parent gets the point of the press, not the present position, converted from the
        // viewport to this widget.
        const QPoint client = viewport()->mapTo(this, m_pressPoint);
        info.ptDrag = POINT{client.x(), client.y()};
        NotifyParent(this, TVN_BEGINDRAG, info.hdr);
        return;
    }
    m_nInputAction = TVC_BYMOUSE;
    CItemViewWidget::mouseMoveEvent(event);
}

void CTreeCtrlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is over whichever way this goes on, so its flags are reset before the parent hears
    // of a click.
    const bool dragged = std::exchange(m_bDragging, false);
    m_hPressed = nullptr;
    if (std::exchange(m_bStatePress, false) && event->button() == Qt::LeftButton) {
        // Qt never saw this press, so the click is reported here and the release is kept from Qt
        // as well.
        NotifyClick(NM_CLICK, event->position().toPoint());
        return;
    }
    m_nInputAction = TVC_BYMOUSE;
    // A drag ends without a click.
    if (dragged)
        QTreeWidget::mouseReleaseEvent(event);
    else
        CItemViewWidget::mouseReleaseEvent(event);
}

void CTreeCtrlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not a double click on the item: Qt would open or close it.
    m_bStatePress = event->button() == Qt::LeftButton && OnStateImage(event->position().toPoint());
    if (m_bStatePress)
        NotifyClick(NM_DBLCLK, event->position().toPoint());
    else
        CItemViewWidget::mouseDoubleClickEvent(event);
}

void CTreeCtrlWidget::keyPressEvent(QKeyEvent* event)
{
    // The parent hears of the key before it has any effect, the space key included. Keys without a
    // virtual key code are not reported.
    if (const UINT key = VirtualKeyFromQtKey(event->key(), event->modifiers() & Qt::KeypadModifier)) {
        NMTVKEYDOWN info{};
        info.wVKey = static_cast<WORD>(key);
        NotifyParent(this, TVN_KEYDOWN, info.hdr);
    }
    // The space key moves nothing in the old control (a tree with check
    // boxes gives it to them); Qt's would search the items for a blank.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier)
        return;
    m_nInputAction = TVC_BYKEYBOARD;
    CItemViewWidget::keyPressEvent(event);
}

// The point is not passed on; a handler that wants the item has to find it, for example with
// HitTest.
void CTreeCtrlWidget::NotifyClick(UINT code, const QPoint&)
{
    NMHDR header{};
    NotifyParent(this, code, header);
}

// ---------------------------------------------------------------------------
// Label editing

void CTreeCtrlWidget::EditLabelOf(QTreeWidgetItem* item) { EditLabel(HandleOf(item)); }

CEdit* CTreeCtrlWidget::EditLabel(HTREEITEM hItem)
{
    // Ends a running edit while m_hEditItem still names its item. The new item is looked up only
    // afterwards, because the handler for that end may delete it.
    EndEdit();
    QTreeWidgetItem* item = Item(hItem);
    if (!item)
        return nullptr;
    // Opening ancestors and scrolling move the row, so this has to come before the rectangle is
    // taken.
    EnsureVisible(hItem);
    QRect area = LabelRect(item);
    area.setRight(std::max(area.right(), viewport()->rect().right()));
    // Set before the parent is asked, so that DeleteItem can clear it if the handler deletes the
    // item. If no editor results, it is cleared below.
    m_hEditItem = hItem;
    CEdit* edit = BeginLabelEdit(area, Label(item, 0), [&](char* pszText, int cchTextMax) {
        NMTVDISPINFO info{};
        info.item = Described(hItem);
        info.item.mask |= TVIF_TEXT;
        info.item.pszText = pszText;
        info.item.cchTextMax = cchTextMax;
        return NotifyParent(this, TVN_BEGINLABELEDIT, info.hdr);
    });
    if (!edit)
        m_hEditItem = nullptr;
    return edit;
}

// A null text means the edit was given up; the parent then gets a null pszText and the label
// stays.
void CTreeCtrlWidget::NotifyEndLabelEdit(const CString* text)
{
    const HTREEITEM hItem = std::exchange(m_hEditItem, nullptr);
    if (!Item(hItem))
        return;
    // The parent gets a writable copy. What it writes there is dropped, since the label is set
    // from text. For "abc" cchTextMax is 4, the end mark included.
    std::string buffer = text ? text->str() : std::string();
    NMTVDISPINFO info{};
    info.item = Described(hItem);
    info.item.mask |= TVIF_TEXT;
    info.item.pszText = text ? buffer.data() : nullptr;
    info.item.cchTextMax = static_cast<int>(buffer.size()) + 1;
    const LRESULT keep = NotifyParent(this, TVN_ENDLABELEDIT, info.hdr);
    // The label changes only if the parent answered nonzero and the item still exists after its
    // handler ran.
    if (QTreeWidgetItem* item = Item(hItem); item && text && keep)
        SetLabel(item, 0, *text);
}
