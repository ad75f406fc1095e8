#pragma once
// A layer of the open area's book as the control's layer collection hands
// it to hosts: its title and scale, whether it holds the centre of the map
// window, a position or a rectangle. Positions are thousandths of a second
// of arc; longitudes are folded into -180..180 degrees first. The tests
// leave the layer's current block as it was.
// Its link is the one of the area it belongs to: when the engine sets up
// another area (or the control ends) the link is cut and the item answers
// as empty, the layer having gone with the book.
// Made and held by the layer collection; reference counted, on the
// user-interface thread.

#include "kivcollection.h"

#include "platform/core/cstring.h"

class CKivLayer;

namespace vstrnct2 {

class CKivDispLayer : public CKivCollectionItem {
    DECLARE_DISPATCH_MAP()
public:
    CKivDispLayer(CKivObjectLinkPtr link, CKivLayer* layer);

private:
    CString GetTitle() const;
    LONG GetLayerScale() const;
    // Whether the layer holds the position at the centre of the control's
    // window; FALSE without a window.
    LONG GetEnabled() const;
    // FALSE without a window.
    LONG Include(LONG latitude, LONG longitude) const;
    // An IntersectResults value; the factor is not used.
    LONG Intersect(LONG minLatitude, LONG minLongitude, LONG maxLatitude, LONG maxLongitude, const VARIANT& factor);

    // The layer while its area is the one open; null after.
    CKivLayer* Layer() const;

    CKivLayer* m_pLayer;  // of the engine's open book
};

} // namespace vstrnct2
