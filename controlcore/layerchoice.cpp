/*
 * Chooses the layer of a book to show at a position and works out the plane rectangle its block
 * scrolls over. FindLayerBlock walks the book's list, drops layers that fail ContainsPoint and
 * compares the scales of the rest by mode.
 */
#include "layerchoice.h"

#include "foundation/kivbook.h"
#include "foundation/projection.h"

namespace controlcore {

bool ContainsPoint(CShownBlocks& shown, const CKivLayer& layer, const CLatLong& position)
{
    return shown.FindBlock(layer, position) != nullptr;
}

CKivLayer* FindLayerBlock(CShownBlocks& shown, const CKivBook& book, const CLatLong& position, int mode,
                          double target)
{
    if (mode < lmMostWide || mode > lmMostNarrow)
        return nullptr;
    CKivLayer* found = nullptr;
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        // This runs before the scale test, so layers that lose the comparison have their shown
        // block set too.
        if (!ContainsPoint(shown, *layer, position))
            continue;
        const double scale = layer->m_dScale;
        bool better = false;
        switch (mode) {
        case lmMostWide: better = !found || scale > found->m_dScale; break;
        // With scales 25000, 100000 and 200000 and a target of 50000, this mode ends at 100000 and
        // the next one at 25000.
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

CDblRect GetScrollRange(const CKivBook& book, const CKivLayerBlock* block)
{
    if (!block || !block->m_pProjection)
        return CDblRect();
    const double threshold = book.m_dScrollRangeScale;
    // With a threshold of 50000, a block of scale 100000 uses its own bounds and one of 50000 the
    // book's range.
    if (threshold > 0.0 && threshold < block->m_dScale)
        return CDblRect(block->m_rcPlane);
    return ScrollBoundsInPlane(book, *block->m_pProjection);
}

} // namespace controlcore
