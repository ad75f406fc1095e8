// The control's questions to a map book: the layer of a move by mode and
// scale, whether a layer holds a position, how much of a rectangle a
// layer's pages cover, the book's plane extent. Books are put together in
// memory with the identity projection: plane x is the longitude, plane y
// the latitude.

#include "control98/bookmodel.h"
#include "control98/layerintersect.h"

#include "foundation/kivbook.h"
#include "support/kivbookmodel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace control98;

struct PageSquare {
    double left;    // longitude
    double bottom;  // latitude
    double side;
};

// A layer of one block per list of pages; each block's plane extent is the
// box around its pages, as the page-list reader leaves it.
CKivLayer* AddLayer(CKivBook& book, double scale, const char* name, std::vector<std::vector<PageSquare>> blocks)
{
    auto layer = std::make_unique<CKivLayer>(scale, scale, scale, name);
    for (const std::vector<PageSquare>& pages : blocks) {
        auto block = IdentityBlock(scale, name);
        bool first = true;
        for (const PageSquare& page : pages) {
            block->AddPage(SquareModelPage(name, page.left, page.bottom, page.side).release());
            const CDblRect& extent = block->m_rcPlane;
            if (first)
                block->m_rcPlane.SetNormalized(page.left, page.bottom, page.left + page.side, page.bottom + page.side);
            else
                block->m_rcPlane.SetNormalized(std::min(extent.left, page.left), std::min(extent.top, page.bottom),
                                               std::max(extent.right, page.left + page.side),
                                               std::max(extent.bottom, page.bottom + page.side));
            first = false;
        }
        layer->m_blocks.AddTail(block.release());
    }
    CKivLayer* pointer = layer.get();
    book.AddLayer(layer.release());
    return pointer;
}

std::string NameOf(const CKivLayer* layer) { return layer ? layer->m_strName.str() : "none"; }

TEST(BookModel, TheLayerOfAMoveByModeAndScale)
{
    // Two layers of 1:25,000 and one of 1:100,000; (lat 5, long 5) lies in
    // all three, (5, 15) only in the second detailed one and the wide one,
    // (50, 50) only in the wide one.
    CKivBook book;
    AddLayer(book, 25000.0, "first", {{{0.0, 0.0, 10.0}}});
    AddLayer(book, 25000.0, "second", {{{0.0, 0.0, 10.0}, {10.0, 0.0, 10.0}}});
    AddLayer(book, 100000.0, "wide", {{{0.0, 0.0, 100.0}}});
    struct Case {
        double latitude, longitude;
        int mode;
        double scale;
        const char* layer;
    };
    const Case cases[] = {
        {5, 5, lmMostWide, 0, "wide"},
        {5, 5, lmMostNarrow, 0, "first"},  // of equal scales the first
        {5, 5, lmWideWhenNomatch, 50000, "wide"},
        {5, 5, lmNarrowWhenNomatch, 50000, "first"},
        {5, 5, lmWideWhenNomatch, 25000, "first"},  // "at least" takes the equal scale
        {5, 5, lmNarrowWhenNomatch, 100000, "wide"},
        {5, 5, lmWideWhenNomatch, 200000, "none"},
        {5, 5, lmNarrowWhenNomatch, 10000, "none"},
        {5, 5, lmNoChange, 25000, "none"},
        {5, 5, -1, 25000, "none"},
        {5, 15, lmMostNarrow, 0, "second"},
        {50, 50, lmMostNarrow, 0, "wide"},
        {50, 50, lmNarrowWhenNomatch, 50000, "none"},
        {-5, -5, lmMostWide, 0, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << "/" << c.longitude << " mode " << c.mode << " " << c.scale);
        CShownBlocks shown;
        EXPECT_EQ(NameOf(FindLayerBlock(shown, book, CLatLong(c.latitude, c.longitude), c.mode, c.scale)), c.layer);
    }
    CKivBook empty;
    CShownBlocks shown;
    EXPECT_EQ(FindLayerBlock(shown, empty, CLatLong(5, 5), lmMostWide, 0), nullptr);
}

TEST(BookModel, TheBlockThatHoldsAPositionIsShownAndTheBookKeepsItsOwn)
{
    CKivBook book;
    CKivLayer* layer = AddLayer(book, 25000.0, "layer", {{{0.0, 0.0, 10.0}}, {{20.0, 0.0, 10.0}}});
    CKivLayerBlock* west = layer->m_blocks.GetHead();
    const CKivLayerBlock* east = layer->m_blocks.GetTail();
    layer->m_pCurBlock = west;

    CShownBlocks shown;
    EXPECT_TRUE(ContainsPoint(shown, *layer, CLatLong(5.0, 25.0)));
    EXPECT_EQ(shown.Of(*layer), east);
    EXPECT_FALSE(ContainsPoint(shown, *layer, CLatLong(5.0, 15.0)));
    EXPECT_EQ(shown.Of(*layer), east) << "unchanged when no block holds the position";
    EXPECT_NE(FindLayerBlock(shown, book, CLatLong(5.0, 5.0), lmMostWide, 0), nullptr);
    EXPECT_EQ(shown.Of(*layer), west);
    CShownBlocks other;
    EXPECT_TRUE(ContainsPoint(other, *layer, CLatLong(5.0, 25.0)));
    EXPECT_EQ(shown.Of(*layer), west) << "each set its own choice";
    EXPECT_EQ(layer->m_pCurBlock, west) << "the book's own block";
}

TEST(BookModel, HowMuchOfARectangleTheLayersPagesCover)
{
    // Corners are (latitude, longitude). Layer "pair": two pages side by
    // side, long 0..10 and 10..20, lat 0..10. Layer "gap": pages at lat
    // 0..10 and 12..22 with a gap between. Layer "blocks": the pair's pages
    // in two blocks of their own.
    CKivBook book;
    CKivLayer* pair = AddLayer(book, 25000.0, "pair", {{{0.0, 0.0, 10.0}, {10.0, 0.0, 10.0}}});
    CKivLayer* gap = AddLayer(book, 25000.0, "gap", {{{0.0, 0.0, 10.0}, {0.0, 12.0, 10.0}}});
    CKivLayer* blocks = AddLayer(book, 25000.0, "blocks", {{{0.0, 0.0, 10.0}}, {{10.0, 0.0, 10.0}}});
    struct Case {
        CKivLayer* layer;
        CDblPoint corner1, corner2;
        int result;
    };
    const Case cases[] = {
        {pair, {2, 2}, {8, 8}, irCompletely},
        {pair, {8, 16}, {2, 5}, irCompletely},       // two adjoining pages; corners in any order
        {pair, {2, 12}, {8, 26}, irPartially},       // centre covered, the east end not
        {pair, {2, 8}, {8, 40}, irNolap},            // a corner covered, but not the centre
        {pair, {5, 5}, {5, 5}, irCompletely},        // a point
        {gap, {2, 2}, {20, 8}, irNolap},             // the centre lies in the gap
        {gap, {5, 2}, {20, 8}, irPartially},         // the centre lies on a page, the gap is in the rectangle
        {blocks, {2, 4}, {8, 15}, irCompletely},     // the other block's pages count too
        {blocks, {2, 5}, {8, 25}, irPartially},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layer->m_strName.str() << " " << c.corner1.x << "/" << c.corner1.y
                                        << " " << c.corner2.x << "/" << c.corner2.y);
        CShownBlocks shown;
        EXPECT_EQ(IntersectRect(shown, *c.layer, c.corner1, c.corner2), c.result);
    }
}

TEST(BookModel, TheLayerThatCoversARectangle)
{
    CKivBook book;
    AddLayer(book, 25000.0, "detail", {{{0.0, 0.0, 10.0}}});
    AddLayer(book, 100000.0, "wide", {{{0.0, 0.0, 100.0}}});
    struct Case {
        CDblPoint corner1, corner2;
        double scale;
        const char* layer;
    };
    const Case cases[] = {
        {{2, 2}, {8, 8}, 10000, "detail"},
        {{2, 2}, {8, 8}, 50000, "wide"},
        {{2, 4}, {8, 14}, 10000, "wide"},  // the detailed layer covers it in part only
        {{2, 2}, {8, 8}, 200000, "none"},
        {{2, 2}, {8, 200}, 0, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.corner2.y << " " << c.scale);
        CShownBlocks shown;
        EXPECT_EQ(NameOf(FindLayerForRect(shown, book, c.corner1, c.corner2, c.scale)), c.layer);
    }
}

TEST(BookModel, TheBookExtentIsItsScrollingRangeInPlaneMetres)
{
    CKivBook book;
    book.m_rcBounds = {30.0, 130.0, 40.0, 150.0};
    book.m_rcScrollBounds = {35.0, 139.0, 36.0, 140.5};
    const CIdentityProjection projection;
    CDblRect rect = controlcore::ScrollBoundsInPlane(book, projection);
    EXPECT_EQ(rect.left, 139.0);
    EXPECT_EQ(rect.top, 35.0);
    EXPECT_EQ(rect.right, 140.5);
    EXPECT_EQ(rect.bottom, 36.0);

    // A longitude beyond 180 is folded before the projection sees it.
    book.m_rcScrollBounds = {35.0, 139.0, 36.0, 190.0};
    rect = controlcore::ScrollBoundsInPlane(book, projection);
    EXPECT_EQ(rect.left, -170.0);
    EXPECT_EQ(rect.right, 139.0);
}

TEST(BookModel, PointsTurnAnticlockwiseAboutTheCentre)
{
    struct Case {
        CDblPoint point, centre;
        double degrees;
        CDblPoint turned;
    };
    const Case cases[] = {
        {{1, 0}, {0, 0}, 90, {0, 1}},
        {{2, 1}, {1, 1}, 180, {0, 1}},
        {{3, 5}, {1, 1}, -90, {5, -1}},
        {{3, 5}, {1, 1}, 360, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        CDblPoint point = c.point;
        Rotate(point, c.centre, c.degrees);
        EXPECT_NEAR(point.x, c.turned.x, 1e-12);
        EXPECT_NEAR(point.y, c.turned.y, 1e-12);
    }
}

} // namespace
