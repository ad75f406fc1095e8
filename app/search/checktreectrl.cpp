/*
 * Clicks and the space key become calls of the shared check rule, which reaches the control's
 * items through the small adapter CTreeWalk. The checks are held nowhere but in the items' state
 * images, so reading or setting one means reading or setting those bits. ToggleItem changes the
 * tree first and then tells the owner, so the owner sees the finished state; SetCheck and CheckAll
 * do not tell it.
 */
#include "checktreectrl.h"

#include "checktreemodel.h"

#include "platform/win/keyboard.h"

IMPLEMENT_DYNAMIC(CCheckTreeCtrl, CTreeCtrl)

namespace {

// The tree control as the check rule walks it.
template <class Tree>
class CTreeWalk {
public:
    using Item = HTREEITEM;
    explicit CTreeWalk(Tree& tree) : m_tree(tree) {}

    static Item None() { return nullptr; }
    Item FirstRoot() const { return m_tree.GetRootItem(); }
    Item Parent(Item item) const { return m_tree.GetParentItem(item); }
    Item FirstChild(Item item) const { return m_tree.GetChildItem(item); }
    Item NextSibling(Item item) const { return m_tree.GetNextSiblingItem(item); }
    bool IsChecked(Item item) const { return m_tree.IsChecked(item) != FALSE; }
    void SetChecked(Item item, bool bCheck) { m_tree.SetCheck(item, bCheck); }

private:
    Tree& m_tree;
};

} // namespace

BOOL CCheckTreeCtrl::IsChecked(HTREEITEM hItem) const
{
    // The image index sits in bits 12 to 15 of the state, so checked is 2 << 12 = 0x2000; an item
    // without a state image compares as unchecked.
    return GetItemState(hItem, TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(kChecked);
}

BOOL CCheckTreeCtrl::SetCheck(HTREEITEM hItem, BOOL bCheck)
{
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(bCheck ? kChecked : kUnchecked), TVIS_STATEIMAGEMASK);
}

HTREEITEM CCheckTreeCtrl::GetFirstChecked() const { return checktree::FirstChecked(CTreeWalk<const CCheckTreeCtrl>(*this)); }

void CCheckTreeCtrl::CheckAll(BOOL bCheck)
{
    CTreeWalk<CCheckTreeCtrl> walk(*this);
    checktree::CheckAll(walk, bCheck != FALSE);
}

void CCheckTreeCtrl::ToggleItem(HTREEITEM hItem)
{
    CTreeWalk<CCheckTreeCtrl> walk(*this);
    checktree::Toggle(walk, hItem);
    if (m_pOwner)
        m_pOwner->RecomputeButtons();
}

void CCheckTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT where = 0;
    const HTREEITEM hItem = HitTest(point, &where);
    if (hItem && (where & TVHT_ONITEMSTATEICON))
        ToggleItem(hItem);
    else
        CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CCheckTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // With nothing selected, space goes on to the tree's own handling.
    const HTREEITEM hItem = nChar == VK_SPACE ? GetSelectedItem() : nullptr;
    if (hItem)
        ToggleItem(hItem);
    else
        CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}
