/*
 * Finds the block and page of one map scale that hold a position, and reads and writes the layer's
 * record. The two const look-ups walk the blocks in list order and stop at the first hit;
 * FindBlock and ContainsPlanePoint wrap them and also move m_pCurBlock. A look-up that misses
 * leaves the current block alone.
 */
#include "kivlayer.h"

#include "kivbookreadcontext.h"
#include "kivpage.h"
#include "projection.h"

#include "platform/core/archive.h"

#include <memory>

IMPLEMENT_SERIAL(CKivLayer, CObject, 1)

CKivLayer::CKivLayer() = default;

CKivLayer::CKivLayer(double scale, double minScale, double maxScale, const char* name)
    : m_dScale(scale), m_dMinScale(minScale), m_dMaxScale(maxScale), m_strName(name)
{
}

CKivLayer::~CKivLayer() = default;

void CKivLayer::AddBlock(CKivLayerBlock* block)
{
    if (m_blocks.InsertByScale(block))
        m_pCurBlock = block;
}

CKivPage* CKivLayer::FindBlock(const CLatLong& position)
{
    CKivPage* page = nullptr;
    if (CKivLayerBlock* block = BlockHolding(position, &page))
        m_pCurBlock = block;
    return page;
}

BOOL CKivLayer::ContainsPlanePoint(const CDblPoint& point)
{
    CKivLayerBlock* block = BlockHoldingPlanePoint(point);
    if (block)
        m_pCurBlock = block;
    return block ? TRUE : FALSE;
}

CKivLayerBlock* CKivLayer::BlockHolding(const CLatLong& position, CKivPage** page) const
{
    for (POSITION pos = m_blocks.GetHeadPosition(); pos;) {
        CKivLayerBlock* block = m_blocks.GetNext(pos);
        // A position the projection cannot place would land on whatever
        // page holds the point it answers instead (the wide sheets' origin
        // for one beyond a pole).
        if (!block->m_pProjection || !block->m_pProjection->Places(position))
            continue;
        // Converted anew for each block, since the same position has different plane coordinates
        // under different projections.
        if (CKivPage* found = block->FindPage(block->m_pProjection->LatLongToPlane(position))) {
            if (page)
                *page = found;
            return block;
        }
    }
    return nullptr;
}

CKivLayerBlock* CKivLayer::BlockHoldingPlanePoint(const CDblPoint& point) const
{
    for (POSITION pos = m_blocks.GetHeadPosition(); pos;) {
        CKivLayerBlock* block = m_blocks.GetNext(pos);
        if (block->FindPage(point))
            return block;
    }
    return nullptr;
}

void CKivLayer::RemoveAllBlocks()
{
    // Cleared first, so it does not point at a deleted block.
    m_pCurBlock = nullptr;
    m_blocks.DeleteAll();
}

void CKivLayer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_dScale << m_dMinScale << m_dMaxScale << m_strName;
        m_blocks.Write(ar);
        return;
    }

    // If the caller bound no context, this one stays bound while the blocks are read, so a nested
    // Serialize on the same archive finds it.
    CKivBookReadScope context(ar);
    RemoveAllBlocks();
    if (context->GetFormat() == CKivBookReadContext::format1) {
        // Held by the unique_ptr until the list takes it, so a throw before then frees it. A block
        // of scale 25000 sets all three layer scales to 25000.
        auto block = std::make_unique<CKivLayerBlock>(ar);
        m_dScale = m_dMinScale = m_dMaxScale = block->m_dScale;
        m_strName = block->m_strName;
        m_blocks.AddTail(block.release());
    } else {
        ar >> m_dScale >> m_dMinScale >> m_dMaxScale >> m_strName;
        m_blocks.Read(ar, *context);
    }
    // The current block is not archived; a layer just read starts at its first block.
    m_pCurBlock = m_blocks.IsEmpty() ? nullptr : m_blocks.GetHead();
}
