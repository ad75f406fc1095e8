/*
 * Paints one cell of an item view by letting a callback draw the item's whole line on an image,
 * then copying the cell's slice into the view. The Qt style state reaches the callback as
 * DRAWITEMSTRUCT flags, and a check box is added last in the view's own style. With several
 * columns the callback runs again for each cell painted, on a new image.
 */
#include "ownerdrawdelegate.h"

#include "platform/gdi/dc.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>

COwnerDrawDelegate::COwnerDrawDelegate(QAbstractItemView* pView, DrawFunction draw, bool bToRightEdge)
    : QStyledItemDelegate(pView), m_pView(pView), m_draw(std::move(draw)), m_bToRightEdge(bToRightEdge)
{
}

void COwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The line in the control's client coordinates (the view's widget,
    // which holds the viewport).
    const QPoint viewportAt = m_pView->viewport()->pos();
    const QRect cell = option.rect;
    const int width = m_pView->width();
    // A check box is the view's own, as the check list box drew it before
    // the line.
    QStyleOptionViewItem check(option);
    initStyleOption(&check, index);
    const bool checkable = (check.features & QStyleOptionViewItem::HasCheckIndicator) != 0;
    QStyle* style = m_pView->style();
    if (checkable) {
        check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &check, m_pView);
        check.state &= ~QStyle::State_HasFocus;
        check.state |= check.checkState == Qt::Checked         ? QStyle::State_On
                       : check.checkState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                                  : QStyle::State_Off;
    }
    // At least 1 by 1, because a QImage without width or height is null and cannot be painted on.
    QImage line(std::max(width, 1), std::max(cell.height(), 1), QImage::Format_RGB32);
    line.fill(Qt::white);
    {
        // The inner scope destroys the context before the image is copied.
        CDC dc(&line);
        DRAWITEMSTRUCT dis{};
        dis.itemID = static_cast<UINT>(index.row());
        dis.itemAction = ODA_DRAWENTIRE;
        if (option.state & QStyle::State_Selected)
            dis.itemState |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus)
            dis.itemState |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled))
            dis.itemState |= ODS_DISABLED;
        dis.hDC = dc.GetSafeHdc();
        // The check box rectangle is in viewport coordinates, the image in the control's: a box
        // ending at pixel 16 in a viewport at x 2 gives a left edge of 19.
        dis.rcItem = RECT{checkable ? check.rect.right() + 1 + viewportAt.x() : 0, 0, width, cell.height()};
        m_draw(dis);
    }
    QRect target = cell;
    const bool lastColumn = index.column() == m_pView->model()->columnCount(index.parent()) - 1;
    if (m_bToRightEdge && lastColumn)
        target.setRight(m_pView->viewport()->width() - 1);
    // The image holds this line alone, so the slice starts at y 0 whatever the cell's top.
    const QRect source(target.left() + viewportAt.x(), 0, target.width(), target.height());
    painter->drawImage(target, line, source);
    // Drawn after the copy, since the opaque image would cover it.
    if (checkable)
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, m_pView);
}

QSize COwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem line(option);
    initStyleOption(&line, index);
    // Qt shows a line feed as a line separator.
    line.text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    line.text = line.text.section(QChar::LineSeparator, 0, 0);
    return m_pView->style()->sizeFromContents(QStyle::CT_ItemViewItem, &line, QSize(), m_pView);
}
