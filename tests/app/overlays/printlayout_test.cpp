/*
 * Checks the geometry of a printed map: cutting the source into bands, placing the map on the
 * page, and counting the cells that reach the page. The three functions are tested apart, with
 * plain rectangles and numbers, so no printer or window is needed. Each table row carries its
 * input and the exact pixels expected, which pins the rounding as well as the rule.
 */
#include "app/overlays/printlayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<CRect> Rects(std::initializer_list<CRect> rects) { return rects; }

} // namespace

TEST(SplitIntoBandsTest, CutsTheSourceIntoCellsWithTheRemainderInTheLast)
{
    struct Case {
        const char* what;
        CRect source;
        CSize limit;
        int rows;
        int columns;
        // The vectors are compared element by element, so the order counts too: row by row from
        // the top, and from left to right within a row.
        std::vector<CRect> bands;
    };
    // The rows fit a count of size / limit + 1 in whole numbers: width 99 with limit 100 gives 1,
    // width 100 gives 2. Width 101 with limit 50 gives 3 columns of 101 / 3 = 33, and the last
    // runs on to 101, 35 wide.
    const Case cases[] = {
        {"under one limit: one band", CRect(0, 0, 99, 49), CSize(100, 50), 1, 1, Rects({CRect(0, 0, 99, 49)})},
        {"exactly one limit: two each way", CRect(0, 0, 100, 50), CSize(100, 50), 2, 2,
         Rects({CRect(0, 0, 50, 25), CRect(50, 0, 100, 25), CRect(0, 25, 50, 50), CRect(50, 25, 100, 50)})},
        {"a selection away from the corner", CRect(10, 20, 110, 70), CSize(60, 60), 1, 2,
         Rects({CRect(10, 20, 60, 70), CRect(60, 20, 110, 70)})},
        {"the last column takes the rest", CRect(0, 0, 101, 10), CSize(50, 50), 1, 3,
         Rects({CRect(0, 0, 33, 10), CRect(33, 0, 66, 10), CRect(66, 0, 101, 10)})},
    };
    for (const Case& c : cases) {
        const CPrintBands bands = SplitIntoBands(c.source, c.limit);
        EXPECT_EQ(bands.nRows, c.rows) << c.what;
        EXPECT_EQ(bands.nColumns, c.columns) << c.what;
        EXPECT_EQ(bands.bands, c.bands) << c.what;
    }
}

TEST(SplitIntoBandsTest, AWindowWiderThanTheScreenGetsAsManyBandsAsItNeeds)
{
    struct Case {
        CRect source;
        int count;
    };
    // An 800 x 600 screen: bands of at most 266 x 200.
    const Case cases[] = {{CRect(0, 0, 800, 600), 16}, {CRect(0, 0, 2000, 600), 32}, {CRect(0, 0, 2000, 1300), 56}};
    for (const Case& c : cases) {
        const CPrintBands bands = SplitIntoBands(c.source, CSize(800 / 3, 600 / 3));
        // A wrong count must end the test here, because back() on an empty vector is undefined.
        ASSERT_EQ(static_cast<int>(bands.bands.size()), c.count);
        EXPECT_EQ(bands.bands.back().BottomRight(), c.source.BottomRight());
        long long area = 0;
        for (const CRect& band : bands.bands)
            area += static_cast<long long>(band.Width()) * band.Height();
        // A strip lost at the right or bottom edge would make the sum smaller than the source.
        EXPECT_EQ(area, static_cast<long long>(c.source.Width()) * c.source.Height()) << "the bands tile the source";
    }
}

TEST(PlaceMapTest, PutsTheMapAtTheMarginsAtItsPrintedSize)
{
    struct Case {
        const char* what;
        CPrintLayoutInput input;
        CRect area;
    };
    const CRect margins(5, 10, 5, 5);
    // The first flag asks for display size, the second marks an atlas page, and neither means
    // atlas size of a rectangle. At 254 dpi a millimetre is 10 printer pixels, so margins 5 and 10
    // start the map at (50, 100). Display size then makes 800 pixels 2032 wide, while atlas size
    // at 150 % makes them 1200.
    const Case cases[] = {
        // 254 dpi with R 10: one printer pixel a raster pixel.
        {"display size", {10, 254, 254, true, false, 100, margins, CSize(800, 600)}, CRect(50, 100, 2082, 1624)},
        {"display size at 50 %", {10, 254, 254, true, false, 50, margins, CSize(800, 600)}, CRect(50, 100, 1066, 862)},
        {"an atlas page keeps its own scale", {10, 254, 254, false, true, 150, margins, CSize(2000, 2800)},
         CRect(50, 100, 2050, 2900)},
        {"atlas size of a rectangle", {10, 254, 254, false, false, 150, margins, CSize(800, 600)},
         CRect(50, 100, 1250, 1000)},
        // 600 dpi with R 8: 2.9527... printer pixels a raster pixel, truncated.
        {"600 dpi", {8, 600, 600, true, false, 100, margins, CSize(800, 600)}, CRect(118, 236, 7618, 5861)},
    };
    for (const Case& c : cases) {
        CPrintPlacement placement;
        ASSERT_TRUE(PlaceMap(c.input, placement)) << c.what;
        EXPECT_EQ(placement.rcMapArea, c.area) << c.what;
    }
}

TEST(PlaceMapTest, NoResolutionGivesNoLayout)
{
    for (const int resolution : {0, -1}) {
        CPrintPlacement placement;
        EXPECT_FALSE(PlaceMap({resolution, 600, 600, true, false, 100, CRect(5, 10, 5, 5), CSize(800, 600)},
                              placement));
    }
}

TEST(CellsOnPageTest, DropsOnlyTheCellsWhollyBeyondThePage)
{
    struct Case {
        const char* what;
        int margin;
        int pageEdge;
        int cells;
    };
    // Four cells of 500 pixels.
    const Case cases[] = {
        {"the map fits", 50, 2100, 4},
        {"a partly visible cell stays", 50, 1000, 2},
        {"the edge on a cell boundary", 0, 1000, 2},
        {"one pixel short of it", 0, 999, 2},
        {"the page ends before the map", 50, 40, 0},
    };
    // A cell counts when it starts before the page edge. With margin 50 the cells start at 50,
    // 550, 1050 and 1550, so an edge at 1000 keeps two; with margin 0 the third starts exactly at
    // 1000 and is dropped.
    for (const Case& c : cases)
        EXPECT_EQ(CellsOnPage(4, c.margin, 2000, c.pageEdge), c.cells) << c.what;
}
