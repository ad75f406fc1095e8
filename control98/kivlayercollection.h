#pragma once
// The layers of the open area's book as the control's LayerCollect
// property hands them to hosts: item 0 is the book's last layer, and on to
// its first. Empty without a book.
// Made by the control for its engine at every set-up of an area, with the
// link of that area; reference counted, on the user-interface thread.

#include "kivcollection.h"

#include "controlcore/kivlayercollection.h"

namespace control98 {

class CKivDispLayer;

class CKivLayerCollection : public CKivLayerCollectionOf<CKivCollection, CKivDispLayer> {
    DECLARE_DISPATCH_MAP()
public:
    CKivLayerCollection(CKivBook* book, const CKivObjectLinkPtr& link);
};

} // namespace control98
