#pragma once
// Stands in for COwnerDrawListCtrl of the program's own list controls until they reach this branch: its display mode and its edge keys.
// A report list that hands Up on its first row and Down on its last row
// to its parent as message 1165 (wParam the key, lParam 0) instead of
// moving the selection. User-interface thread only.

#include "platform/win/listctrl.h"

#include <memory>

class QObject;

enum : UINT { WM_KIV_LISTEDGE = 1165 };

class COwnerDrawListCtrl : public CListCtrl {
public:
    COwnerDrawListCtrl();
    ~COwnerDrawListCtrl() override;

    // 0, 1 or 2; a larger mode is ignored. The mode before.
    int SetDisplayMode(int nMode);
    int GetDisplayMode() const { return m_nDisplayMode; }

    // The edge keys reach the list from the moment it is attached.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

private:
    int m_nDisplayMode = 0;
    std::unique_ptr<QObject> m_pEdgeKeys;
};
