#pragma once
// How much of a latitude/longitude rectangle a layer's pages cover: the
// layer automation object, the book's layer search and the engine ask it.
// Reads the book model and chooses the layer's block in the shown blocks it
// is given; user-interface thread only.

class CDblPoint;
class CKivLayer;

namespace controlcore {
class CShownBlocks;
}

namespace control98 {

// The type library's IntersectResults.
enum IntersectResults {
    irNolap = 0,
    irPartially = 1,
    irCompletely = 2,
};

// The corners hold latitude in x and longitude in y, degrees. The block
// that holds the rectangle's centre (taken in whole milliseconds of arc)
// becomes the layer's shown block, and the rectangle is measured in that
// block's plane metres: irNolap when no block holds the centre or the
// rectangle misses the block; irCompletely when the pages of the layer's
// blocks that meet the rectangle leave nothing of it uncovered, judged on a
// grid of 32767 cells across the rectangle and the block together;
// irPartially otherwise.
int IntersectRect(controlcore::CShownBlocks& shown, const CKivLayer& layer, const CDblPoint& corner1,
                  const CDblPoint& corner2);

} // namespace control98
