// The control's questions to a map book, on books put together in memory
// on the identity projection (plane x = longitude, y = latitude): how much
// of a rectangle a layer's pages cover, the layer that covers a rectangle,
// whether a layer holds a point, and rectangles that only touch.

#include "control/engine/bookmodel.h"

#include "foundation/kivbook.h"
#include "support/kivbookmodel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace vstrnct2;

// The identity projection shifted east: plane x = longitude - east.
class CShiftedProjection : public CKivProjection {
public:
    explicit CShiftedProjection(double east) : m_dEast(east) {}
    CDblPoint LatLongToPlane(const CLatLong& position) const override
    {
        return CDblPoint(position.longitude - m_dEast, position.latitude);
    }
    CLatLong PlaneToLatLong(const CDblPoint& point) const override { return CLatLong(point.y, point.x + m_dEast); }

private:
    double m_dEast;
};

struct PageSpec {
    double left;
    double bottom;
    double side;
    LONG mode = 0;
};

// A block of the projection with its pages, its bounds their union.
std::unique_ptr<CKivLayerBlock> BlockWith(const std::vector<PageSpec>& pages, double east = 0.0)
{
    auto block = IdentityBlock(25000.0, "block");
    if (east != 0.0)
        block->m_pProjection = std::make_unique<CShiftedProjection>(east);
    bool first = true;
    for (const PageSpec& spec : pages) {
        auto page = SquareModelPage("p", spec.left, spec.bottom, spec.side, spec.mode);
        const CDblRect& bounds = page->m_rcBounds;
        if (first)
            block->m_rcPlane = bounds;
        else
            block->m_rcPlane.SetNormalized(std::min(block->m_rcPlane.left, bounds.left),
                                           std::min(block->m_rcPlane.top, bounds.top),
                                           std::max(block->m_rcPlane.right, bounds.right),
                                           std::max(block->m_rcPlane.bottom, bounds.bottom));
        first = false;
        block->AddPage(page.release());
    }
    return block;
}

std::unique_ptr<CKivLayer> LayerWith(double scale, std::vector<std::unique_ptr<CKivLayerBlock>> blocks)
{
    auto layer = std::make_unique<CKivLayer>(scale, scale, scale, "layer");
    for (auto& block : blocks)
        layer->AddBlock(block.release());
    return layer;
}

// Corners as (x, y) of the plane, that is (longitude, latitude).
CLatLong At(double x, double y) { return CLatLong(y, x); }

TEST(LayerRegionTest, CoverageOfRectanglesByTheLayersPages)
{
    // P1 and P2 meet edge to edge at x = 10; above P1 lies a page of mode 1.
    std::vector<std::unique_ptr<CKivLayerBlock>> blocks;
    blocks.push_back(BlockWith({{0, 0, 10}, {10, 0, 10}, {0, 10, 10, 1}}));
    const auto layer = LayerWith(25000.0, std::move(blocks));
    const struct {
        const char* what;
        double x1, y1, x2, y2;
        int expected;
    } kCases[] = {
        {"wholly inside one page", 2, 2, 4, 4, irCompletely},
        {"across two pages meeting edge to edge", 6, 2, 15, 8, irCompletely},
        {"centred on the edge two pages share", 5, 2, 15, 8, irNolap},
        {"an edge on the pages' common edge", 2, 2, 10, 8, irCompletely},
        {"from a page out over no page", 12, 4, 18, 14, irPartially},
        {"centre on no page, though pages cover part", 8, 8, 22, 22, irNolap},
        {"no size inside a page", 3, 3, 3, 3, irCompletely},
        {"centred on the page of mode 1 alone", 3, 13, 7, 17, irNolap},
        {"centred on mode 0, the rest on mode 1", 3, 4, 7, 14, irCompletely},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        CShownBlocks shown;
        EXPECT_EQ(IntersectRect(shown, *layer, At(test.x1, test.y1), At(test.x2, test.y2)), test.expected);
    }
}

TEST(LayerRegionTest, CoverageIsJudgedByThePagesBoundsNotTheirOutlines)
{
    std::vector<std::unique_ptr<CKivLayerBlock>> blocks;
    blocks.push_back(BlockWith({{0, 0, 10}}));
    const auto layer = LayerWith(25000.0, std::move(blocks));
    // The page's outline turned into a diamond inside the same bounds.
    CKivPage* page = layer->m_pCurBlock->m_pages.GetHead();
    page->m_outline.RemoveAll();
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}})
        page->m_outline.Add(CDblPoint(x, y));
    CShownBlocks shown;
    EXPECT_EQ(IntersectRect(shown, *layer, At(1, 1), At(9, 9)), irCompletely) << "crosses the outline, inside the bounds";
}

TEST(LayerRegionTest, PageBoundsOfEveryBlockCountInTheirOwnPlane)
{
    // The second block lies 100 degrees east; its page covers 110..120 of
    // longitude, stored as 10..20 of its own plane.
    std::vector<std::unique_ptr<CKivLayerBlock>> blocks;
    blocks.push_back(BlockWith({{0, 0, 10}}));
    blocks.push_back(BlockWith({{10, 0, 10}}, 100.0));
    const auto layer = LayerWith(25000.0, std::move(blocks));
    // Geographically 10..14 of longitude has no page, but the other block's
    // bounds are taken as stored.
    CShownBlocks shown;
    EXPECT_EQ(IntersectRect(shown, *layer, At(4, 2), At(14, 8)), irCompletely);
    EXPECT_EQ(shown.Of(*layer), layer->m_blocks.GetHead()) << "the block that holds the centre";
    // Centred on the second block's page, in its own plane.
    EXPECT_EQ(IntersectRect(shown, *layer, At(112, 2), At(118, 8)), irCompletely);
    EXPECT_EQ(shown.Of(*layer), layer->m_blocks.GetTail());
    // A plane rectangle that misses the block's bounds, touching counting as
    // meeting.
    EXPECT_EQ(IntersectPlaneRect(*layer, shown.Of(*layer), CDblRect(CDblPoint(21, 0), CDblPoint(25, 5))), irNolap);
    EXPECT_EQ(IntersectPlaneRect(*layer, shown.Of(*layer), CDblRect(CDblPoint(20, 0), CDblPoint(25, 5))), irPartially);
}

TEST(LayerRegionTest, ContainsPointShowsTheBlockOnlyWhenItFindsAndMovesNothingOfTheBook)
{
    std::vector<std::unique_ptr<CKivLayerBlock>> blocks;
    blocks.push_back(BlockWith({{0, 0, 10}}));
    blocks.push_back(BlockWith({{50, 0, 10}}));
    const auto layer = LayerWith(25000.0, std::move(blocks));
    CKivLayerBlock* first = layer->m_blocks.GetHead();
    CKivLayerBlock* second = layer->m_blocks.GetTail();
    layer->m_pCurBlock = first;
    CShownBlocks shown;
    EXPECT_EQ(shown.Of(*layer), first) << "the book's block until one is chosen";
    EXPECT_TRUE(ContainsPoint(shown, *layer, At(55, 5)));
    EXPECT_EQ(shown.Of(*layer), second);
    EXPECT_FALSE(ContainsPoint(shown, *layer, At(30, 5)));
    EXPECT_EQ(shown.Of(*layer), second);
    EXPECT_EQ(layer->m_pCurBlock, first) << "the book's own block";
    const auto empty = LayerWith(25000.0, {});
    EXPECT_FALSE(ContainsPoint(shown, *empty, At(5, 5)));
    EXPECT_EQ(IntersectRect(shown, *empty, At(2, 2), At(4, 4)), irNolap);
}

TEST(LayerRegionTest, LayerForARectangleIsTheSmallestScaleCoveringIt)
{
    CKivBook book;
    for (double scale : {25000.0, 50000.0, 50000.0}) {
        std::vector<std::unique_ptr<CKivLayerBlock>> blocks;
        blocks.push_back(BlockWith({{0, 0, 10}}));
        book.m_layers.AddTail(LayerWith(scale, std::move(blocks)).release());
    }
    CKivLayer* const secondLayer = book.m_layers.GetAt(book.m_layers.FindIndex(1));
    CShownBlocks shown;
    EXPECT_EQ(FindLayerForRect(shown, book, At(2, 2), At(4, 4), 30000.0), secondLayer) << "the first of equal scales";
    EXPECT_EQ(FindLayerForRect(shown, book, At(2, 2), At(4, 4), 0.0), book.m_layers.GetHead());
    EXPECT_EQ(FindLayerForRect(shown, book, At(2, 2), At(4, 4), 100000.0), nullptr);
    EXPECT_EQ(FindLayerForRect(shown, book, At(2, 2), At(14, 4), 0.0), nullptr) << "covered partly";
}

TEST(LayerRegionTest, RectanglesThatTouchOverlap)
{
    const struct {
        CDblRect other;
        BOOL meets;
        CDblRect overlap;
    } kCases[] = {
        {CDblRect(CDblPoint(10, 0), CDblPoint(20, 10)), TRUE, CDblRect(CDblPoint(10, 0), CDblPoint(10, 10))},
        {CDblRect(CDblPoint(10, 10), CDblPoint(20, 20)), TRUE, CDblRect(CDblPoint(10, 10), CDblPoint(10, 10))},
        {CDblRect(CDblPoint(5, 5), CDblPoint(20, 20)), TRUE, CDblRect(CDblPoint(5, 5), CDblPoint(10, 10))},
        {CDblRect(CDblPoint(10.5, 0), CDblPoint(20, 10)), FALSE, CDblRect()},
    };
    const CDblRect rect(CDblPoint(0, 0), CDblPoint(10, 10));
    for (const auto& test : kCases) {
        CDblRect out(CDblPoint(1, 2), CDblPoint(3, 4));
        EXPECT_EQ(rect.Intersect(out, test.other), test.meets);
        EXPECT_EQ(out.left, test.overlap.left);
        EXPECT_EQ(out.top, test.overlap.top);
        EXPECT_EQ(out.right, test.overlap.right);
        EXPECT_EQ(out.bottom, test.overlap.bottom);
    }
}

} // namespace
