/*
 * Keeps one reference to each item and detaches the item before releasing it, because a host may
 * hold its own reference and keep the object alive.
 */
#include "kivcollection.h"

namespace control98 {

CKivCollection::~CKivCollection()
{
    for (CKivCollectionItem* item : m_items) {
        item->Detach();
        item->Release();
    }
}

void CKivCollection::Append(CKivCollectionItem* item)
{
    // Takes over the caller's reference, as none is added here.
    m_items.push_back(item);
}

void CKivCollection::RemoveAt(size_t index)
{
    CKivCollectionItem* const item = m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    item->Detach();
    item->Release();
}

IDispatch* CKivCollection::GetItem(LONG index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    // TRUE adds a reference, which the caller must release.
    return m_items[static_cast<size_t>(index)]->GetIDispatch(TRUE);
}

} // namespace control98
