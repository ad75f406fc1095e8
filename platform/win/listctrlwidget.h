#pragma once
// The widget of a list control: rows of Qt's tree widget without
// branches, whose states (selected, focused) are the control's record. Qt's
// selection only shows that record: a change the user makes in Qt is asked
// of the parent (LVN_ITEMCHANGING) once the event that made it is handled,
// and put back when refused. The icon views are Qt's list view over the
// same rows and selection, laid over the tree. Private to the platform
// library; user-interface thread only.

#include "itemviewwidget.h"
#include "listctrl.h"

#include <vector>

class CListCtrlWidget : public CItemViewWidget {
public:
    CListCtrlWidget(CWnd* pWnd, DWORD dwStyle, QWidget* pParent);
    ~CListCtrlWidget() override;

    int InsertColumn(int nCol, const LVCOLUMN& column);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMN& column) const;
    BOOL SetColumn(int nCol, const LVCOLUMN& column);

    int InsertItem(const LVITEM& item);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    BOOL GetItem(LVITEM& item) const;
    BOOL SetItem(const LVITEM& item);
    CString ItemText(int nItem, int nSubItem) const;
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    int FindItem(const LVFINDINFO& info, int nStart) const;
    BOOL EnsureVisible(int nItem);
    BOOL GetItemRect(int nItem, RECT& rect, UINT nCode) const;
    BOOL SortItems(PFNLVCOMPARE pfnCompare, LPARAM lParamSort);
    CEdit* EditLabel(int nItem);

    DWORD View() const { return m_nView; }
    // FALSE for a value that is no view.
    bool SetView(DWORD iView);
    CImageList* NormalImageList() const { return m_pNormalImages; }
    // The large-icon view's images from now on (the caller's); the ones
    // before.
    CImageList* SetNormalImageList(CImageList* pImageList);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void InputDone() override;
    void ShowRecord() override { ShowStates(); }
    void NotifyClick(UINT code, const QPoint& point) override;
    void RefreshIcons() override;
    void EditLabelOf(QTreeWidgetItem* item) override;
    void NotifyEndLabelEdit(const CString* text) override;

private:
    class CIconView;

    struct CStateChange {
        QTreeWidgetItem* item;
        UINT newState;
    };

    QTreeWidgetItem* Row(int nItem) const;
    static UINT StateOf(const QTreeWidgetItem* item);
    static LPARAM DataOf(const QTreeWidgetItem* item);
    bool Sorted() const;
    // Where a row of that text goes in a sorted list.
    int SortedRow(const CString& text, const QTreeWidgetItem* except) const;
    void PlaceSorted(QTreeWidgetItem* item);
    void ApplyColumnFormat(QTreeWidgetItem* item, int nCol) const;
    void ShowImage(QTreeWidgetItem* item) const;
    // The icon view shows, sized for its images, or hides for report view.
    void ShowView();
    // NM_CLICK, NM_DBLCLK or NM_RCLICK on a row (-1 for none) at a point of
    // the client area.
    void NotifyRowClick(UINT code, int nItem, int nSubItem, const QPoint& client);

    // The rows whose states change: those losing a state first, then the
    // others, each asked and told; a gain that would make a second
    // selected row of a single-selection list, or a second focused row,
    // is left out. Stops when a handler changed the rows.
    void ChangeStates(std::vector<CStateChange> changes);
    bool ChangeState(QTreeWidgetItem* item, UINT newState);
    // The states another row than item holds that only one row may.
    UINT HeldElsewhere(const QTreeWidgetItem* item) const;
    // Qt's selection from the record.
    void ShowStates();
    // Takes the user's change from Qt's selection.
    void OnSelectionShown();
    void TakeUserChange();
    // The rows changed (inserted, deleted, moved): pending notifications
    // of the old rows stop.
    void RowsChanged() { ++m_nGeneration; }

    std::vector<int> m_formats;  // LVCFMT_ of each column
    int m_nColumns = 0;
    bool m_bPending = false;     // the user changed Qt's selection during the event
    unsigned m_nGeneration = 0;
    QTreeWidgetItem* m_pEditItem = nullptr;
    DWORD m_nView;
    CIconView* m_pIconView;  // a child widget, deleted with it
    CImageList* m_pNormalImages = nullptr;
};
