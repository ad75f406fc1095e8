/*
 * Converts between WGS84, the Tokyo datum and the plane of a block's projection, and lays out the
 * block's page grid in that plane. The constructor builds the projection and the sheet size, then
 * centres the grid; pages, bounds and regions are all derived from that grid origin. Positions
 * from WGS84 pass through whole milliseconds of arc and the datum shift before they are projected,
 * while Tokyo positions go straight to the projection.
 */
#include "blockgeometry.h"

#include "foundation/datumshift.h"
#include "foundation/dmstext.h"

#include "platform/core/cnumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

// 180 degrees make 648000000 milliseconds, which fits the 32 bits of a LONG.
constexpr double kMsPerDegree = 3600000.0;
// Points along each side of the block at which its outline is converted.
constexpr int kOutlineSteps = 64;

} // namespace

LONG ToMilliseconds(double degrees)
{
    return static_cast<LONG>(std::llround(degrees * kMsPerDegree));
}

CLatLong Wgs84ToTokyo(const CGeoPoint& position)
{
    // Rounded before the shift, which works on whole milliseconds and replaces both values in
    // place.
    LONG latitude = ToMilliseconds(position.latitude);
    LONG longitude = ToMilliseconds(position.longitude);
    if (ShiftDatum(wgs84ToTokyo, &latitude, &longitude, 0.0) != 0)
        throw std::runtime_error("the datum shift failed");
    return CLatLong(latitude / kMsPerDegree, longitude / kMsPerDegree);
}

// The plan is kept by reference, so it must outlive this object. The order of the steps matters:
// FromWgs84 needs the projection, and the grid origin needs both page sizes.
CBlockGeometry::CBlockGeometry(const CBlockPlan& block, int scale, DWORD pixelsPerMetre)
    : m_block(block), m_scale(scale), m_pixelsPerMetre(pixelsPerMetre)
{
    const CLatLong origin(ParseDmsText(block.originLatitude), ParseDmsText(block.originLongitude));
    m_projection = CreateKivProjection(block.projectionType, origin, platform::numbers::Strtod(block.factor));
    // A sheet's size in plane metres, computed as the system computes it
    // from the sheet's pixels and resolution.
    const double pixelsPerMillimetre = pixelsPerMetre * 0.001;
    // 2048 pixels at 10000 pixels per metre are 204.8 mm of paper, which at a scale of 1:150000
    // cover 0.2048 * 150000 = 30720 m.
    m_pageWidth = block.pageWidth / pixelsPerMillimetre * 0.001 * scale;
    m_pageHeight = block.pageHeight / pixelsPerMillimetre * 0.001 * scale;
    const CDblPoint centre = FromWgs84({block.centreLongitude, block.centreLatitude});
    // Half the grid's size is taken off the centre to reach the lower-left corner: with two
    // columns that is one whole page width, with one row half a page height.
    m_gridOrigin = CDblPoint(centre.x - block.columns * m_pageWidth / 2, centre.y - block.rows * m_pageHeight / 2);
}

// The corner goes from the plane to degrees, is rounded to the milliseconds a sheet stores, and is
// projected again. The origin can therefore lie a centimetre or two off the ideal grid, but it
// agrees with the stored numbers, which is what a page must be drawn against.
CPageGeometry CBlockGeometry::Page(const CPagePlan& page) const
{
    const CLatLong corner = m_projection->PlaneToLatLong(
        CDblPoint(m_gridOrigin.x + page.column * m_pageWidth, m_gridOrigin.y + page.row * m_pageHeight));
    CPageGeometry geometry;
    geometry.originLatitude = ToMilliseconds(corner.latitude);
    geometry.originLongitude = ToMilliseconds(corner.longitude);
    geometry.origin = FromTokyo(geometry.originLatitude / kMsPerDegree, geometry.originLongitude / kMsPerDegree);
    geometry.width = m_pageWidth;
    geometry.height = m_pageHeight;
    geometry.pixelWidth = m_block.pageWidth;
    geometry.pixelHeight = m_block.pageHeight;
    return geometry;
}

CDblRect CBlockGeometry::Bounds() const
{
    return CDblRect(m_gridOrigin, CDblPoint(m_gridOrigin.x + m_block.columns * m_pageWidth,
                                            m_gridOrigin.y + m_block.rows * m_pageHeight));
}

CDblPoint CBlockGeometry::FromWgs84(const CGeoPoint& position) const
{
    return m_projection->LatLongToPlane(Wgs84ToTokyo(position));
}

CDblPoint CBlockGeometry::FromTokyo(double latitude, double longitude) const
{
    return m_projection->LatLongToPlane(CLatLong(latitude, longitude));
}

CLatLong CBlockGeometry::ToTokyo(const CDblPoint& point) const
{
    return m_projection->PlaneToLatLong(point);
}

CGeoPoint CBlockGeometry::ToWgs84(const CDblPoint& point) const
{
    // The inverse of FromWgs84 only to within the rounding, since the Tokyo position is cut to
    // whole milliseconds before it is shifted back.
    const CLatLong tokyo = ToTokyo(point);
    LONG latitude = ToMilliseconds(tokyo.latitude);
    LONG longitude = ToMilliseconds(tokyo.longitude);
    if (ShiftDatum(tokyoToWgs84, &latitude, &longitude, 0.0) != 0)
        throw std::runtime_error("the datum shift failed");
    return {longitude / kMsPerDegree, latitude / kMsPerDegree};
}

template <typename Convert>
CGeoRegion CBlockGeometry::Region(double margin, Convert convert) const
{
    const CDblRect bounds = Bounds();
    // The box starts inside out, so that the first point converted sets all four sides.
    CGeoRegion region{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                      std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    const auto extend = [&](double x, double y) {
        const CGeoPoint p = convert(CDblPoint(x, y));
        region.west = std::min(region.west, p.longitude - margin);
        region.east = std::max(region.east, p.longitude + margin);
        region.south = std::min(region.south, p.latitude - margin);
        region.north = std::max(region.north, p.latitude + margin);
    };
    // Straight sides in the plane become curves in degrees, and a side may bulge past its corners.
    // So 65 points on each side are converted, corners included, instead of the four corners
    // alone.
    for (int step = 0; step <= kOutlineSteps; ++step) {
        const double x = bounds.left + (bounds.right - bounds.left) * step / kOutlineSteps;
        const double y = bounds.top + (bounds.bottom - bounds.top) * step / kOutlineSteps;
        extend(x, bounds.top);
        extend(x, bounds.bottom);
        extend(bounds.left, y);
        extend(bounds.right, y);
    }
    return region;
}

CGeoRegion CBlockGeometry::Wgs84Region(double margin) const
{
    return Region(margin, [this](const CDblPoint& p) { return ToWgs84(p); });
}

CGeoRegion CBlockGeometry::TokyoRegion(double margin) const
{
    // The projection already yields Tokyo degrees, so no datum shift is made; latitude and
    // longitude just change places for CGeoPoint.
    return Region(margin, [this](const CDblPoint& p) {
        const CLatLong tokyo = ToTokyo(p);
        return CGeoPoint{tokyo.longitude, tokyo.latitude};
    });
}
