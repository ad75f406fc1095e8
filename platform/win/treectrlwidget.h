#pragma once
// The widget of a tree control: Qt's tree widget whose items carry their
// handles, and whose one selected item is the control's record. Qt's
// selection only shows that record: a move the user makes in Qt is asked
// of the parent (TVN_SELCHANGING) once the event that made it is handled,
// and put back when refused. A left-button drag of an item is reported as
// TVN_BEGINDRAG and left to the parent from there. Private to the platform
// library; user-interface thread only.

#include "itemviewwidget.h"
#include "treectrl.h"

#include <unordered_map>

class CTreeCtrlWidget : public CItemViewWidget {
public:
    CTreeCtrlWidget(CWnd* pWnd, DWORD dwStyle, QWidget* pParent);
    ~CTreeCtrlWidget() override;

    QTreeWidgetItem* Item(HTREEITEM hItem) const;
    HTREEITEM InsertItem(const TVINSERTSTRUCT& insert);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    BOOL GetItem(TVITEM& item) const;
    BOOL SetItem(const TVITEM& item);
    UINT GetItemState(HTREEITEM hItem) const;
    UINT Count() const { return static_cast<UINT>(m_items.size()); }
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL SelectItem(HTREEITEM hItem, UINT action);
    BOOL SelectDropTarget(HTREEITEM hItem);
    BOOL EnsureVisible(HTREEITEM hItem);
    HTREEITEM HitTest(POINT client, UINT& flags) const;
    BOOL GetItemRect(HTREEITEM hItem, RECT& rect, bool textOnly) const;
    CImageList* CreateDragImage(HTREEITEM hItem) const;
    CEdit* EditLabel(HTREEITEM hItem);
    CImageList* GetStateImageList() const { return m_pStateImages; }
    // The state images from now on (the list stays the caller's); the one before.
    CImageList* SetStateImageList(CImageList* pImageList);

protected:
    void InputDone() override;
    void ShowRecord() override { ShowSelection(); }
    void NotifyClick(UINT code, const QPoint& point) override;
    void RefreshIcons() override;
    void EditLabelOf(QTreeWidgetItem* item) override;
    void NotifyEndLabelEdit(const CString* text) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static HTREEITEM HandleOf(const QTreeWidgetItem* item);
    // The item's handle, its state and its data, as notifications give them.
    TVITEM Described(HTREEITEM hItem) const;
    void ShowImage(QTreeWidgetItem* item) const;
    // The width the state images take left of the item's image (0 without them).
    int StateImageWidth() const;
    bool OnStateImage(const QPoint& viewportPoint) const;
    // The text's rectangle in the viewport.
    QRect LabelRect(QTreeWidgetItem* item) const;
    // Where a new item goes among the parent's children.
    int InsertionRow(QTreeWidgetItem* parent, HTREEITEM hInsertAfter, const CString& text) const;
    void Forget(QTreeWidgetItem* item);
    bool Contains(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* item) const;
    void ShowSelection();
    void OnCurrentShown();

    std::unordered_map<quintptr, QTreeWidgetItem*> m_items;
    quintptr m_nLastHandle = 0;
    HTREEITEM m_hSelected = nullptr;
    HTREEITEM m_hDropTarget = nullptr;
    CImageList* m_pStateImages = nullptr;
    HTREEITEM m_hEditItem = nullptr;
    bool m_bPending = false;         // the user moved Qt's selection during the event
    UINT m_nInputAction = TVC_UNKNOWN;
    HTREEITEM m_hPressed = nullptr;  // the item the left button went down on
    QPoint m_pressPoint;
    bool m_bDragging = false;        // TVN_BEGINDRAG was sent for this press
    bool m_bStatePress = false;      // the left button went down on a state image
};
