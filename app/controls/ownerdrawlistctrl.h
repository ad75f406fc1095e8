#pragma once
// COwnerDrawListCtrl: a list in report view that draws its rows itself, so
// that the highlight of a selected row covers the label of the first
// column (display mode 0), every column (1) or the whole row to the
// control's right edge (2). At the top and bottom rows it hands Up and Down
// to its parent as message 1165, so that a dialog can move on to the
// control above or below. Embedded by the dialogs that show search results,
// registered points and handheld exports, which own it; user-interface
// thread only.

#include "platform/win/drawitem.h"
#include "platform/win/listctrl.h"

#include <memory>

class QObject;

enum : UINT {
    // Up (wParam VK_UP) on the first row or Down (VK_DOWN) on the last,
    // sent to the parent; lParam 0.
    WM_KIV_LISTEDGE = 1165,
};

class COwnerDrawListCtrl : public CListCtrl {
public:
    COwnerDrawListCtrl();
    ~COwnerDrawListCtrl() override;

    // 0, 1 or 2; a larger mode is ignored. The mode before.
    int SetDisplayMode(int nMode);
    int GetDisplayMode() const { return m_nDisplayMode; }

    // One row, on the context of lpDIS (rcItem: the row's line).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;
    // A list of a dialog's layout draws and keys as one made here.
    void PreSubclassWindow() override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    class CEdgeKeys;

    // The view draws through DrawItem and hands its edge keys over.
    void TakeOverView(QWidget* widget);
    // TRUE when the key went to the parent instead of the list.
    bool OnEdgeKey(UINT nChar);
    bool Highlighted(int nItem) const;
    void RepaintSelection();

    int m_nDisplayMode = 0;
    std::unique_ptr<CEdgeKeys> m_pEdgeKeys;
};
