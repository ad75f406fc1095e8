#include "kivdisplayer.h"

#include "control/engine/bookmodel.h"
#include "control/engine/kivmapengine.h"

#include "foundation/arcmsec.h"
#include "foundation/kivlayer.h"

#include "platform/win/wnd.h"
#include "resources/vstrnct2ocx/controlguids.h"

namespace vstrnct2 {

BEGIN_DISPATCH_MAP(CKivDispLayer, DIID__DDispLayer)
    DISP_PROPERTY_EX_ID(CKivDispLayer, "Title", 1, GetTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivDispLayer, "LayerScale", 2, GetLayerScale, SetNotSupported, VT_I4)
    DISP_PROPERTY_EX_ID(CKivDispLayer, "Enabled", 3, GetEnabled, SetNotSupported, VT_BOOL)
    DISP_FUNCTION_ID(CKivDispLayer, "Include", 101, Include, VT_BOOL, VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivDispLayer, "Intersect", 102, Intersect, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT)
END_DISPATCH_MAP()

CKivDispLayer::CKivDispLayer(CKivObjectLinkPtr link, CKivLayer* layer)
    : CKivCollectionItem(std::move(link)), m_pLayer(layer)
{
}

CKivLayer* CKivDispLayer::Layer() const
{
    return GetLink() && GetLink()->GetEngine() ? m_pLayer : nullptr;
}

CString CKivDispLayer::GetTitle() const
{
    const CKivLayer* layer = Layer();
    return layer ? layer->m_strName : CString();
}

LONG CKivDispLayer::GetLayerScale() const
{
    const CKivLayer* layer = Layer();
    return layer ? SaturatedTrunc(layer->m_dScale) : 0;
}

LONG CKivDispLayer::GetEnabled() const
{
    const CWnd* window = Layer() ? GetLink()->GetWindow() : nullptr;
    if (!window)
        return FALSE;
    CRect client;
    window->GetClientRect(&client);
    CLatLong centre;
    if (!GetLink()->GetEngine()->WindowToLatLong(
            POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2}, centre))
        return FALSE;
    // The centre as it would cross to a host, in whole thousandths of a
    // second.
    LONG latitude = 0;
    LONG longitude = 0;
    LatLongToMsec(centre, &latitude, &longitude);
    return Include(latitude, longitude);
}

LONG CKivDispLayer::Include(LONG latitude, LONG longitude) const
{
    CKivLayer* const layer = Layer();
    if (!layer || !GetLink()->GetWindow())
        return FALSE;
    const CKeptBlocks kept(*layer);
    return ContainsPoint(*layer, MsecToLatLong(latitude, longitude));
}

LONG CKivDispLayer::Intersect(LONG minLatitude, LONG minLongitude, LONG maxLatitude, LONG maxLongitude,
                              const VARIANT&)
{
    CKivLayer* const layer = Layer();
    if (!layer)
        return irNolap;
    const CKeptBlocks kept(*layer);
    return IntersectRect(*layer, MsecToLatLong(minLatitude, minLongitude), MsecToLatLong(maxLatitude, maxLongitude));
}

} // namespace vstrnct2
