#pragma once
// An area of the book shelf as the control's area collections hand it to
// hosts: its title and code, and whether the area's map holds a position
// or a rectangle and at which layer. The tests open the area's book through
// the module for the call and release it again.
// Positions are thousandths of a second of arc; longitudes are folded into
// -180..180 degrees first.
// Made and held by an area or user-area collection; reference counted, on
// the user-interface thread.

#include "kivcollection.h"

#include "platform/core/cstring.h"

class CKivBook;

namespace control98 {

class CKivDispArea : public CKivCollectionItem {
    DECLARE_DISPATCH_MAP()
public:
    // An area of the shelf's installed areas, or (user) of its user areas.
    CKivDispArea(CKivObjectLinkPtr link, const CString& code, bool user);

    // The code, as filed (upper case).
    const CString& GetAreaCode() const { return m_strAreaCode; }

private:
    // The title of the area's entry; empty once the entry or the item is gone.
    CString GetTitle() const;
    CString GetCode() const { return m_strAreaCode; }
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

    // The area's book, opened through the module for one test; null when it
    // cannot be opened or the item is detached.
    CKivBook* OpenBook() const;
    void ReleaseBook() const;

    CString m_strAreaCode;
    bool m_bUser;
};

} // namespace control98
