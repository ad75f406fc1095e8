#pragma once
// What the map controls' collections (installed areas, user areas, layers,
// palettes) and their items share. A collection holds one reference on
// each of its items and hands out more; Item takes a 0-based index and
// gives a null object for one outside 0 to Count - 1. When the collection
// lets go of an item (its end, or a user area deleted) the item is
// detached: a host that still holds it finds it answering as empty, never
// reaching an area, layer or control that may be gone.
// Both controls use it over their own object link (kivobjectlink.h).
// Made by a control for its engine, which holds them; reference counted
// automation objects of the user-interface thread.

#include "platform/com/automationobject.h"

#include <memory>
#include <vector>

template <class Link>
class CKivCollectionItemOf : public CAutomationObject {
public:
    // From now on the item answers as empty.
    void Detach() { m_pLink.reset(); }

protected:
    explicit CKivCollectionItemOf(std::shared_ptr<Link> link) : m_pLink(std::move(link)) {}

    // Null once detached.
    const Link* GetLink() const { return m_pLink.get(); }

private:
    std::shared_ptr<Link> m_pLink;
};

template <class Item>
class CKivCollectionOf : public CAutomationObject {
protected:
    CKivCollectionOf() = default;
    // Detaches and releases every item.
    ~CKivCollectionOf() override
    {
        for (Item* item : m_items) {
            item->Detach();
            item->Release();
        }
    }

    // Takes over the item's first reference; the item goes last.
    void Append(Item* item) { m_items.push_back(item); }
    // Detaches and releases the item at the index (which must be one).
    void RemoveAt(size_t index)
    {
        Item* const item = m_items[index];
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        item->Detach();
        item->Release();
    }
    const std::vector<Item*>& Items() const { return m_items; }

    // The members Count and Item (and _Item) of every collection.
    LONG GetCount() const { return static_cast<LONG>(m_items.size()); }
    IDispatch* GetItem(LONG index)
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return m_items[static_cast<size_t>(index)]->GetIDispatch(TRUE);
    }

private:
    std::vector<Item*> m_items;
};
