#pragma once
// COwnerDrawDelegate: lets an owner-drawn control draw the items of its Qt
// item view itself, as the old owner-drawn controls did on the window's
// device context. Each cell's part of an item is drawn on an image of the
// item's whole line through a CDC (so that a control drawing across its
// columns sees one surface) and copied into the view. Owned by the view;
// user-interface thread only.

#include "platform/win/drawitem.h"

#include <QtWidgets/QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

class COwnerDrawDelegate : public QStyledItemDelegate {
public:
    // Draws one item: dis.hDC is a context on an image of the item's line,
    // dis.rcItem the line on it (top 0), from the control's left edge to
    // its right edge; a line with a check box has it drawn already, and
    // rcItem begins right of it.
    using DrawFunction = std::function<void(DRAWITEMSTRUCT& dis)>;

    // bToRightEdge: the last column's part reaches the view's right edge
    // (a highlight that covers the whole line shows there too).
    COwnerDrawDelegate(QAbstractItemView* pView, DrawFunction draw, bool bToRightEdge);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // One line of text high, whatever line feeds the text holds (they part
    // columns, not lines).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QAbstractItemView* m_pView;
    DrawFunction m_draw;
    bool m_bToRightEdge;
};
