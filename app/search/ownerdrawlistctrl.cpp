#include "ownerdrawlistctrl.h"

#include "platform/win/keyboard.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace {

class CPageEdgeKeys : public QObject {
public:
    explicit CPageEdgeKeys(COwnerDrawListCtrl* list) : m_pList(list) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        const int selected = m_pList->GetNextItem(-1, LVNI_SELECTED);
        const bool edge = key == Qt::Key_Up ? selected == 0 : selected == m_pList->GetCountPerPage() - 1;
        if (!edge)
            return false;
        if (CWnd* parent = m_pList->GetParent())
            parent->SendMessage(UM_LIST_PAGE_EDGE, key == Qt::Key_Up ? VK_UP : VK_DOWN, 0);
        return true;
    }

private:
    COwnerDrawListCtrl* m_pList;
};

} // namespace

COwnerDrawListCtrl::COwnerDrawListCtrl() = default;

COwnerDrawListCtrl::~COwnerDrawListCtrl()
{
    if (QWidget* widget = GetWidget(); widget && m_pKeyFilter)
        widget->removeEventFilter(m_pKeyFilter.get());
}

int COwnerDrawListCtrl::SetDisplayMode(int nMode)
{
    const int previous = m_nDisplayMode;
    if (nMode >= 0 && nMode <= 2) {
        m_nDisplayMode = nMode;
        if (GetSafeHwnd())
            Invalidate(TRUE);
    }
    return previous;
}

int COwnerDrawListCtrl::GetCountPerPage()
{
    auto* view = qobject_cast<QTreeView*>(GetWidget());
    if (!view)
        return 1;
    // Measured on the widget's own geometry, which a window not yet shown
    // has already, and a row the list holds (a blank one while it has none).
    const bool empty = GetItemCount() == 0;
    if (empty)
        InsertItem(0, "");
    const int rowHeight = view->sizeHintForRow(0);
    if (empty)
        DeleteItem(0);
    const int header = view->isHeaderHidden() ? 0 : view->header()->sizeHint().height();
    const int height = view->contentsRect().height() - header;
    // A page holds at least one row, however small the list.
    return rowHeight > 0 ? std::max(1, height / rowHeight) : 1;
}

BOOL COwnerDrawListCtrl::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CListCtrl::SubclassDlgItem(nID, pParent))
        return FALSE;
    m_pKeyFilter = std::make_unique<CPageEdgeKeys>(this);
    GetWidget()->installEventFilter(m_pKeyFilter.get());
    return TRUE;
}
