/*
 * Answers a host's questions about one area from two sources. Title and drive come from the
 * catalogue entry that Catalogue() leads to; when it yields null, the caller answers with an empty
 * string or FALSE. Positions and rectangles are put to the area's book through the inherited
 * IncludeLayerScale and AskBook, each given a lambda that reduces the layer found to its scale, so
 * that 0 stands for no layer.
 */
#include "kivdisparea.h"

#include "control/engine/bookmodel.h"
#include "control/engine/kivbookcatalog.h"
#include "control/engine/kivbookshelf.h"
#include "control/engine/kivcatalogentry.h"

#include "foundation/arcmsec.h"
#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/saturatedtrunc.h"

#include "resources/vstrnct2ocx/controlguids.h"

namespace vstrnct2 {

// Each VTS list must match its member's parameters in type and order, because arguments are
// unpacked by it: the VTS_I2 of IncludeLayer is its SHORT mode.
BEGIN_DISPATCH_MAP(CKivDispArea, DIID__DDispArea)
    DISP_PROPERTY_EX_ID(CKivDispArea, "Title", 1, GetTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivDispArea, "AreaCode", 2, GetCode, SetNotSupported, VT_BSTR)
    DISP_FUNCTION_ID(CKivDispArea, "Include", 101, Include, VT_BOOL, VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivDispArea, "IncludeLayer", 102, IncludeLayer, VT_I4, VTS_I4 VTS_I4 VTS_I2 VTS_I4)
    DISP_FUNCTION_ID(CKivDispArea, "IntersectLayer", 103, IntersectLayer, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivDispArea, "GetDrive", 104, GetDrive, VT_BSTR, VTS_NONE)
    DISP_FUNCTION_ID(CKivDispArea, "ChangeDrive", 105, ChangeDrive, VT_BOOL, VTS_BSTR)
END_DISPATCH_MAP()

CKivBookCatalog* CKivDispArea::Catalogue() const
{
    const CKivBookShelf* shelf = GetLink() ? GetLink()->GetModule()->GetBookShelf() : nullptr;
    if (!shelf)
        return nullptr;
    // The shelf keeps ownership; the pointer is borrowed for the current call.
    return IsUserArea() ? shelf->m_pAdded.get() : shelf->m_pInstalled.get();
}

CString CKivDispArea::GetTitle() const
{
    const CKivBookCatalog* catalogue = Catalogue();
    const CKivBookInfo* info = catalogue ? catalogue->GetEntryData(GetAreaCode()) : nullptr;
    return info ? info->m_strTitle : CString();
}

LONG CKivDispArea::Include(LONG latitude, LONG longitude)
{
    // Any scale but 0 counts as a hit.
    return IncludeLayer(latitude, longitude, lmMostWide, 0) != 0 ? TRUE : FALSE;
}

LONG CKivDispArea::IncludeLayer(LONG latitude, LONG longitude, SHORT layerMode, LONG)
{
    return IncludeLayerScale(latitude, longitude, layerMode,
                             [](const CKivLayer& layer, const CKivLayerBlock*) { return SaturatedTrunc(layer.m_dScale); });
}

LONG CKivDispArea::IntersectLayer(LONG minLatitude, LONG minLongitude, LONG maxLatitude, LONG maxLongitude,
                                  LONG layerScale)
{
    return AskBook([&](CKivBook& book, CShownBlocks& asked) {
        // The corners arrive in milliseconds of arc, 3,600,000 to the degree, and are converted
        // before the search.
        const CKivLayer* layer = FindLayerForRect(asked, book, MsecToLatLong(minLatitude, minLongitude),
                                                  MsecToLatLong(maxLatitude, maxLongitude), layerScale);
        return layer ? SaturatedTrunc(layer->m_dScale) : 0;
    });
}

CString CKivDispArea::GetDrive() const
{
    const CKivBookCatalog* catalogue = Catalogue();
    const CKivCatalogEntry* entry = catalogue ? catalogue->Find(GetAreaCode()) : nullptr;
    // A data root of "Q:\MAP" gives "Q:"; an empty root gives an empty string.
    return entry ? entry->m_strDataRoot.Left(2) : CString();
}

LONG CKivDispArea::ChangeDrive(LPCTSTR drive)
{
    CKivBookCatalog* const catalogue = Catalogue();
    return catalogue && drive ? catalogue->ChangeDrive(GetAreaCode(), drive) : FALSE;
}

} // namespace vstrnct2
