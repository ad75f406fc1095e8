#pragma once
// CMapCoordAdapter: what overlay code sees of the map control: positions in
// degrees to window points and back, and the current scale. Built on the
// stack with the map inside an event handler and dropped on return; it
// must not outlive the map. User-interface thread only.

#include "kivmap.h"

#include "foundation/latlong.h"

class CMapCoordAdapter {
public:
    explicit CMapCoordAdapter(const CKivMap* pMap) : m_pMap(pMap) {}
    virtual ~CMapCoordAdapter() = default;

    // Positions are rounded to milliseconds of arc, half up, and held inside
    // the 32-bit range (a value that is not a number as 0), so that one far
    // outside the map reaches the control as a value it refuses. A position
    // the control cannot place gives (0, 0).
    virtual CPoint LatLongToPoint(const CLatLong& latLong) const;
    // The longitude folded once into -180..180; a point the control cannot
    // convert gives (0, 0).
    virtual CLatLong PointToLatLong(const CPoint& point) const;
    virtual LONG GetLayerScale() const;
    virtual double GetBitmapMagnify() const;

private:
    const CKivMap* m_pMap;
};
