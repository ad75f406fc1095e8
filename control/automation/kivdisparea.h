#pragma once
// An area of the module's book shelf as the control's area and user-area
// collections hand it to hosts (controlcore/kivdisparea.h): its title and
// code, whether the area's map holds a position or a rectangle and at
// which layer, and the drive its CD-ROM lies in. The item keeps only the
// code and looks the area up at each call, so an area taken off the shelf
// answers as empty.
// Made and held by an area or user-area collection; reference counted, on
// the user-interface thread.

#include "kivcollection.h"

#include "controlcore/kivdisparea.h"

namespace vstrnct2 {

class CKivBookCatalog;

class CKivDispArea : public CKivDispAreaOf<CKivObjectLink> {
    DECLARE_DISPATCH_MAP()
public:
    using CKivDispAreaOf::CKivDispAreaOf;

private:
    // The title of the area's description; empty once the area, its
    // description or the item is gone.
    CString GetTitle() const;
    // Whether a layer of the area's book holds the position in its plane.
    // FALSE while the control has no window.
    LONG Include(LONG latitude, LONG longitude);
    // The scale of the widest (mode 0, lmMostWide) or the narrowest (mode 3,
    // lmMostNarrow) layer holding the position; 0 for another mode, none,
    // or no window. The layer scale is not used.
    LONG IncludeLayer(LONG latitude, LONG longitude, SHORT layerMode, LONG layerScale);
    // The scale of the narrowest layer of at least the scale that covers the
    // rectangle completely; 0 for none.
    LONG IntersectLayer(LONG minLatitude, LONG minLongitude, LONG maxLatitude, LONG maxLongitude, LONG layerScale);
    // The drive ("Q:") of the area's CD-ROM; empty when its data lies on
    // none.
    CString GetDrive() const;
    // The user moved the area's CD-ROM to the drive ("E", "E:" or "E:\");
    // FALSE, changing nothing, when that is no CD-ROM drive.
    LONG ChangeDrive(LPCTSTR drive);

    // The catalogue the area is filed in; null once the item is detached or
    // the module has no shelf.
    CKivBookCatalog* Catalogue() const;
};

} // namespace vstrnct2
