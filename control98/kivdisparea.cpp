/*
 * Answers a host's questions about one area: its title from the catalogue entry, its coverage from
 * the area's book. Positions arrive as integer milliseconds of arc, are turned into CLatLong, and
 * are tested inside a callback that AskBook is given and that works on the book and its shown
 * blocks. Include answers TRUE or FALSE; the layer questions answer a scale, with 0 for none.
 */
#include "kivdisparea.h"

#include "foundation/arcmsec.h"
#include "bookmodel.h"
#include "kivbookcatalog.h"
#include "kivbookshelf.h"
#include "kivmapsite.h"

#include "foundation/kivbook.h"
#include "foundation/latlong.h"
#include "foundation/projection.h"

#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

BEGIN_DISPATCH_MAP(CKivDispArea, DIID__DKivDispArea)
    DISP_PROPERTY_EX_ID(CKivDispArea, "Title", 1, GetTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivDispArea, "AreaCode", 2, GetCode, SetNotSupported, VT_BSTR)
    DISP_FUNCTION_ID(CKivDispArea, "Include", 3, Include, VT_BOOL, VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivDispArea, "IncludeLayer", 4, IncludeLayer, VT_I4, VTS_I4 VTS_I4 VTS_I2 VTS_I4)
    DISP_FUNCTION_ID(CKivDispArea, "IntersectLayer", 5, IntersectLayer, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
END_DISPATCH_MAP()

CString CKivDispArea::GetTitle() const
{
    const CKivBookShelf* shelf = GetLink() ? GetLink()->GetModule()->GetBookShelf() : nullptr;
    if (!shelf)
        return CString();
    // The item's own kind picks the catalogue, not the shelf's installed-first rule, so a user
    // area whose code is also installed still shows its own title.
    const CKivBookCatalog& catalogue = IsUserArea() ? *shelf->m_pUser : *shelf->m_pInstalled;
    const CKivBookInfo* info = catalogue.GetEntryData(GetAreaCode());
    return info ? info->m_strTitle : CString();
}

LONG CKivDispArea::Include(LONG latitude, LONG longitude)
{
    if (!HasWindow())
        return FALSE;
    const CLatLong position = MsecToLatLong(latitude, longitude);
    return AskBook([&](CKivBook& book, CShownBlocks& asked) {
        int holding = 0;
        for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
            const CKivLayer* const layer = book.m_layers.GetNext(pos);
            // A layer without a current block, or a block without a projection, is passed over as
            // not holding the position.
            const CKivLayerBlock* block = asked.Of(*layer);
            const CKivProjection* projection = block ? block->m_pProjection.get() : nullptr;
            // A place the projection cannot place (one at or beyond a pole)
            // would count on whatever page holds the point it answers instead.
            if (projection && projection->Places(position) &&
                asked.ContainsPlanePoint(*layer, projection->LatLongToPlane(position)))
                ++holding;
        }
        return holding > 0 ? TRUE : FALSE;
    });
}

LONG CKivDispArea::IncludeLayer(LONG latitude, LONG longitude, SHORT layerMode, LONG)
{
    // The callback gives the block's scale rather than the layer's, and 0 where there is no block.
    return IncludeLayerScale(latitude, longitude, layerMode, [](const CKivLayer&, const CKivLayerBlock* block) {
        return block ? SaturatedTrunc(block->m_dScale) : 0;
    });
}

LONG CKivDispArea::IntersectLayer(LONG minLatitude, LONG minLongitude, LONG maxLatitude, LONG maxLongitude,
                                  LONG layerScale)
{
    const CLatLong low = MsecToLatLong(minLatitude, minLongitude);
    const CLatLong high = MsecToLatLong(maxLatitude, maxLongitude);
    return AskBook([&](CKivBook& book, CShownBlocks& asked) {
        // Latitude goes in as the first coordinate and longitude as the second; both corners must
        // keep that order.
        const CKivLayer* layer = FindLayerForRect(asked, book, CDblPoint(low.latitude, low.longitude),
                                                  CDblPoint(high.latitude, high.longitude), layerScale);
        return layer ? SaturatedTrunc(layer->m_dScale) : 0;
    });
}

} // namespace control98
