#pragma once
// What the map control's collections (installed areas, user areas, layers,
// palettes) and their items share. A collection holds one reference on
// each of its items and hands out more; Item takes a 0-based index and
// gives a null object for one outside 0 to Count - 1. When the collection
// lets go of an item (its end, or a user area deleted) the item is
// detached: a host that still holds it finds it answering as empty, never
// reaching an area, layer or control that may be gone.
// Made by the control for the engine, which holds them; reference counted
// automation objects of the user-interface thread.

#include "kivobjectlink.h"

#include "platform/com/automationobject.h"

#include <vector>

namespace control98 {

class CKivCollectionItem : public CAutomationObject {
public:
    // From now on the item answers as empty.
    void Detach() { m_pLink.reset(); }

protected:
    explicit CKivCollectionItem(CKivObjectLinkPtr link) : m_pLink(std::move(link)) {}

    // Null once detached.
    const CKivObjectLink* Link() const { return m_pLink.get(); }

private:
    CKivObjectLinkPtr m_pLink;
};

class CKivCollection : public CAutomationObject {
protected:
    CKivCollection() = default;
    // Detaches and releases every item.
    ~CKivCollection() override;

    // Takes over the item's first reference; the item goes last.
    void Append(CKivCollectionItem* item);
    // Detaches and releases the item at the index (which must be one).
    void RemoveAt(size_t index);
    const std::vector<CKivCollectionItem*>& Items() const { return m_items; }

    // The members Count and Item (and _Item) of every collection.
    LONG GetCount() const { return static_cast<LONG>(m_items.size()); }
    IDispatch* GetItem(LONG index);

private:
    std::vector<CKivCollectionItem*> m_items;
};

} // namespace control98
