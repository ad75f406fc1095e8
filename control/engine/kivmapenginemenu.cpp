// The layer items of the control's context menu.

#include "kivmapengine.h"

#include "bookmodel.h"
#include "kivmapsite.h"
#include "mapcoord.h"

#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/layermenu.h"
#include "foundation/projection.h"
#include "foundation/saturatedtrunc.h"

namespace vstrnct2 {

namespace {

// Prepares the layer items when the menu opens and carries out the one chosen. Opening tests the
// layers against the clicked position; choosing turns the item's index back into a layer and
// either moves the view to the clicked point or, without a point, changes layer around the present
// centre. Scales are reported to the host as whole numbers, with 0 standing for no layer.
LONG ScaleOf(const CKivLayer* layer)
{
    return layer ? SaturatedTrunc(layer->m_dScale) : 0;
}

} // namespace

void CKivMapEngine::OnInitMenuPopup(CMenu* popup, UINT firstId, const POINT* point)
{
    if (!m_pBook || !popup)
        return;
    CLatLong position(0.0, 0.0);
    CLatLong found;
    // Without a point, or when it cannot be converted, the layers are tested at latitude 0,
    // longitude 0.
    if (point && WindowToLatLong(*point, found))
        position = CLatLong(found.latitude, found.longitude);
    UpdateLayerItems(*popup, firstId,
                     [&](CShownBlocks& shown, const CKivLayer& layer) { return ContainsPoint(shown, layer, position); });
    if (m_pContextMenu)
        m_pContextMenu->EnableUserItems(firstId, static_cast<UINT>(m_pBook->m_layers.GetCount()));
}

BOOL CKivMapEngine::OnMenuCommand(int index, const POINT* point)
{
    CKivLayer* const layer = m_pBook ? LayerOfMenuIndex(*m_pBook, index) : nullptr;
    if (!layer || !m_pScroller)
        return FALSE;
    CDblPoint plane(0.0, 0.0);
    const CMapCoord* mapper = GetMapCoord();
    if (point && mapper) {
        CDblPoint sheet;
        mapper->LogToWorld(sheet, *point);
        mapper->PlaneToWorld(plane, sheet);
    }
    const CKivProjection* projection = GetProjection();
    const CLatLong position = projection ? projection->PlaneToLatLong(plane) : CLatLong(0.0, 0.0);
    const CKivLayer* const old = m_pCurrentLayer;
    // The true forces the switch even if the layer does not hold the point.
    if (point)
        return ShowLayerAt(layer, position, true, CDblPoint(0.0, 0.0), old);
    const LONG oldScale = ScaleOf(old);
    // Called for its effect on m_shownBlocks, not its answer; it must come before SwitchLayer,
    // which reads the layer's shown block.
    ContainsPoint(m_shownBlocks, *layer, position);
    if (!SwitchLayer(layer, FALSE))
        return FALSE;
    if (m_pCurrentLayer != old)
        m_pControl->FireLayerChanged(oldScale, ScaleOf(m_pCurrentLayer));
    return TRUE;
}

} // namespace vstrnct2
