// The extent both map views scroll over: a layer's own block where the
// book keeps detailed layers within their blocks, the book's scrolling
// range elsewhere. Books are put together in memory with the identity
// projection: plane x is the longitude, plane y the latitude.

#include "controlcore/layerchoice.h"

#include "foundation/kivbook.h"
#include "support/kivbookmodel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One layer of 1:25,000 with one block whose plane extent is stored as the
// page-list reader may leave it: from its north-east to its south-west.
struct ScrollBook {
    ScrollBook()
    {
        book.m_rcScrollBounds = {35.0, 139.0, 36.0, 140.5};
        auto owned = std::make_unique<CKivLayer>(25000.0, 25000.0, 25000.0, "detailed");
        auto block = IdentityBlock(25000.0, "detailed");
        block->m_rcPlane.left = 139.75;
        block->m_rcPlane.top = 35.75;
        block->m_rcPlane.right = 139.5;
        block->m_rcPlane.bottom = 35.5;
        layer = owned.get();
        layer->m_blocks.AddTail(block.get());
        layer->m_pCurBlock = block.release();
        book.AddLayer(owned.release());
    }

    CKivBook book;
    CKivLayer* layer = nullptr;
};

TEST(ScrollRange, TheBlockWhereTheBookKeepsDetailedLayersWithinIt)
{
    const CDblRect block(CDblPoint(139.5, 35.5), CDblPoint(139.75, 35.75));
    const CDblRect range(CDblPoint(139.0, 35.0), CDblPoint(140.5, 36.0));
    struct Case {
        double threshold;  // the book's scroll-range scale
        const CDblRect* expect;
    };
    const Case cases[] = {
        {0.0, &range},       // no such scale: the book's range everywhere
        {-1.0, &range},
        {10000.0, &block},   // the block's scale lies above it: its own bounds, in order
        {25000.0, &range},   // equal is not above
        {100000.0, &range},
    };
    ScrollBook model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        model.book.m_dScrollRangeScale = c.threshold;
        const CDblRect extent = controlcore::GetScrollRange(model.book, model.layer->m_pCurBlock);
        EXPECT_EQ(extent.left, c.expect->left);
        EXPECT_EQ(extent.top, c.expect->top);
        EXPECT_EQ(extent.right, c.expect->right);
        EXPECT_EQ(extent.bottom, c.expect->bottom);
    }
}

TEST(ScrollRange, NothingWithoutABlockOrItsProjection)
{
    const auto nothing = [](const CDblRect& rect) {
        return rect.left == 0.0 && rect.top == 0.0 && rect.right == 0.0 && rect.bottom == 0.0;
    };
    ScrollBook model;
    CKivLayerBlock* const block = model.layer->m_pCurBlock;
    block->m_pProjection.reset();
    EXPECT_TRUE(nothing(controlcore::GetScrollRange(model.book, model.layer->m_pCurBlock)));
    EXPECT_TRUE(nothing(controlcore::GetScrollRange(model.book, nullptr)));
}

} // namespace
