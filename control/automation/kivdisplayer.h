#pragma once
// A layer of the open area's book as the control's layer collection hands
// it to hosts (foundation/kivdisplayer.h), over this control's tests of a
// layer, which choose blocks in the set they are given. Made and held by
// the layer collection; reference counted, on the user-interface thread.

#include "kivcollection.h"

#include "controlcore/kivdisplayer.h"

namespace vstrnct2 {

// The control's tests of a layer for its layer items.
struct CKivLayerTests {
    static bool Contains(controlcore::CShownBlocks& shown, const CKivLayer& layer, const CLatLong& position);
    static int Intersect(controlcore::CShownBlocks& shown, const CKivLayer& layer, const CLatLong& corner1,
                         const CLatLong& corner2);
    static bool WindowToLatLong(const CKivMapEngine& engine, const POINT& point, CLatLong& position);
};

class CKivDispLayer : public CKivDispLayerOf<CKivObjectLink, CKivLayerTests> {
    DECLARE_DISPATCH_MAP()
public:
    using CKivDispLayerOf::CKivDispLayerOf;
};

} // namespace vstrnct2
