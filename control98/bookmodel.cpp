/*
 * Picks the layer for a rectangle in one pass over the book's layer list, and turns a point with
 * the plane rotation formula.
 */
#include "bookmodel.h"

#include "layerintersect.h"

#include "foundation/angle.h"
#include "foundation/kivbook.h"

#include <cmath>

namespace control98 {

CKivLayer* FindLayerForRect(CShownBlocks& shown, const CKivBook& book, const CDblPoint& corner1, const CDblPoint& corner2,
                            double scale)
{
    CKivLayer* found = nullptr;
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        if (layer->m_dScale < scale || IntersectRect(shown, *layer, corner1, corner2) != irCompletely)
            continue;
        // Strictly less keeps the first of equals: for scale 2000 and covering layers of 5000,
        // 2500 and 2500, the second is returned.
        if (!found || layer->m_dScale < found->m_dScale)
            found = layer;
    }
    return found;
}

void Rotate(CDblPoint& point, const CDblPoint& centre, double degrees)
{
    const double angle = DegToRad(degrees);
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    // Both offsets were taken beforehand, so the new y still uses the old x. About (0, 0), the
    // point (1, 0) turned by 90 becomes (0, 1).
    point.Set(centre.x + dx * std::cos(angle) - dy * std::sin(angle),
              centre.y + dx * std::sin(angle) + dy * std::cos(angle));
}

} // namespace control98
