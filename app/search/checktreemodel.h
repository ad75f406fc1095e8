#pragma once
// The rule of the genre tree's check boxes (the condition dialog's
// CCheckTreeCtrl): each item is unchecked (state image 1) or checked (2);
// a click on an item's box, or the space key on it, gives the item and all
// its descendants the state opposite to its own, and then each ancestor up
// from its parent is checked exactly when none of its children is
// unchecked.
//
// The rule works on any tree that offers, for its Item type and its
// None() item: FirstRoot(), Parent(item), FirstChild(item),
// NextSibling(item), IsChecked(item) and SetChecked(item, bool). The tree
// control and CCheckTreeModel below both follow it.

#include <cstddef>
#include <vector>

namespace checktree {

template <class Tree>
void CheckSubtree(Tree& tree, typename Tree::Item item, bool bCheck)
{
    tree.SetChecked(item, bCheck);
    for (auto child = tree.FirstChild(item); child != tree.None(); child = tree.NextSibling(child))
        CheckSubtree(tree, child, bCheck);
}

template <class Tree>
void Toggle(Tree& tree, typename Tree::Item item)
{
    CheckSubtree(tree, item, !tree.IsChecked(item));
    for (auto parent = tree.Parent(item); parent != tree.None(); parent = tree.Parent(parent)) {
        bool allChecked = true;
        for (auto child = tree.FirstChild(parent); child != tree.None() && allChecked;
             child = tree.NextSibling(child))
            allChecked = tree.IsChecked(child);
        tree.SetChecked(parent, allChecked);
    }
}

// The first checked item in pre-order: the item, then its first child,
// else its next sibling, else the next sibling of the nearest ancestor
// that has one.
template <class Tree>
typename Tree::Item FirstChecked(const Tree& tree)
{
    auto item = tree.FirstRoot();
    while (item != tree.None()) {
        if (tree.IsChecked(item))
            return item;
        if (auto child = tree.FirstChild(item); child != tree.None()) {
            item = child;
            continue;
        }
        while (item != tree.None() && tree.NextSibling(item) == tree.None())
            item = tree.Parent(item);
        if (item != tree.None())
            item = tree.NextSibling(item);
    }
    return tree.None();
}

// The first root and all its descendants.
template <class Tree>
void CheckAll(Tree& tree, bool bCheck)
{
    if (const auto root = tree.FirstRoot(); root != tree.None())
        CheckSubtree(tree, root, bCheck);
}

} // namespace checktree

// The rule on a tree of numbered items, numbered in the order they are
// added. User-interface thread only.
class CCheckTreeModel {
public:
    enum : int { kUnchecked = 1, kChecked = 2 };
    using Item = int;

    // A new unchecked item under nParent (-1: a root), after its last
    // child; its number.
    int AddItem(int nParent);
    int GetState(int nItem) const { return At(nItem).state; }
    bool IsChecked(int nItem) const { return GetState(nItem) == kChecked; }
    // The click on the item's box, or space on it.
    void Toggle(int nItem) { checktree::Toggle(*this, nItem); }
    // The first checked item in pre-order; -1 for none.
    int GetFirstChecked() const { return checktree::FirstChecked(*this); }
    // The first root and all its descendants checked or unchecked.
    void CheckAll(bool bCheck) { checktree::CheckAll(*this, bCheck); }
    int GetCount() const { return static_cast<int>(m_items.size()); }

    // What the rule walks.
    static constexpr int None() { return -1; }
    int FirstRoot() const { return m_nFirstRoot; }
    int Parent(int nItem) const { return At(nItem).parent; }
    int FirstChild(int nItem) const { return At(nItem).firstChild; }
    int NextSibling(int nItem) const { return At(nItem).next; }
    void SetChecked(int nItem, bool bCheck) { m_items[static_cast<size_t>(nItem)].state = bCheck ? kChecked : kUnchecked; }

private:
    struct CItem {
        int parent;
        int firstChild = -1;
        int lastChild = -1;
        int next = -1;
        int state = kUnchecked;
    };
    const CItem& At(int nItem) const { return m_items[static_cast<size_t>(nItem)]; }

    std::vector<CItem> m_items;
    int m_nFirstRoot = -1;
    int m_nLastRoot = -1;
};
