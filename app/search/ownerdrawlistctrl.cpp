/*
 * Watches the list's key presses through a Qt event filter, installed when the control is attached
 * and removed before the list goes, and tells the parent when an arrow key would leave the list at
 * either end. The display mode is only stored here, and setting a valid one repaints.
 */
#include "ownerdrawlistctrl.h"

#include "platform/win/keyboard.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>

namespace {

class CEdgeKeys : public QObject {
public:
    explicit CEdgeKeys(COwnerDrawListCtrl* list) : m_pList(list) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        const int selected = m_pList->GetNextItem(-1, LVNI_SELECTED);
        const bool edge = key == Qt::Key_Up ? selected == 0 : selected == m_pList->GetItemCount() - 1;
        // Without a selection the index is -1, which in an empty list equals the count less one;
        // the test for a negative index keeps Down from counting as an edge there.
        if (selected < 0 || !edge)
            return false;
        if (CWnd* parent = m_pList->GetParent())
            parent->SendMessage(WM_KIV_LISTEDGE, key == Qt::Key_Up ? VK_UP : VK_DOWN, 0);
        // Swallowing the key keeps the list from handling it too.
        return true;
    }

private:
    COwnerDrawListCtrl* m_pList;
};

} // namespace

COwnerDrawListCtrl::COwnerDrawListCtrl() = default;

COwnerDrawListCtrl::~COwnerDrawListCtrl()
{
    if (QWidget* widget = GetWidget(); widget && m_pEdgeKeys)
        widget->removeEventFilter(m_pEdgeKeys.get());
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

BOOL COwnerDrawListCtrl::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CListCtrl::SubclassDlgItem(nID, pParent))
        return FALSE;
    m_pEdgeKeys = std::make_unique<CEdgeKeys>(this);
    GetWidget()->installEventFilter(m_pEdgeKeys.get());
    return TRUE;
}
