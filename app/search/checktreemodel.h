#pragma once
// The rule of the genre tree's check boxes (the condition dialog's
// CCheckTreeCtrl), kept apart from the tree control: each item is
// unchecked (state image 1) or checked (2); a click on an item's box, or
// the space key on it, gives the item and all its descendants the state
// opposite to its own, and then each ancestor up from its parent is
// checked exactly when none of its children is unchecked. Items are
// numbered in the order they are added. User-interface thread only.

#include <cstddef>
#include <vector>

class CCheckTreeModel {
public:
    enum : int { kUnchecked = 1, kChecked = 2 };

    // A new unchecked item under nParent (-1: a root); its number.
    int AddItem(int nParent);
    int GetState(int nItem) const { return m_items[static_cast<size_t>(nItem)].state; }
    bool IsChecked(int nItem) const { return GetState(nItem) == kChecked; }
    // The click on the item's box, or space on it.
    void Toggle(int nItem);
    // The first checked item in pre-order; -1 for none.
    int GetFirstChecked() const;
    // The first root and all its descendants checked or unchecked.
    void CheckAll(bool bCheck);
    int GetCount() const { return static_cast<int>(m_items.size()); }

private:
    struct CItem {
        int parent;
        std::vector<int> children;
        int state = kUnchecked;
    };

    void SetSubtree(int nItem, int state);
    int FirstCheckedIn(int nItem) const;

    std::vector<CItem> m_items;
    std::vector<int> m_roots;
};
