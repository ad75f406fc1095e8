#include "kivdisparea.h"

#include "foundation/arcmsec.h"
#include "bookmodel.h"
#include "kivbookcatalog.h"
#include "kivbookshelf.h"
#include "kivmapsite.h"

#include "foundation/kivbook.h"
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

CKivDispArea::CKivDispArea(CKivObjectLinkPtr link, const CString& code, bool user)
    : CKivCollectionItem(std::move(link)), m_strAreaCode(code), m_bUser(user)
{
}

CString CKivDispArea::GetTitle() const
{
    const CKivBookShelf* shelf = GetLink() ? GetLink()->GetModule()->GetBookShelf() : nullptr;
    if (!shelf)
        return CString();
    const CKivBookCatalog& catalogue = m_bUser ? *shelf->m_pUser : *shelf->m_pInstalled;
    const CKivBookInfo* info = catalogue.GetEntryData(m_strAreaCode);
    return info ? info->m_strTitle : CString();
}

CKivBook* CKivDispArea::OpenBook() const
{
    return GetLink() ? GetLink()->GetModule()->OpenBook(m_strAreaCode) : nullptr;
}

void CKivDispArea::ReleaseBook() const
{
    GetLink()->GetModule()->ReleaseBook(m_strAreaCode);
}

LONG CKivDispArea::Include(LONG latitude, LONG longitude)
{
    if (!GetLink() || !GetLink()->GetWindow())
        return FALSE;
    CKivBook* const book = OpenBook();
    if (!book)
        return FALSE;
    const CLatLong position = MsecToLatLong(latitude, longitude);
    int holding = 0;
    {
        // The book may be the one the control shows: asking moves nothing.
        const CKeptBlocks kept(*book);
        for (POSITION pos = book->m_layers.GetHeadPosition(); pos;) {
            CKivLayer* const layer = book->m_layers.GetNext(pos);
            const CKivProjection* projection =
                layer->m_pCurBlock ? layer->m_pCurBlock->m_pProjection.get() : nullptr;
            if (projection && layer->ContainsPlanePoint(projection->LatLongToPlane(position)))
                ++holding;
        }
    }
    ReleaseBook();
    return holding > 0 ? TRUE : FALSE;
}

LONG CKivDispArea::IncludeLayer(LONG latitude, LONG longitude, SHORT layerMode, LONG)
{
    if (layerMode != lmMostWide && layerMode != lmMostNarrow)
        return 0;
    if (!GetLink() || !GetLink()->GetWindow())
        return 0;
    CKivBook* const book = OpenBook();
    if (!book)
        return 0;
    const CLatLong position = MsecToLatLong(latitude, longitude);
    LONG scale = 0;
    {
        const CKeptBlocks kept(*book);
        for (POSITION pos = book->m_layers.GetTailPosition(); pos;) {
            CKivLayer* const layer = book->m_layers.GetPrev(pos);
            if (!ContainsPoint(*layer, position))
                continue;
            scale = layer->m_pCurBlock ? SaturatedTrunc(layer->m_pCurBlock->m_dScale) : 0;
            if (layerMode == lmMostWide)
                break;
        }
    }
    ReleaseBook();
    return scale;
}

LONG CKivDispArea::IntersectLayer(LONG minLatitude, LONG minLongitude, LONG maxLatitude, LONG maxLongitude,
                                  LONG layerScale)
{
    CKivBook* const book = OpenBook();
    if (!book)
        return 0;
    const CLatLong low = MsecToLatLong(minLatitude, minLongitude);
    const CLatLong high = MsecToLatLong(maxLatitude, maxLongitude);
    LONG scale = 0;
    {
        const CKeptBlocks kept(*book);
        const CKivLayer* layer = FindLayerForRect(*book, CDblPoint(low.latitude, low.longitude),
                                                  CDblPoint(high.latitude, high.longitude), layerScale);
        scale = layer ? SaturatedTrunc(layer->m_dScale) : 0;
    }
    ReleaseBook();
    return scale;
}

} // namespace control98
