#include "checktreemodel.h"

#include <algorithm>

int CCheckTreeModel::AddItem(int nParent)
{
    const int item = static_cast<int>(m_items.size());
    m_items.push_back({nParent, {}});
    if (nParent < 0)
        m_roots.push_back(item);
    else
        m_items[static_cast<size_t>(nParent)].children.push_back(item);
    return item;
}

void CCheckTreeModel::SetSubtree(int nItem, int state)
{
    CItem& item = m_items[static_cast<size_t>(nItem)];
    item.state = state;
    for (const int child : item.children)
        SetSubtree(child, state);
}

void CCheckTreeModel::Toggle(int nItem)
{
    SetSubtree(nItem, IsChecked(nItem) ? kUnchecked : kChecked);
    for (int parent = m_items[static_cast<size_t>(nItem)].parent; parent >= 0;
         parent = m_items[static_cast<size_t>(parent)].parent) {
        CItem& item = m_items[static_cast<size_t>(parent)];
        const bool allChecked =
            std::none_of(item.children.begin(), item.children.end(), [this](int child) { return !IsChecked(child); });
        item.state = allChecked ? kChecked : kUnchecked;
    }
}

int CCheckTreeModel::FirstCheckedIn(int nItem) const
{
    if (IsChecked(nItem))
        return nItem;
    for (const int child : m_items[static_cast<size_t>(nItem)].children)
        if (const int found = FirstCheckedIn(child); found >= 0)
            return found;
    return -1;
}

int CCheckTreeModel::GetFirstChecked() const
{
    for (const int root : m_roots)
        if (const int found = FirstCheckedIn(root); found >= 0)
            return found;
    return -1;
}

void CCheckTreeModel::CheckAll(bool bCheck)
{
    if (!m_roots.empty())
        SetSubtree(m_roots.front(), bCheck ? kChecked : kUnchecked);
}
