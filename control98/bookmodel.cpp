#include "bookmodel.h"

#include "layerintersect.h"

#include "foundation/angle.h"
#include "foundation/kivbook.h"
#include "foundation/projection.h"

#include <cmath>

namespace control98 {

bool ContainsPoint(CKivLayer& layer, const CLatLong& position)
{
    return layer.FindBlock(position) != nullptr;
}

CKivLayer* FindLayerBlock(CKivBook& book, const CLatLong& position, int mode, double scale)
{
    if (mode < lmMostWide || mode > lmMostNarrow)
        return nullptr;
    CKivLayer* found = nullptr;
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        if (!ContainsPoint(*layer, position))
            continue;
        const double candidate = layer->m_dScale;
        bool better = false;
        switch (mode) {
        case lmMostWide: better = !found || candidate > found->m_dScale; break;
        case lmWideWhenNomatch: better = candidate >= scale && (!found || candidate < found->m_dScale); break;
        case lmNarrowWhenNomatch: better = candidate <= scale && (!found || candidate > found->m_dScale); break;
        case lmMostNarrow: better = !found || candidate < found->m_dScale; break;
        }
        if (better)
            found = layer;
    }
    return found;
}

CKivLayer* FindLayerForRect(CKivBook& book, const CDblPoint& corner1, const CDblPoint& corner2, double scale)
{
    CKivLayer* found = nullptr;
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        if (layer->m_dScale < scale || IntersectRect(*layer, corner1, corner2) != irCompletely)
            continue;
        if (!found || layer->m_dScale < found->m_dScale)
            found = layer;
    }
    return found;
}

CDblRect GetLogicalRect(const CKivBook& book, const CKivProjection& projection)
{
    const CKivBookBounds& range = book.m_rcScrollBounds;
    return CDblRect(projection.LatLongToPlane(CLatLong(range.south, range.west)),
                    projection.LatLongToPlane(CLatLong(range.north, range.east)));
}

void Rotate(CDblPoint& point, const CDblPoint& centre, double degrees)
{
    const double angle = DegToRad(degrees);
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    point.Set(centre.x + dx * std::cos(angle) - dy * std::sin(angle),
              centre.y + dx * std::sin(angle) + dy * std::cos(angle));
}

} // namespace control98
