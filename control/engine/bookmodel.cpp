#include "bookmodel.h"

#include "foundation/kivbook.h"
#include "foundation/projection.h"
#include "foundation/saturatedtrunc.h"

#include "platform/core/rect.h"
#include "platform/gdi/rgn.h"

#include <algorithm>

namespace vstrnct2 {

namespace {

constexpr double kMsecPerDegree = 3600000.0;
constexpr double kDegreesPerMsec = 2.7777777777777776e-7;
constexpr double kGridCells = 32767.0;

// The middle of two values in degrees, taken as the control always took it:
// each in whole milliseconds of arc, summed and halved toward zero, so that
// the same rectangle always finds the same block. The sum is taken in 64
// bits, as the 98 edition takes it: in 32 it wrapped round, and corners far
// beyond a pole had their middle amid Japan.
double MiddleOf(double first, double second)
{
    const auto msec = [](double degrees) { return LONGLONG{SaturatedTrunc(degrees * kMsecPerDegree + 0.5)}; };
    return static_cast<double>((msec(first) + msec(second)) / 2) * kDegreesPerMsec;
}

// Plane metres to whole cells of the grid whose origin is the lower corner
// of the box around the rectangle and the block, the box's longer side
// spanning 0 to 32767. The rectangle's cells all lie inside that span, so a
// page edge beyond it is held one cell outside: it covers the same cells of
// the rectangle, and a region never meets coordinates that overflow.
class CCoverageGrid {
public:
    CCoverageGrid(const CDblRect& rect, const CDblRect& block)
        : m_originX(std::min(block.left, rect.left)), m_originY(std::min(block.top, rect.top))
    {
        const double width = std::max(block.right, rect.right) - m_originX;
        const double height = std::max(block.bottom, rect.bottom) - m_originY;
        const double longer = height >= width ? height : width;
        // A box of no size (the block and the rectangle one point) has no
        // cells: every region on it is empty.
        m_factor = longer > 0.0 ? kGridCells / longer : 0.0;
    }

    RECT Cells(const CDblRect& rect) const
    {
        return {Cell(rect.left, m_originX), Cell(rect.top, m_originY), Cell(rect.right, m_originX),
                Cell(rect.bottom, m_originY)};
    }

private:
    LONG Cell(double value, double origin) const
    {
        return std::clamp<LONG>(SaturatedTrunc((value - origin) * m_factor), -1, static_cast<LONG>(kGridCells) + 1);
    }

    double m_originX;
    double m_originY;
    double m_factor;
};

bool HasBlock(const CKivLayer& layer)
{
    return !layer.m_blocks.IsEmpty();
}

} // namespace

int IntersectRect(CShownBlocks& shown, const CKivLayer& layer, const CLatLong& corner1, const CLatLong& corner2)
{
    double latitude = MiddleOf(corner1.latitude, corner2.latitude);
    double longitude = MiddleOf(corner1.longitude, corner2.longitude);
    if (longitude > 180.0)
        longitude -= 360.0;
    else if (longitude < -180.0)
        longitude += 360.0;
    CLatLong centre;
    centre.latitude = latitude;
    centre.longitude = longitude;
    if (!ContainsPoint(shown, layer, centre))
        return irNolap;
    const CKivLayerBlock* const holding = shown.Of(layer);
    const CKivProjection& projection = *holding->m_pProjection;
    return IntersectPlaneRect(layer, holding,
                              CDblRect(projection.LatLongToPlane(corner1), projection.LatLongToPlane(corner2)));
}

int IntersectPlaneRect(const CKivLayer& layer, const CKivLayerBlock* current, const CDblRect& rect)
{
    if (!current)
        return irNolap;
    const CDblRect& block = current->m_rcPlane;
    CDblRect overlap;
    if (!block.Intersect(overlap, rect))
        return irNolap;

    const CCoverageGrid grid(rect, block);
    const RECT rectCells = grid.Cells(rect);
    CRgn remainder;
    if (!remainder.CreateRectRgnIndirect(&rectCells))
        return irPartially;
    bool subtracted = false;
    int last = RGN_ERROR;
    for (POSITION blockPos = layer.m_blocks.GetHeadPosition(); blockPos;) {
        const CKivLayerBlock* each = layer.m_blocks.GetNext(blockPos);
        for (POSITION pagePos = each->m_pages.GetHeadPosition(); pagePos;) {
            const CKivPage* page = each->m_pages.GetNext(pagePos);
            CDblRect met;
            if (!page->m_rcBounds.Intersect(met, rect))
                continue;
            const RECT pageCells = grid.Cells(page->m_rcBounds);
            CRgn covered;
            last = covered.CreateRectRgnIndirect(&pageCells) ? remainder.CombineRgn(&remainder, &covered, RGN_DIFF)
                                                             : RGN_ERROR;
            subtracted = true;
        }
    }
    return subtracted && last == NULLREGION ? irCompletely : irPartially;
}

BOOL OverlapsRect(const CKivLayer& layer, const CLatLong& corner1, const CLatLong& corner2)
{
    for (POSITION blockPos = layer.m_blocks.GetHeadPosition(); blockPos;) {
        const CKivLayerBlock* block = layer.m_blocks.GetNext(blockPos);
        if (!block->m_pProjection)
            continue;
        const CDblRect rect(block->m_pProjection->LatLongToPlane(corner1), block->m_pProjection->LatLongToPlane(corner2));
        for (POSITION pagePos = block->m_pages.GetHeadPosition(); pagePos;) {
            CDblRect met;
            if (block->m_pages.GetNext(pagePos)->m_rcBounds.Intersect(met, rect))
                return TRUE;
        }
    }
    return FALSE;
}

CKivLayer* FindLayerForRect(CShownBlocks& shown, const CKivBook& book, const CLatLong& corner1, const CLatLong& corner2,
                            double minScale)
{
    CKivLayer* found = nullptr;
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        if (layer->m_dScale < minScale || IntersectRect(shown, *layer, corner1, corner2) != irCompletely)
            continue;
        if (!found || layer->m_dScale < found->m_dScale)
            found = layer;
    }
    return found;
}

CKivLayer* FindLayerByScale(const CKivBook& book, double scale)
{
    const LONG wanted = SaturatedTrunc(scale);
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        if (HasBlock(*layer) && SaturatedTrunc(layer->m_dScale) == wanted)
            return layer;
    }
    return nullptr;
}

CKivLayer* FirstLayerWithBlock(const CKivBook& book)
{
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        if (HasBlock(*layer))
            return layer;
    }
    return nullptr;
}

} // namespace vstrnct2
