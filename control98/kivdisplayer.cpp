/*
 * Gives hosts the dispatch entries of a layer item and defines the three geometric tests of
 * CKivLayerTests. Each test only passes its arguments on: to the layer-intersection functions for
 * a position or a rectangle, and to the engine for a window point.
 */
#include "kivdisplayer.h"

#include "bookmodel.h"
#include "kivmapengine.h"
#include "kivmapsite.h"
#include "layerintersect.h"

#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

BEGIN_DISPATCH_MAP(CKivDispLayer, DIID__DKivDispLayer)
    DISP_PROPERTY_EX_ID(CKivDispLayer, "Title", 1, GetTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivDispLayer, "LayerScale", 2, GetLayerScale, SetNotSupported, VT_I4)
    DISP_PROPERTY_EX_ID(CKivDispLayer, "Enabled", 3, GetEnabled, SetNotSupported, VT_BOOL)
    DISP_FUNCTION_ID(CKivDispLayer, "Include", 4, Include, VT_BOOL, VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivDispLayer, "Intersect", 5, Intersect, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT)
END_DISPATCH_MAP()

bool CKivLayerTests::Contains(CShownBlocks& shown, const CKivLayer& layer, const CLatLong& position)
{
    return ContainsPoint(shown, layer, position);
}

int CKivLayerTests::Intersect(CShownBlocks& shown, const CKivLayer& layer, const CLatLong& corner1,
                              const CLatLong& corner2)
{
    // The corners become points with latitude first and longitude second, the order in which
    // CKivDispArea also passes its rectangle.
    return IntersectRect(shown, layer, CDblPoint(corner1.latitude, corner1.longitude),
                         CDblPoint(corner2.latitude, corner2.longitude));
}

bool CKivLayerTests::WindowToLatLong(const CKivMapEngine& engine, const POINT& point, CLatLong& position)
{
    return engine.PointToLatLong(point, position);
}

} // namespace control98
