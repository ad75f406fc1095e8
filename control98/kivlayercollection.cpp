/*
 * Exposes the layer collection to hosts; GetItem is bound twice, as Item and under id 0, the
 * default member, so a script may write the collection with an index alone.
 */
#include "kivlayercollection.h"

#include "kivdisplayer.h"

#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

BEGIN_DISPATCH_MAP(CKivLayerCollection, DIID__DLayerCollect)
    DISP_PROPERTY_EX_ID(CKivLayerCollection, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CKivLayerCollection, "Item", 2, GetItem, VT_DISPATCH, VTS_I4)
    DISP_FUNCTION_ID(CKivLayerCollection, "_Item", 0, GetItem, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

CKivLayerCollection::CKivLayerCollection(CKivBook* book, const CKivObjectLinkPtr& link)
    : CKivLayerCollectionOf(book, link)
{
}

} // namespace control98
