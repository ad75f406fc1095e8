/*
 * Draws the rows of a report list through an owner-draw delegate and offers Up and Down at the end
 * rows to the parent window. TakeOverView sets up both, for a created widget as for a subclassed
 * one: the delegate calls DrawItem, and an event filter calls OnEdgeKey. SetDisplayMode stores how
 * far the highlight reaches, and DrawItem reads it at each paint. The highlight also depends on
 * the focus, so the focus handlers call RepaintSelection to have the affected rows painted again.
 */
#include "ownerdrawlistctrl.h"

#include "ownerdrawdelegate.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/imagelist.h"
#include "platform/win/keyboard.h"
#include "platform/win/sysmetrics.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

namespace {

constexpr int kLastDisplayMode = 2;

// The list's label editor (or anything else inside the list) has the focus.
bool FocusInside(const QWidget* list)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus != list && list->isAncestorOf(focus);
}

UINT TextAlignment(int fmt)
{
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

} // namespace

// Takes Up and Down before the view moves its current row.
class COwnerDrawListCtrl::CEdgeKeys : public QObject {
public:
    explicit CEdgeKeys(COwnerDrawListCtrl* pList) : m_pList(pList) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A true result consumes the key; false lets the view move its current row as usual.
        if (key == Qt::Key_Up)
            return m_pList->OnEdgeKey(VK_UP);
        if (key == Qt::Key_Down)
            return m_pList->OnEdgeKey(VK_DOWN);
        return false;
    }

private:
    COwnerDrawListCtrl* m_pList;
};

COwnerDrawListCtrl::COwnerDrawListCtrl() = default;

COwnerDrawListCtrl::~COwnerDrawListCtrl()
{
    // Done while the filter object still exists, as m_pEdgeKeys is destroyed only after this body.
    if (QWidget* widget = GetWidget(); widget && m_pEdgeKeys)
        widget->removeEventFilter(m_pEdgeKeys.get());
}

BOOL COwnerDrawListCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    // The view type is a two-bit value: clearing LVS_SMALLICON (2) and setting LVS_REPORT (1)
    // gives report view even from LVS_LIST (3). Without LVS_SHOWSELALWAYS, Highlighted shows a
    // selection only while the list has the focus.
    cs.style &= ~static_cast<DWORD>(LVS_SMALLICON | LVS_SHOWSELALWAYS);
    cs.style |= LVS_REPORT | LVS_EDITLABELS | LVS_OWNERDRAWFIXED;
    return CListCtrl::PreCreateWindow(cs);
}

QWidget* COwnerDrawListCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    QWidget* widget = CListCtrl::CreateWidget(cs, pParent);
    TakeOverView(widget);
    return widget;
}

void COwnerDrawListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    TakeOverView(GetWidget());
}

void COwnerDrawListCtrl::TakeOverView(QWidget* widget)
{
    auto* view = qobject_cast<QTreeView*>(widget);
    if (!view)
        return;
    // The focus frame is the row's own, drawn around its highlight.
    view->setAllColumnsShowFocus(false);
    view->setItemDelegate(new COwnerDrawDelegate(view, [this](DRAWITEMSTRUCT& dis) { DrawItem(&dis); }, true));
    m_pEdgeKeys = std::make_unique<CEdgeKeys>(this);
    view->installEventFilter(m_pEdgeKeys.get());
}

int COwnerDrawListCtrl::SetDisplayMode(int nMode)
{
    const int previous = m_nDisplayMode;
    // A negative mode is turned down as well, and the mode that stays in force is returned.
    if (nMode < 0 || nMode > kLastDisplayMode)
        return previous;
    m_nDisplayMode = nMode;
    Invalidate(TRUE);
    // The rows are painted on the viewport, a child widget of the view, so that is updated too.
    if (auto* view = qobject_cast<QTreeView*>(GetWidget()))
        view->viewport()->update();
    return previous;
}

bool COwnerDrawListCtrl::OnEdgeKey(UINT nChar)
{
    // The first selected row decides, or -1 if there is none. In a list of 5 rows Down goes to the
    // parent when this is 4; with rows 3 and 4 both selected it is 3, and the key stays with the
    // list. The test for first >= 0 matters in an empty list, where GetItemCount() - 1 is also -1.
    const int first = GetNextItem(-1, LVNI_SELECTED);
    const bool atEdge = nChar == VK_UP ? first == 0 : first >= 0 && first == GetItemCount() - 1;
    CWnd* parent = GetParent();
    if (!atEdge || !parent)
        return false;
    parent->SendMessage(WM_KIV_LISTEDGE, nChar, 0);
    return true;
}

bool COwnerDrawListCtrl::Highlighted(int nItem) const
{
    // A drop target is highlighted with or without the focus, while a selected row needs the focus
    // or LVS_SHOWSELALWAYS.
    const UINT state = GetItemState(nItem, LVIS_SELECTED | LVIS_DROPHILITED);
    if (state & LVIS_DROPHILITED)
        return true;
    return (state & LVIS_SELECTED) && (GetFocus() == this || (GetStyle() & LVS_SHOWSELALWAYS));
}

void COwnerDrawListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const int nItem = static_cast<int>(lpDIS->itemID);
    // The state mask of all bits fetches the selection, focus, overlay and state image bits in one
    // call. A row the list cannot supply is left undrawn.
    LVITEM item{LVIF_IMAGE | LVIF_STATE, nItem, 0, 0, ~0u, nullptr, 0, 0, 0};
    if (!pDC || !GetItem(&item))
        return;
    const bool highlight = Highlighted(nItem);

    // The item's rectangles, from the control's client area onto the line.
    CRect bounds, label, icon;
    GetItemRect(nItem, &bounds, LVIR_BOUNDS);
    GetItemRect(nItem, &label, LVIR_LABEL);
    GetItemRect(nItem, &icon, LVIR_ICON);
    // Only y has to move: a row at y 40 drawn on a line with top 0 gives -40.
    const int dy = lpDIS->rcItem.top - bounds.top;
    bounds.OffsetRect(0, dy);
    label.OffsetRect(0, dy);
    icon.OffsetRect(0, dy);
    // The state image stands before the row's image.
    CImageList* stateImages = GetImageList(LVSIL_STATE);
    if (stateImages) {
        const int stateWidth = stateImages->GetIconSize().cx;
        icon.OffsetRect(stateWidth, 0);
        label.left += stateWidth;
    }
    // Two spaces wide, used as the margin around texts. With a 4-pixel space, a label at x 20 and
    // a text 50 wide, mode 0 highlights 20 to 78 and the text starts at 24, which leaves 4 pixels
    // on either side.
    const int offset = pDC->GetTextExtent(" ", 1).cx * 2;
    const CString text = GetItemText(nItem, 0);

    CRect highlightRect;
    switch (m_nDisplayMode) {
    case 0:
        highlightRect = label;
        highlightRect.right = std::min<LONG>(label.right, label.left + pDC->GetTextExtent(text).cx + offset);
        break;
    case 1:
    case 2:
        highlightRect = bounds;
        highlightRect.left = label.left;
        // Mode 1 stops at the end of the last column; mode 2 goes on to the client area's right
        // edge.
        if (m_nDisplayMode == 2) {
            CRect client;
            GetClientRect(&client);
            highlightRect.right = client.right;
        }
        break;
    default:
        highlightRect = label;
        break;
    }

    CBrush window(GetSysColor(COLOR_WINDOW));
    // The text colours chosen here also serve the later columns in modes 1 and 2, whose cells lie
    // on the same highlight.
    if (highlight) {
        pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        pDC->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        CBrush selection(GetSysColor(COLOR_HIGHLIGHT));
        pDC->FillRect(&highlightRect, &selection);
    } else {
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
        pDC->FillRect(&highlightRect, &window);
    }

    const int firstWidth = GetColumnWidth(0);
    // Keeps the images and the label, which is drawn with DT_NOCLIP, from running into the second
    // column.
    pDC->IntersectClipRect(bounds.left, bounds.top, bounds.left + firstWidth, bounds.bottom);
    // The state image number counts from 1, with 0 for none: state bits 0x2000 give 2, which is
    // image 1 of the list.
    const int stateImage = static_cast<int>((item.state & LVIS_STATEIMAGEMASK) >> 12);
    if (stateImages && stateImage > 0)
        stateImages->Draw(pDC, stateImage - 1, CPoint(bounds.left, bounds.top), ILD_TRANSPARENT);
    // The overlay number sits in the same bits of the item state and of the draw flags, so it is
    // passed on without a shift.
    if (CImageList* images = GetImageList(LVSIL_SMALL))
        images->Draw(pDC, item.iImage, icon.TopLeft(),
                     ILD_TRANSPARENT | (highlight ? ILD_BLEND50 : 0) | (item.state & LVIS_OVERLAYMASK));

    CRect labelText = label;
    labelText.left += offset / 2;
    labelText.right -= offset;
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(text, &labelText, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER | DT_END_ELLIPSIS);

    // In mode 0 only the label is highlighted, so the other columns go back to window colours.
    if (m_nDisplayMode == 0) {
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
    }
    // In mode 2 the highlight can end beyond the last column, and the focus frame drawn at the end
    // must not be cut off there. The first column's clip has to be dropped first, because
    // intersecting can only make a clip smaller.
    CRect clip = bounds;
    clip.right = std::max(clip.right, highlightRect.right);
    pDC->SelectClipRgn(nullptr);
    pDC->IntersectClipRect(&clip);

    CRect column = bounds;
    column.right = bounds.left + firstWidth;
    LVCOLUMN info{LVCF_FMT | LVCF_WIDTH, 0, 0, nullptr, 0, 0};
    // Ends when GetColumn fails past the last column. Each column starts where the one before
    // ended: widths 100, 60 and 40 from x 0 put column 1 at 100 to 160 and column 2 at 160 to 200.
    for (int nCol = 1; GetColumn(nCol, &info); ++nCol) {
        column.left = column.right;
        column.right += info.cx;
        // Comes before the test for an empty text, so that empty cells get their background too.
        // In modes 1 and 2 the highlight rectangle has already filled it.
        if (m_nDisplayMode == 0)
            pDC->FillRect(&column, &window);
        const CString cell = GetItemText(nItem, nCol);
        if (cell.IsEmpty())
            continue;
        CRect cellText = column;
        cellText.left += offset;
        cellText.right -= offset;
        pDC->DrawText(cell, &cellText,
                      DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_END_ELLIPSIS | TextAlignment(info.fmt));
    }

    if ((item.state & LVIS_FOCUSED) && GetFocus() == this)
        pDC->DrawFocusRect(&highlightRect);
    pDC->SelectClipRgn(nullptr);
}

void COwnerDrawListCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CListCtrl::OnSetFocus(pOldWnd);
    RepaintSelection();
}

void COwnerDrawListCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CListCtrl::OnKillFocus(pNewWnd);
    RepaintSelection();
}

// The highlight follows the focus: the focused row and the selected ones
// are drawn again (not while the label editor takes the focus).
void COwnerDrawListCtrl::RepaintSelection()
{
    QWidget* widget = GetWidget();
    auto* view = qobject_cast<QTreeView*>(widget);
    if (!view || FocusInside(widget))
        return;
    const bool selectionStays = (GetStyle() & LVS_SHOWSELALWAYS) != 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        const UINT state = GetItemState(i, LVIS_FOCUSED | LVIS_SELECTED);
        // The focused row is repainted in any case for its frame; a selected row only if its
        // highlight changes with the focus.
        if (!(state & LVIS_FOCUSED) && (selectionStays || !(state & LVIS_SELECTED)))
            continue;
        CRect row;
        GetItemRect(i, &row, LVIR_BOUNDS);
        // The row rectangle is in the control's coordinates, the update in the viewport's: with
        // the viewport 24 pixels down, a top of 40 becomes 16.
        const QPoint at = view->viewport()->mapFrom(view, QPoint(0, row.top));
        view->viewport()->update(QRect(0, at.y(), view->viewport()->width(), row.Height()));
    }
}
