#pragma once
// An area of the book shelf as the control's area collections hand it to
// hosts (controlcore/kivdisparea.h): its title and code, and whether the
// area's map holds a position or a rectangle and at which layer.
// Made and held by an area or user-area collection; reference counted, on
// the user-interface thread.

#include "kivcollection.h"

#include "controlcore/kivdisparea.h"

namespace control98 {

class CKivDispArea : public CKivDispAreaOf<CKivObjectLink> {
    DECLARE_DISPATCH_MAP()
public:
    using CKivDispAreaOf::CKivDispAreaOf;

private:
    // The title of the area's entry; empty once the entry or the item is gone.
    CString GetTitle() const;
    // Whether a layer of the area's book holds the position in its plane.
    // FALSE while the control has no window.
    LONG Include(LONG latitude, LONG longitude);
    // The scale of the current block of the widest (mode 0, lmMostWide) or
    // the narrowest (mode 3, lmMostNarrow) layer holding the position; 0 for
    // another mode, none, or no window. The layer scale is not used.
    LONG IncludeLayer(LONG latitude, LONG longitude, SHORT layerMode, LONG layerScale);
    // The scale of the narrowest layer of at least the scale that covers the
    // rectangle completely; 0 for none.
    LONG IntersectLayer(LONG minLatitude, LONG minLongitude, LONG maxLatitude, LONG maxLongitude, LONG layerScale);
};

} // namespace control98
