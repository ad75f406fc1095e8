#pragma once
// Stands in for COwnerDrawListCtrl of the program's list controls until they come: the display mode, the rows that fit a page, and the page-edge keys.
// A report list whose Up key on the first row and Down key on the last
// row that fits the page go to the parent as message 0x48D (wParam the
// key) instead of moving the selection. User-interface thread only.

#include "platform/win/listctrl.h"

#include <memory>

class QObject;

enum : UINT { UM_LIST_PAGE_EDGE = 0x048D };

class COwnerDrawListCtrl : public CListCtrl {
public:
    COwnerDrawListCtrl();
    ~COwnerDrawListCtrl() override;

    // Modes 0 to 2; a larger one is ignored. The previous mode.
    int SetDisplayMode(int nMode);
    int GetDisplayMode() const { return m_nDisplayMode; }
    // The rows that fit the list's client area, at least one.
    int GetCountPerPage();

    // The page-edge keys reach the list from the moment it is attached.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

private:
    int m_nDisplayMode = 0;
    std::unique_ptr<QObject> m_pKeyFilter;
};
