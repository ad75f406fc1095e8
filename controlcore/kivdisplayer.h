#pragma once
// A layer of the open area's book as a map control's layer collection
// hands it to hosts (both controls): its title and scale, whether it holds
// the centre of the map window, a position or a rectangle. Positions are
// thousandths of a second of arc; longitudes are folded into -180..180
// degrees first.
// Its link is the one of the area it belongs to: when the engine sets up
// another area (or the control ends) the link is cut and the item answers
// as empty, the layer having gone with the book.
// Each control derives its item with its dispatch map, over its object
// link and its tests of a layer (Tests): Contains (blocks, layer,
// position), Intersect (blocks, layer, corner, corner) giving an
// IntersectResults value, and WindowToLatLong (engine, client point,
// position). The tests choose blocks in a set of their own: asking moves
// nothing a control shows.
// Made and held by the layer collection; reference counted, on the
// user-interface thread.

#include "controlcore/kivcollection.h"
#include "controlcore/layerchoice.h"
#include "foundation/kivlayer.h"

#include "foundation/arcmsec.h"
#include "foundation/saturatedtrunc.h"

#include "platform/core/cstring.h"
#include "platform/core/rect.h"
#include "platform/win/wnd.h"

template <class Link, class Tests>
class CKivDispLayerOf : public CKivCollectionItemOf<Link> {
public:
    CKivDispLayerOf(std::shared_ptr<Link> link, CKivLayer* layer)
        : CKivCollectionItemOf<Link>(std::move(link)), m_pLayer(layer)
    {
    }

protected:
    CString GetTitle() const
    {
        const CKivLayer* layer = Layer();
        return layer ? layer->m_strName : CString();
    }
    LONG GetLayerScale() const
    {
        const CKivLayer* layer = Layer();
        return layer ? SaturatedTrunc(layer->m_dScale) : 0;
    }
    // Whether the layer holds the position at the centre of the control's
    // window; FALSE without a window.
    LONG GetEnabled() const
    {
        const CWnd* window = Layer() ? this->GetLink()->GetWindow() : nullptr;
        if (!window)
            return FALSE;
        CRect client;
        window->GetClientRect(&client);
        CLatLong centre;
        if (!Tests::WindowToLatLong(*this->GetLink()->GetEngine(),
                                    POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2}, centre))
            return FALSE;
        // The centre as it would cross to a host, in whole thousandths of a
        // second.
        LONG latitude = 0;
        LONG longitude = 0;
        LatLongToMsec(centre, &latitude, &longitude);
        return Include(latitude, longitude);
    }
    // FALSE without a window.
    LONG Include(LONG latitude, LONG longitude) const
    {
        CKivLayer* const layer = Layer();
        if (!layer || !this->GetLink()->GetWindow())
            return FALSE;
        controlcore::CShownBlocks asked;
        return Tests::Contains(asked, *layer, MsecToLatLong(latitude, longitude)) ? TRUE : FALSE;
    }
    // An IntersectResults value (0 when the item is empty); the factor is
    // not used.
    LONG Intersect(LONG minLatitude, LONG minLongitude, LONG maxLatitude, LONG maxLongitude, const VARIANT&)
    {
        CKivLayer* const layer = Layer();
        if (!layer)
            return 0;
        controlcore::CShownBlocks asked;
        return Tests::Intersect(asked, *layer, MsecToLatLong(minLatitude, minLongitude),
                                MsecToLatLong(maxLatitude, maxLongitude));
    }

private:
    // The layer while its area is the one open; null after.
    CKivLayer* Layer() const { return this->GetLink() && this->GetLink()->GetEngine() ? m_pLayer : nullptr; }

    CKivLayer* m_pLayer;  // of the engine's open book
};
