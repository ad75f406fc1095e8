#pragma once
// The layers of the open area's book as a map control's LayerCollect
// property hands them to hosts (both controls): item 0 is the book's last
// layer, and on to its first, each an item of the control's LayerItem over
// the link of the area. Empty without a book.
// Each control derives its collection with its dispatch map. Made by the
// control for its engine at every set-up of an area; reference counted, on
// the user-interface thread.

#include "foundation/kivbook.h"

template <class Collection, class LayerItem>
class CKivLayerCollectionOf : public Collection {
protected:
    template <class LinkPtr>
    CKivLayerCollectionOf(CKivBook* book, const LinkPtr& link)
    {
        if (!book)
            return;
        for (POSITION pos = book->m_layers.GetTailPosition(); pos;)
            this->Append(new LayerItem(link, book->m_layers.GetPrev(pos)));
    }
};
