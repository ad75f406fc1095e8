#include "layerchoice.h"

#include "foundation/kivbook.h"
#include "foundation/projection.h"

namespace controlcore {

bool ContainsPoint(CKivLayer& layer, const CLatLong& position)
{
    return layer.FindBlock(position) != nullptr;
}

CKivLayer* FindLayerBlock(CKivBook& book, const CLatLong& position, int mode, double target)
{
    if (mode < lmMostWide || mode > lmMostNarrow)
        return nullptr;
    CKivLayer* found = nullptr;
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        if (!ContainsPoint(*layer, position))
            continue;
        const double scale = layer->m_dScale;
        bool better = false;
        switch (mode) {
        case lmMostWide: better = !found || scale > found->m_dScale; break;
        case lmWideWhenNomatch: better = scale >= target && (!found || scale < found->m_dScale); break;
        case lmNarrowWhenNomatch: better = scale <= target && (!found || scale > found->m_dScale); break;
        case lmMostNarrow: better = !found || scale < found->m_dScale; break;
        default: break;
        }
        if (better)
            found = layer;
    }
    return found;
}

CDblRect ScrollBoundsInPlane(const CKivBook& book, const CKivProjection& projection)
{
    const CKivBookBounds& range = book.m_rcScrollBounds;
    return CDblRect(projection.LatLongToPlane(CLatLong(range.south, range.west)),
                    projection.LatLongToPlane(CLatLong(range.north, range.east)));
}

CDblRect GetScrollRange(const CKivBook& book, const CKivLayer& layer)
{
    const CKivLayerBlock* block = layer.m_pCurBlock;
    if (!block || !block->m_pProjection)
        return CDblRect();
    const double threshold = book.m_dScrollRangeScale;
    if (threshold > 0.0 && threshold < block->m_dScale)
        return CDblRect(block->m_rcPlane);
    return ScrollBoundsInPlane(book, *block->m_pProjection);
}

CKeptBlocks::CKeptBlocks(CKivBook& book)
{
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* const layer = book.m_layers.GetNext(pos);
        m_kept.emplace_back(layer, layer->m_pCurBlock);
    }
}

CKeptBlocks::CKeptBlocks(CKivLayer& layer) : m_kept{{&layer, layer.m_pCurBlock}} {}

CKeptBlocks::~CKeptBlocks()
{
    for (const auto& [layer, block] : m_kept)
        layer->m_pCurBlock = block;
}

} // namespace controlcore
