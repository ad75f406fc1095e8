#pragma once
// The fake map's projection (fakemapfixture.h: window point (0, 0) shows
// 36 N, 139 E, a pixel is 100 milliseconds of arc) without asking the
// control, at a scale value the test chooses.

#include "app/map/mapcoordadapter.h"

#include <cmath>

class LinearAdapter : public CMapCoordAdapter {
public:
    LinearAdapter() : CMapCoordAdapter(nullptr) {}
    CPoint LatLongToPoint(const CLatLong& p) const override
    {
        return CPoint(static_cast<LONG>(std::lround((p.longitude * 3600000.0 - 139 * 3600000.0) / 100)),
                      static_cast<LONG>(std::lround((36 * 3600000.0 - p.latitude * 3600000.0) / 100)));
    }
    CLatLong PointToLatLong(const CPoint& point) const override
    {
        return CLatLong((36 * 3600000.0 - point.y * 100.0) / 3600000.0,
                        (139 * 3600000.0 + point.x * 100.0) / 3600000.0);
    }
    LONG GetLayerScale() const override { return scale; }
    double GetBitmapMagnify() const override { return 1.0; }
    LONG scale = 25000;
};
