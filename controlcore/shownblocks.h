#pragma once
// The block of each layer of a book that one map control shows. A module
// opens an area's book once and shares it among its controls, so the
// layer's own current block (the book's, for the book's own callers) cannot
// be what a control paints, scrolls over and hit-tests: each engine keeps
// its choice here, and every look-up made for a control chooses into such
// a set. A value: a look-up that may fail, or only asks, works on a copy,
// which the engine takes when it moves.
// Owned by its engine (or a look-up); user-interface thread only.

#include <utility>
#include <vector>

class CDblPoint;
class CKivLayer;
class CKivLayerBlock;
class CKivPage;
class CLatLong;

namespace controlcore {

class CShownBlocks {
public:
    // The layer's block: the one chosen here, else the one the book gives
    // the layer (which no control moves).
    CKivLayerBlock* Of(const CKivLayer& layer) const;
    void Choose(const CKivLayer& layer, CKivLayerBlock* block);
    // The first page (mode 1 left out), blocks in order, that holds the
    // position, each block converting it with its own projection; its
    // block becomes the layer's here. Null, nothing chosen, when none does.
    CKivPage* FindBlock(const CKivLayer& layer, const CLatLong& position);
    // Whether a page of some block holds the plane point as given; the
    // first such block becomes the layer's here.
    bool ContainsPlanePoint(const CKivLayer& layer, const CDblPoint& point);
    // The layers chosen for belong to a book that is going.
    void Clear() { m_chosen.clear(); }

private:
    // A book has a handful of layers: a list beats a map.
    std::vector<std::pair<const CKivLayer*, CKivLayerBlock*>> m_chosen;
};

} // namespace controlcore
