/*
 * Fills the automation collections from the module's book shelf and routes the hosts' calls to
 * them through dispatch maps. Each collection makes its items when it is constructed; later only
 * the user areas grow, through Append. The shelf can be freed while a host still holds a
 * collection: the installed areas notice this by comparing the module's shelf serial, while the
 * user areas are told by the module. Palette items carry copies of what they answer.
 */
#include "kivcollections.h"

#include "kivdisparea.h"
#include "kivdisplayer.h"

#include "control/engine/kivbookcatalog.h"
#include "control/engine/kivbookshelf.h"

#include "foundation/kivbook.h"
#include "foundation/kivpalettefile.h"

#include "platform/core/exceptions.h"

#include "resources/vstrnct2ocx/controlguids.h"

#include <functional>

namespace vstrnct2 {

namespace {

// Lists the codes of one catalogue in the order CopyNames gives them, one new item each; a missing
// catalogue lists nothing. The user flag is passed on to every item.
void AppendAreas(const CKivBookCatalog* catalogue, bool user, const CKivObjectLinkPtr& link,
                 const std::function<void(CKivCollectionItem*)>& append)
{
    if (!catalogue)
        return;
    CStringArray codes;
    catalogue->CopyNames(codes);
    for (int i = 0; i < codes.GetSize(); ++i)
        append(new CKivDispArea(link, codes[i], user));
}

} // namespace

// ID 0 is the standard default member, so a host can index the collection without naming Item. The
// other collections' maps follow the same pattern.
BEGIN_DISPATCH_MAP(CKivAreaCollection, DIID__DAreaCollect2)
    DISP_PROPERTY_EX_ID(CKivAreaCollection, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CKivAreaCollection, "Item", 101, GetItem, VT_DISPATCH, VTS_I4)
    DISP_FUNCTION_ID(CKivAreaCollection, "_Item", 0, GetItem, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

CKivAreaCollection::CKivAreaCollection(const CKivObjectLinkPtr& link)
    : m_pLink(link), m_nShelf(link->GetModule()->GetShelfSerial())
{
    const CKivBookShelf* shelf = link->GetModule()->GetBookShelf();
    AppendAreas(shelf ? shelf->m_pInstalled.get() : nullptr, false, link,
                [this](CKivCollectionItem* item) { Append(item); });
}

void CKivAreaCollection::ForgetGoneShelf()
{
    // FreeSharedData raises the serial whenever it frees a shelf. A serial is compared instead of
    // the shelf's address, because a new shelf could be placed where the old one was. The list is
    // emptied, not filled again from the new shelf.
    if (m_pLink->GetModule()->GetShelfSerial() == m_nShelf)
        return;
    while (!Items().empty())
        RemoveAt(Items().size() - 1);
}

LONG CKivAreaCollection::GetCount()
{
    ForgetGoneShelf();
    return CKivCollection::GetCount();
}

IDispatch* CKivAreaCollection::GetItem(LONG index)
{
    // Must come before the lookup, or an index valid for the old shelf would still find its item.
    ForgetGoneShelf();
    return CKivCollection::GetItem(index);
}

// Count and Item need no serial check here, because FreeSharedData calls ShelfGone before it
// destroys the shelf.
BEGIN_DISPATCH_MAP(CKivUserAreaCollection, DIID__DUserAreaCollection2)
    DISP_PROPERTY_EX_ID(CKivUserAreaCollection, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CKivUserAreaCollection, "Append", 101, AppendArea, VT_BOOL, VTS_BSTR VTS_BSTR)
    DISP_FUNCTION_ID(CKivUserAreaCollection, "Delete", 102, DeleteArea, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CKivUserAreaCollection, "Item", 103, GetItem, VT_DISPATCH, VTS_I4)
    DISP_FUNCTION_ID(CKivUserAreaCollection, "_Item", 0, GetItem, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

CKivUserAreaCollection::CKivUserAreaCollection(CKivObjectLinkPtr link)
    : CKivUserAreaCollectionOf(link->GetModule()->GetBookShelf()), m_pLink(std::move(link))
{
    // The base was built from link before link was moved into the member, so from here on only
    // m_pLink may be used.
    const CKivBookShelf* shelf = m_pLink->GetModule()->GetBookShelf();
    AppendAreas(shelf ? shelf->m_pAdded.get() : nullptr, true, m_pLink,
                [this](CKivCollectionItem* item) { Append(item); });
}

LONG CKivUserAreaCollection::AppendArea(LPCTSTR areaCode, LPCTSTR iniFile)
{
    CKivBookShelf* const shelf = m_pLink->GetModule()->GetBookShelf();
    if (!IsOver(shelf) || !m_pLink->GetControl() || !areaCode || !iniFile)
        return FALSE;
    // Codes are filed in upper case, here as in DeleteArea, so "kiv10" and "KIV10" name the same
    // area.
    CString code = areaCode;
    code.MakeUpper();
    // A book that cannot be read is refused like any other: no automation
    // error reaches the host.
    try {
        if (!shelf->AddBook(code, iniFile))
            return FALSE;
    } catch (const CException&) {
        return FALSE;
    }
    // Listed only after the shelf has taken the book, so a refused book leaves no item behind.
    ListArea(new CKivDispArea(m_pLink, code, true));
    return TRUE;
}

LONG CKivUserAreaCollection::DeleteArea(LPCTSTR areaCode)
{
    CKivBookShelf* const shelf = m_pLink->GetModule()->GetBookShelf();
    CString code = areaCode ? areaCode : "";
    code.MakeUpper();
    if (!IsOver(shelf) || !shelf->RemoveBook(code))
        return FALSE;
    // Asked before LeftShelf, which takes the item out of this collection too; afterwards the
    // answer would be lost. FALSE can therefore also follow a removal that succeeded.
    const bool listed = Lists(code);
    LeftShelf(code);
    return listed ? TRUE : FALSE;
}

BEGIN_DISPATCH_MAP(CKivLayerCollection, DIID__DLayerCollect2)
    DISP_PROPERTY_EX_ID(CKivLayerCollection, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CKivLayerCollection, "Item", 101, GetItem, VT_DISPATCH, VTS_I4)
    DISP_FUNCTION_ID(CKivLayerCollection, "_Item", 0, GetItem, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

CKivLayerCollection::CKivLayerCollection(CKivBook* book, const CKivObjectLinkPtr& link)
    : CKivLayerCollectionOf(book, link)
{
}

// The VT types must match what the getters return: VT_I2 for the SHORT of GetPaletteID.
BEGIN_DISPATCH_MAP(CKivDispPalette, DIID__DDispPalette)
    DISP_PROPERTY_EX_ID(CKivDispPalette, "Title", 1, GetTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivDispPalette, "PaletteID", 2, GetPaletteID, SetNotSupported, VT_I2)
END_DISPATCH_MAP()

CKivDispPalette::CKivDispPalette(CKivObjectLinkPtr link, SHORT id, const CString& title)
    : CKivCollectionItem(std::move(link)), m_nPaletteID(id), m_strTitle(title)
{
}

BEGIN_DISPATCH_MAP(CKivPaletteCollection, DIID__DPaletteCollection2)
    DISP_PROPERTY_EX_ID(CKivPaletteCollection, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CKivPaletteCollection, "Item", 101, GetItem, VT_DISPATCH, VTS_I4)
    DISP_FUNCTION_ID(CKivPaletteCollection, "_Item", 0, GetItem, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

CKivPaletteCollection::CKivPaletteCollection(const CKivObjectLinkPtr& link)
{
    const CKivBookShelf* shelf = link->GetModule()->GetBookShelf();
    if (!shelf)
        return;
    // IDs follow the list from 0, so the third palette gets 2. The name is copied into the item,
    // and nothing here points into the shelf afterwards.
    SHORT id = 0;
    for (const auto& palette : shelf->m_palettes)
        Append(new CKivDispPalette(link, id++, palette->m_strName));
}

} // namespace vstrnct2
