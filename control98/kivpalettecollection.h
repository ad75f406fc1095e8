#pragma once
// The palettes of the book shelf's palette list, in its order, as the
// control's PaletteCollect property hands them to hosts; an item's
// PaletteID is its position.
// Made by the control for its engine once; reference counted, on the
// user-interface thread.

#include "kivcollection.h"

namespace control98 {

class CKivPaletteCollection : public CKivCollection {
    DECLARE_DISPATCH_MAP()
public:
    explicit CKivPaletteCollection(const CKivObjectLinkPtr& link);
};

} // namespace control98
