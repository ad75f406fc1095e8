#pragma once
// One scale of a map book: the layer blocks whose scales fall in its range,
// ascending by scale, and the block that answered the latest lookup.
//
// Owned by its book; built and read on the user-interface thread.

#include "dblgeom.h"
#include "kivlayerblock.h"
#include "kivownedlist.h"
#include "latlong.h"

#include "platform/core/cstring.h"
#include "platform/core/object.h"

class CKivPage;

class CKivLayer : public CObject {
    DECLARE_SERIAL(CKivLayer)
public:
    CKivLayer();
    CKivLayer(double scale, double minScale, double maxScale, const char* name);
    ~CKivLayer() override;
    CKivLayer(const CKivLayer&) = delete;
    CKivLayer& operator=(const CKivLayer&) = delete;

    // Takes the block, before the first block of a larger scale; a block
    // that goes to the end becomes the current block.
    void AddBlock(CKivLayerBlock* block);
    // The first page, blocks in order, that holds the position (converted
    // with each block's own projection); its block becomes the current one.
    // Pages of mode 1 are left out. Null when no page holds it, and for a
    // position the block's projection cannot place (beyond a pole).
    CKivPage* FindBlock(const CLatLong& position);
    // Whether a page of some block holds the plane point as given; the first
    // such block becomes the current one.
    BOOL ContainsPlanePoint(const CDblPoint& point);
    // The same look-ups that move nothing: the block FindBlock or
    // ContainsPlanePoint would make current (with FindBlock's page when
    // asked for), or null.
    CKivLayerBlock* BlockHolding(const CLatLong& position, CKivPage** page = nullptr) const;
    CKivLayerBlock* BlockHoldingPlanePoint(const CDblPoint& point) const;
    void RemoveAllBlocks();

    // Scales, name and block list (format 2); a format-1 layer is one block
    // record in place, whose scale and name the layer takes.
    void Serialize(CArchive& ar) override;

    CKivOwnedList<CKivLayerBlock> m_blocks;  // ascending by scale
    CKivLayerBlock* m_pCurBlock = nullptr;   // one of m_blocks, or null
    double m_dScale = 0.0;                   // nominal scale denominator
    double m_dMinScale = 0.0;                // block scales the layer takes
    double m_dMaxScale = 0.0;
    CString m_strName;
};
