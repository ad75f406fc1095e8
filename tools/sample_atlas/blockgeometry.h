#pragma once
// Where a block's pages lie: in the plane of the block's projection, built
// from the same degree texts the map list gives the system, and as the
// lower-left corners the sheets store (whole milliseconds of arc in the
// Tokyo datum), from which the system rebuilds each page's outline. Every
// position the generator draws goes through here, so that a WGS84 position
// shifted and projected by the system lands on the pixel it was drawn on.

#include "atlasplan.h"
#include "foundation/dblgeom.h"
#include "foundation/latlong.h"
#include "foundation/projection.h"
#include "geoline.h"

#include <memory>

struct CPageGeometry {
    // The stored lower-left corner, milliseconds of arc, Tokyo datum.
    LONG originLatitude = 0;
    LONG originLongitude = 0;
    // The same corner in plane metres, as the system computes it from them.
    CDblPoint origin;
    // The sheet's size in plane metres and in pixels.
    double width = 0.0;
    double height = 0.0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

class CBlockGeometry {
public:
    CBlockGeometry(const CBlockPlan& block, int scale, DWORD pixelsPerMetre);

    const CKivProjection& Projection() const { return *m_projection; }
    CPageGeometry Page(const CPagePlan& page) const;
    // The rectangle all of the block's pages cover, plane metres.
    CDblRect Bounds() const;
    double MetresPerPixel() const { return m_pageWidth / m_block.pageWidth; }

    // A WGS84 position shifted to the Tokyo datum in whole milliseconds of
    // arc, as the system shifts GPS positions, then projected.
    CDblPoint FromWgs84(const CGeoPoint& position) const;
    CDblPoint FromTokyo(double latitude, double longitude) const;
    CLatLong ToTokyo(const CDblPoint& point) const;
    CGeoPoint ToWgs84(const CDblPoint& point) const;

    // The smallest latitude/longitude box that holds every page, widened on
    // each side by `margin` degrees: in WGS84 (to fetch shorelines for) and
    // in the Tokyo datum (for the graticule).
    CGeoRegion Wgs84Region(double margin) const;
    CGeoRegion TokyoRegion(double margin) const;

private:
    template <typename Convert>
    CGeoRegion Region(double margin, Convert convert) const;

    const CBlockPlan& m_block;
    int m_scale;
    DWORD m_pixelsPerMetre;
    std::unique_ptr<CKivProjection> m_projection;
    // Lower-left corner of the page grid, plane metres.
    CDblPoint m_gridOrigin;
    double m_pageWidth = 0.0;
    double m_pageHeight = 0.0;
};

// Whole milliseconds of arc, rounded.
LONG ToMilliseconds(double degrees);

// A WGS84 position in the Tokyo datum, as the system shifts it; throws
// std::runtime_error when the shift fails.
CLatLong Wgs84ToTokyo(const CGeoPoint& position);
