/*
 * Keeps the shelf's user areas and the collections' items in step as hosts append and delete
 * areas. The shelf acts first in both directions, and items change only after it has agreed. Codes
 * are upper-cased before use, so "ab1" and "AB1" name the same area.
 */
#include "kivuserareacollection.h"

#include "kivbookshelf.h"
#include "kivmapsite.h"

#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

BEGIN_DISPATCH_MAP(CKivUserAreaCollection, DIID__DUserAreaCollection)
    DISP_PROPERTY_EX_ID(CKivUserAreaCollection, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CKivUserAreaCollection, "Append", 2, AppendArea, VT_BOOL, VTS_BSTR VTS_BSTR)
    DISP_FUNCTION_ID(CKivUserAreaCollection, "Delete", 3, DeleteArea, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CKivUserAreaCollection, "Item", 4, GetItem, VT_DISPATCH, VTS_I4)
    DISP_FUNCTION_ID(CKivUserAreaCollection, "_Item", 0, GetItem, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

CKivUserAreaCollection::CKivUserAreaCollection(CKivObjectLinkPtr link)
    : CKivUserAreaCollectionOf(link->GetModule()->GetBookShelf()), m_pLink(std::move(link))
{
}

CKivUserAreaCollection::~CKivUserAreaCollection()
{
    // Runs before the base class is destroyed, so the items and the link can still be used here.
    // An area that another collection lists stays on the shelf.
    if (CKivBookShelf* shelf = m_pLink->GetModule()->GetBookShelf())
        for (const CKivCollectionItem* item : Items()) {
            const CString& code = static_cast<const CKivDispArea*>(item)->GetAreaCode();
            if (!ListedElsewhere(code))
                shelf->RemoveBook(code);
        }
}

LONG CKivUserAreaCollection::AppendArea(LPCTSTR areaCode, LPCTSTR iniFile)
{
    CKivBookShelf* const shelf = m_pLink->GetModule()->GetBookShelf();
    if (!shelf || !m_pLink->GetControl())
        return FALSE;
    CString code = areaCode;
    code.MakeUpper();
    // Must come before the listing: if it refuses or raises, no item exists for an area the shelf
    // lacks.
    if (!shelf->AddBook(code, iniFile))
        return FALSE;
    ListArea(new CKivDispArea(m_pLink, code, true));
    return TRUE;
}

LONG CKivUserAreaCollection::DeleteArea(LPCTSTR areaCode)
{
    CKivBookShelf* const shelf = m_pLink->GetModule()->GetBookShelf();
    CString code = areaCode;
    code.MakeUpper();
    if (!shelf || !shelf->RemoveBook(code))
        return FALSE;
    // Reached only once the shelf has let go, so a refused delete leaves the items in place.
    LeftShelf(code);
    return TRUE;
}

} // namespace control98
