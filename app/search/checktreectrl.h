#pragma once
// CCheckTreeCtrl: the genre tree of the search condition dialog, an item's
// check box drawn as its state image (1 unchecked, 2 checked; the owner
// loads the state image list). A left click on an item's box, or the space
// key on the selected item, checks or unchecks the item with everything
// below it and brings its ancestors into line (checktree::Toggle); the
// owner is then told to recompute its buttons. Other clicks and keys are
// the tree's own. User-interface thread only.

#include "platform/win/treectrl.h"

// The window that owns the tree and enables its buttons by what is checked.
class CCheckTreeOwner {
public:
    virtual void RecomputeButtons() = 0;

protected:
    ~CCheckTreeOwner() = default;
};

class CCheckTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CCheckTreeCtrl)
public:
    enum : UINT { kUnchecked = 1, kChecked = 2 };

    // The owner stays the caller's; NULL tells no one.
    void SetOwner(CCheckTreeOwner* pOwner) { m_pOwner = pOwner; }

    BOOL IsChecked(HTREEITEM hItem) const;
    // The item's state image alone, as the owner sets it when it fills the tree.
    BOOL SetCheck(HTREEITEM hItem, BOOL bCheck);
    // The first checked item in pre-order; NULL for none.
    HTREEITEM GetFirstChecked() const;
    // The first root item and all its descendants.
    void CheckAll(BOOL bCheck);

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    void ToggleItem(HTREEITEM hItem);

    CCheckTreeOwner* m_pOwner = nullptr;
};
