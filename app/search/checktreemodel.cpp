/*
 * Items are linked by index in one vector, siblings in the order added.
 */
#include "checktreemodel.h"

int CCheckTreeModel::AddItem(int nParent)
{
    const int item = static_cast<int>(m_items.size());
    m_items.push_back({nParent});
    // Taken after push_back, which may move the items and leave earlier references dangling.
    int& first = nParent < 0 ? m_nFirstRoot : m_items[static_cast<size_t>(nParent)].firstChild;
    int& last = nParent < 0 ? m_nLastRoot : m_items[static_cast<size_t>(nParent)].lastChild;
    if (last >= 0)
        m_items[static_cast<size_t>(last)].next = item;
    else
        first = item;
    last = item;
    return item;
}
