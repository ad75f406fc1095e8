/*
 * Fills the collection in its constructor with one area object for each code the shelf's catalog
 * lists, and exposes count and items to hosts through the dispatch map.
 */
#include "kivareacollection.h"

#include "kivbookcatalog.h"
#include "kivbookshelf.h"
#include "kivdisparea.h"
#include "kivmapsite.h"

#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

// Item is also bound to identifier 0, the default member in automation, so a host can index the
// collection directly.
BEGIN_DISPATCH_MAP(CKivAreaCollection, DIID__DAreaCollect)
    DISP_PROPERTY_EX_ID(CKivAreaCollection, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CKivAreaCollection, "Item", 2, GetItem, VT_DISPATCH, VTS_I4)
    DISP_FUNCTION_ID(CKivAreaCollection, "_Item", 0, GetItem, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

CKivAreaCollection::CKivAreaCollection(const CKivObjectLinkPtr& link)
{
    const CKivBookShelf* shelf = link->GetModule()->GetBookShelf();
    if (!shelf)
        return;
    CStringArray codes;
    shelf->m_pInstalled->CopyNames(codes);
    for (int i = 0; i < codes.GetSize(); ++i)
        Append(new CKivDispArea(link, codes[i], false));
}

} // namespace control98
