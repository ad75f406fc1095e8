/*
 * Publishes one layer to hosts and supplies the three tests that the layer item template takes as
 * a parameter. The item's own answers come from the inherited members named in the dispatch map;
 * CKivLayerTests only forwards to the control's functions.
 */
#include "kivdisplayer.h"

#include "control/engine/bookmodel.h"
#include "control/engine/kivmapengine.h"

#include "resources/vstrnct2ocx/controlguids.h"

namespace vstrnct2 {

BEGIN_DISPATCH_MAP(CKivDispLayer, DIID__DDispLayer)
    DISP_PROPERTY_EX_ID(CKivDispLayer, "Title", 1, GetTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivDispLayer, "LayerScale", 2, GetLayerScale, SetNotSupported, VT_I4)
    DISP_PROPERTY_EX_ID(CKivDispLayer, "Enabled", 3, GetEnabled, SetNotSupported, VT_BOOL)
    DISP_FUNCTION_ID(CKivDispLayer, "Include", 101, Include, VT_BOOL, VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivDispLayer, "Intersect", 102, Intersect, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT)
END_DISPATCH_MAP()

bool CKivLayerTests::Contains(CShownBlocks& shown, const CKivLayer& layer, const CLatLong& position)
{
    // Choosing blocks can change the set, which is why shown is passed on by plain reference
    // rather than as a constant.
    return ContainsPoint(shown, layer, position);
}

int CKivLayerTests::Intersect(CShownBlocks& shown, const CKivLayer& layer, const CLatLong& corner1,
                              const CLatLong& corner2)
{
    return IntersectRect(shown, layer, corner1, corner2);
}

bool CKivLayerTests::WindowToLatLong(const CKivMapEngine& engine, const POINT& point, CLatLong& position)
{
    return engine.WindowToLatLong(point, position);
}

} // namespace vstrnct2
