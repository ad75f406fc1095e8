#pragma once
// What the result lists share while they fill their layer: the batch that
// keeps the layer hidden until the marks are in, and the box of the marks.

#include "app/overlays/overlayinterfaces.h"
#include "foundation/arcmsec.h"

#include <algorithm>

// A fill ends its batch and shows its layer on every way out, an error of
// the recordset included, so the map never keeps a hidden layer.
class CBatchUpdate {
public:
    explicit CBatchUpdate(IOverlayLayer* layer) : m_pLayer(layer)
    {
        m_pLayer->BeginUpdate();
        m_pLayer->SetVisible(false);
    }
    ~CBatchUpdate() { End(); }
    void End()
    {
        if (!m_bEnded) {
            m_bEnded = true;
            m_pLayer->EndUpdate();
            m_pLayer->SetVisible(true);
        }
    }

private:
    IOverlayLayer* m_pLayer;
    bool m_bEnded = false;
};

// The box of the marks in milliseconds of arc, longitudes west of -30
// degrees counted 360 degrees further east, the first mark's as well.
struct CMarkBox {
    bool empty = true;
    LONG south = 0, north = 0, west = 0, east = 0;

    void Include(const CLatLong& position)
    {
        LONG latitude = 0, longitude = 0;
        LatLongToMsec(position, &latitude, &longitude);
        if (empty) {
            south = north = latitude;
            west = east = longitude;
            empty = false;
            return;
        }
        south = std::min(south, latitude);
        north = std::max(north, latitude);
        west = std::min(west, longitude);
        east = std::max(east, longitude);
    }
};
