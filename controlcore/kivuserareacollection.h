#pragma once
// What the user-area collections of both map controls share: every
// collection over one book shelf knows the others (a shelf is shared by all
// the controls of a module, each of which has its own collection), so that
// an area that leaves the shelf through one collection leaves every
// collection that lists it, and a host never finds listed, counted or
// handed out an area the shelf no longer has. A collection lists an area
// once, also when it is appended again (the shelf then files the new book
// under the code in place of the old). A shelf that goes takes its areas
// out of every collection over it, which from then on lists nothing.
// Collection is the edition's collection over its items, Area its area
// item (CKivDispAreaOf). Reference counted automation objects of the
// user-interface thread; the list of the live ones is the module's own.

#include "platform/core/cstring.h"

#include <algorithm>
#include <vector>

template <class Collection, class Area>
class CKivUserAreaCollectionOf : public Collection {
public:
    // The shelf is about to go: every collection over it lets go of its
    // items and is over no shelf any more (a new shelf may come at the
    // same address).
    static void ShelfGone(const void* shelf)
    {
        for (CKivUserAreaCollectionOf* collection : Live())
            if (collection->m_pShelf == shelf) {
                while (!collection->Items().empty())
                    collection->RemoveAt(collection->Items().size() - 1);
                collection->m_pShelf = nullptr;
            }
    }

protected:
    // shelf: the shelf the areas are filed on, only compared.
    explicit CKivUserAreaCollectionOf(const void* shelf) : m_pShelf(shelf) { Live().push_back(this); }
    ~CKivUserAreaCollectionOf() override { std::erase(Live(), this); }

    // Whether the collection lists the areas of this shelf (not one gone).
    bool IsOver(const void* shelf) const { return shelf && shelf == m_pShelf; }
    // The area's item goes last, unless an item of its code is listed
    // already (the host's hold on it then stays good): the item is released.
    void ListArea(Area* area)
    {
        if (Lists(area->GetAreaCode()))
            area->Release();
        else
            this->Append(area);
    }
    // Whether an item of the code is listed here.
    bool Lists(const CString& code) const
    {
        return std::any_of(this->Items().begin(), this->Items().end(),
                           [&code](const auto* item) { return static_cast<const Area*>(item)->GetAreaCode() == code; });
    }
    // Whether another collection over the same shelf lists the code.
    bool ListedElsewhere(const CString& code) const
    {
        return std::any_of(Live().begin(), Live().end(), [&](const CKivUserAreaCollectionOf* other) {
            return other != this && other->m_pShelf == m_pShelf && other->Lists(code);
        });
    }
    // The code left the shelf: every collection over it, this one
    // included, lets go of its item of the code.
    void LeftShelf(const CString& code) const { LeftShelf(m_pShelf, code); }

public:
    // The code left the shelf by another way than a collection (the user
    // area list loaded afresh).
    static void LeftShelf(const void* shelf, const CString& code)
    {
        for (CKivUserAreaCollectionOf* collection : Live())
            if (collection->m_pShelf == shelf)
                collection->Forget(code);
    }

private:
    void Forget(const CString& code)
    {
        for (size_t i = this->Items().size(); i-- > 0;)
            if (static_cast<const Area*>(this->Items()[i])->GetAreaCode() == code)
                this->RemoveAt(i);
    }
    static std::vector<CKivUserAreaCollectionOf*>& Live()
    {
        static std::vector<CKivUserAreaCollectionOf*> live;
        return live;
    }

    const void* m_pShelf;
};
