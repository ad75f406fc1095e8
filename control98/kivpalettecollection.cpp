/*
 * Copies the shelf's palette list into dispatch items once, at construction, and then serves the
 * count and the items by index.
 */
#include "kivpalettecollection.h"

#include "kivbookshelf.h"
#include "kivdisppalette.h"
#include "kivmapsite.h"

#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

// Id 0 is the default member of a dispatch interface, so a host can index the collection without
// naming Item.
BEGIN_DISPATCH_MAP(CKivPaletteCollection, DIID__DPaletteCollection)
    DISP_PROPERTY_EX_ID(CKivPaletteCollection, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CKivPaletteCollection, "Item", 2, GetItem, VT_DISPATCH, VTS_I4)
    DISP_FUNCTION_ID(CKivPaletteCollection, "_Item", 0, GetItem, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

CKivPaletteCollection::CKivPaletteCollection(const CKivObjectLinkPtr& link)
{
    const CKivBookShelf* shelf = link->GetModule()->GetBookShelf();
    if (!shelf)
        return;
    SHORT id = 0;
    // GetNext moves pos on inside the body, so the loop header advances only the id, which starts
    // at 0.
    for (POSITION pos = shelf->GetPaletteList().GetHeadPosition(); pos; ++id)
        Append(new CKivDispPalette(link, id, shelf->GetPaletteList().GetNext(pos)));
}

} // namespace control98
