/*
 * Measures how far a layer's pages cover a latitude/longitude rectangle by subtracting page
 * rectangles from a GDI region. The rectangle's centre selects the block whose projection turns
 * the corners into plane metres. Those metres are scaled to a whole-number grid, because regions
 * take integer coordinates. Each page that meets the rectangle is then cut out, and an empty
 * remainder means full coverage.
 */
#include "layerintersect.h"

#include "bookmodel.h"
#include "mapcoord.h"

#include "foundation/kivlayer.h"
#include "foundation/projection.h"
#include "foundation/saturatedtrunc.h"

#include "platform/core/rect.h"
#include "platform/gdi/rgn.h"

#include <algorithm>

namespace control98 {

namespace {

constexpr double kMsecPerDegree = 3600000.0;
constexpr double kDegreesPerMsec = 1.0 / 3600000.0;
constexpr double kGridCells = 32767.0;

// Edges count, so rectangles that merely touch also meet.
bool Meets(const CDblRect& a, const CDblRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The rectangle's centre in whole milliseconds of arc, so that the same
// rectangle always finds the same block.
CLatLong Centre(const CDblPoint& corner1, const CDblPoint& corner2)
{
    // Latitudes 35.0 and 35.5 become 126000000 and 127800000, whose mean 126900000 is 35.25
    // degrees. An odd sum loses its half millisecond toward zero.
    const auto msec = [](double degrees) { return static_cast<LONGLONG>(RoundHalfAway(degrees * kMsecPerDegree)); };
    const LONGLONG latitude = (msec(corner1.x) + msec(corner2.x)) / 2;
    const LONGLONG longitude = (msec(corner1.y) + msec(corner2.y)) / 2;
    return CLatLong(static_cast<double>(latitude) * kDegreesPerMsec, static_cast<double>(longitude) * kDegreesPerMsec);
}

// Plane metres to whole cells of the grid that spans the query and the
// block. Whatever lies beyond the grid is held one cell outside it: it
// covers nothing of the query either way, and the cells stay small.
class CGrid {
public:
    CGrid(const CDblRect& a, const CDblRect& b)
        : m_left(std::min(a.left, b.left)), m_top(std::min(a.top, b.top))
    {
        // One factor serves both axes, taken from the longer side: a span of 65534 metres gives
        // 0.5, so a point 10 metres from the origin falls in cell 5. A span of zero gives factor 0
        // and avoids the division.
        const double larger = std::max(std::max(a.right, b.right) - m_left, std::max(a.bottom, b.bottom) - m_top);
        m_factor = larger > 0.0 ? kGridCells / larger : 0.0;
    }

    RECT Cells(const CDblRect& rect) const
    {
        return {Cell(rect.left, m_left), Cell(rect.top, m_top), Cell(rect.right, m_left), Cell(rect.bottom, m_top)};
    }

private:
    LONG Cell(double value, double origin) const
    {
        // The query and the block lie within 0 to 32767, so -1 and 32768 are reached only by page
        // edges outside both.
        return std::clamp<LONG>(SaturatedTrunc((value - origin) * m_factor), -1, static_cast<LONG>(kGridCells) + 1);
    }

    double m_left;
    double m_top;
    double m_factor;
};

} // namespace

int IntersectRect(CShownBlocks& shown, const CKivLayer& layer, const CDblPoint& corner1, const CDblPoint& corner2)
{
    // Also makes the block found the layer's shown one, which is why it must precede the lookup
    // below.
    if (!ContainsPoint(shown, layer, Centre(corner1, corner2)))
        return irNolap;
    const CKivLayerBlock& current = *shown.Of(layer);
    const CKivProjection& projection = *current.m_pProjection;
    const CDblRect query(projection.LatLongToPlane(CLatLong(corner1.x, corner1.y)),
                         projection.LatLongToPlane(CLatLong(corner2.x, corner2.y)));
    if (!Meets(query, current.m_rcPlane))
        return irNolap;

    const CGrid grid(query, current.m_rcPlane);
    const RECT queryCells = grid.Cells(query);
    CRgn uncovered;
    // A region that cannot be made gives the cautious answer, never full coverage.
    if (!uncovered.CreateRectRgnIndirect(&queryCells))
        return irPartially;
    // Stays an error when no page meets the query, so the result is then irPartially, not irNolap.
    int kind = RGN_ERROR;
    for (POSITION blockPos = layer.m_blocks.GetHeadPosition(); blockPos;) {
        const CKivLayerBlock* block = layer.m_blocks.GetNext(blockPos);
        for (POSITION pagePos = block->m_pages.GetHeadPosition(); pagePos;) {
            const CKivPage* page = block->m_pages.GetNext(pagePos);
            if (!Meets(page->m_rcBounds, query))
                continue;
            const RECT pageCells = grid.Cells(page->m_rcBounds);
            CRgn covered;
            // The region only shrinks, so the kind from the last page cut describes what is left
            // after all of them. If that last step fails, coverage is not claimed.
            kind = covered.CreateRectRgnIndirect(&pageCells) ? uncovered.CombineRgn(&uncovered, &covered, RGN_DIFF)
                                                             : RGN_ERROR;
        }
    }
    return kind == NULLREGION ? irCompletely : irPartially;
}

} // namespace control98
