/*
 * Replaces a menu's run of layer items with one for each layer of the map, up to the limit, or
 * with a single placeholder.
 */
#include "layermenu.h"

#include "mapdrivers.h"

#include "app/map/kivmap.h"
#include "platform/com/oleexception.h"
#include "platform/text/cp932.h"
#include "platform/win/menu.h"

#include <algorithm>

using platform::text::Cp932Literal;

int FillLayerMenu(const CKivMap& map, CMenu* pPopup, int nPos, UINT nFirstID)
{
    // Each deletion moves the next item up to nPos, so only the id advances. With nFirstID 100 and
    // items 100, 101, 200, two go and 200 stays.
    for (UINT id = nFirstID; nPos < pPopup->GetMenuItemCount() && pPopup->GetMenuItemID(nPos) == id; ++id)
        pPopup->DeleteMenu(static_cast<UINT>(nPos), MF_BYPOSITION);
    int count = 0;
    try {
        const CLayerCollect layers(map.GetLayerCollect());
        count = layers.m_lpDispatch ? std::min<int>(layers.GetCount(), kLayerItems) : 0;
        for (int i = 0; i < count; ++i) {
            CString text;
            text.Format("&%d %s", i + 1, CDispLayer(layers.GetItem(i)).GetTitle().GetString());
            pPopup->InsertMenu(static_cast<UINT>(nPos + i), MF_BYPOSITION | MF_STRING, nFirstID + i, text);
        }
    } catch (const COleDispatchException&) {
    }
    // The placeholder carries nFirstID, so the next call removes it like a layer item.
    if (count == 0)
        pPopup->InsertMenu(static_cast<UINT>(nPos), MF_BYPOSITION | MF_STRING, nFirstID,
                           Cp932Literal("地図階層").c_str());
    return count;
}
