/*
 * Keeps one chosen block per layer in a list searched by the layer's address. Both look-ups ask
 * the layer for the block that holds a position and record a hit through Choose; a miss leaves the
 * earlier choice standing.
 */
#include "shownblocks.h"

#include "foundation/kivlayer.h"

#include <algorithm>

namespace controlcore {

CKivLayerBlock* CShownBlocks::Of(const CKivLayer& layer) const
{
    const auto chosen = std::find_if(m_chosen.begin(), m_chosen.end(),
                                     [&](const auto& entry) { return entry.first == &layer; });
    // A null block that was chosen is returned as null; only a layer without an entry falls back.
    return chosen != m_chosen.end() ? chosen->second : layer.m_pCurBlock;
}

void CShownBlocks::Choose(const CKivLayer& layer, CKivLayerBlock* block)
{
    // Replacing in place keeps one entry per layer, so the first match in Of is the only one.
    for (auto& entry : m_chosen) {
        if (entry.first == &layer) {
            entry.second = block;
            return;
        }
    }
    m_chosen.emplace_back(&layer, block);
}

CKivPage* CShownBlocks::FindBlock(const CKivLayer& layer, const CLatLong& position)
{
    CKivPage* page = nullptr;
    if (CKivLayerBlock* block = layer.BlockHolding(position, &page))
        Choose(layer, block);
    return page;
}

bool CShownBlocks::ContainsPlanePoint(const CKivLayer& layer, const CDblPoint& point)
{
    CKivLayerBlock* const block = layer.BlockHoldingPlanePoint(point);
    if (block)
        Choose(layer, block);
    return block != nullptr;
}

} // namespace controlcore
