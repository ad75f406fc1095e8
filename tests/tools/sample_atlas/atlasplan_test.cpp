#include "atlasplan.h"
#include "blockgeometry.h"
#include "foundation/dmstext.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr DWORD kPixelsPerMetre = 10000;

struct Outline {
    CDblPoint origin;
    double width;
    double height;
};

// A page's outline rebuilt as the system rebuilds it from what the sheet
// stores: its lower-left corner in milliseconds of arc, its size in pixels,
// its resolution and its scale.
Outline SystemOutline(const CKivProjection& projection, const CPageGeometry& page, int scale)
{
    const CDblPoint origin = projection.LatLongToPlane(
        CLatLong(page.originLatitude / 3600000.0, page.originLongitude / 3600000.0));
    const double p = kPixelsPerMetre * 0.001;
    return {origin, page.pixelWidth / p * 0.001 * scale, page.pixelHeight / p * 0.001 * scale};
}

bool OnPage(const Outline& page, const CDblPoint& point)
{
    return point.x >= page.origin.x && point.x < page.origin.x + page.width && point.y >= page.origin.y &&
           point.y < page.origin.y + page.height;
}

// Neighbouring pages meet: their corners are whole milliseconds of arc, so
// they may be a few centimetres apart, never more.
TEST(AtlasPlan, PagesOfABlockMeetAsTheSystemRebuildsThem)
{
    for (const CLayerPlan& layer : SampleAtlasPlan().layers) {
        for (const CBlockPlan& block : layer.blocks) {
            SCOPED_TRACE(block.code);
            const CBlockGeometry geometry(block, layer.scale, kPixelsPerMetre);
            for (const CPagePlan& a : block.pages) {
                const Outline outlineA = SystemOutline(geometry.Projection(), geometry.Page(a), layer.scale);
                EXPECT_NEAR(outlineA.origin.x, geometry.Page(a).origin.x, 1e-6);
                EXPECT_NEAR(outlineA.origin.y, geometry.Page(a).origin.y, 1e-6);
                EXPECT_NEAR(outlineA.width, geometry.Page(a).width, 1e-6);
                for (const CPagePlan& b : block.pages) {
                    const Outline outlineB = SystemOutline(geometry.Projection(), geometry.Page(b), layer.scale);
                    if (b.column == a.column + 1 && b.row == a.row) {
                        EXPECT_NEAR(outlineA.origin.x + outlineA.width, outlineB.origin.x, 0.05) << a.name << b.name;
                        EXPECT_NEAR(outlineA.origin.y, outlineB.origin.y, 0.05) << a.name << b.name;
                    }
                    if (b.row == a.row + 1 && b.column == a.column) {
                        EXPECT_NEAR(outlineA.origin.y + outlineA.height, outlineB.origin.y, 0.05) << a.name << b.name;
                        EXPECT_NEAR(outlineA.origin.x, outlineB.origin.x, 0.05) << a.name << b.name;
                    }
                }
            }
        }
    }
}

// Tokyo Station, shifted to the Tokyo datum as the system shifts a GPS
// position, lies on a page of every layer; Yokohama Station on the city
// map's second block.
TEST(AtlasPlan, EveryLayerHasAPageAtTokyoStation)
{
    const CGeoPoint tokyo{139.767125, 35.681236};
    const CGeoPoint yokohama{139.622314, 35.465798};
    for (const CLayerPlan& layer : SampleAtlasPlan().layers) {
        int found = 0;
        for (const CBlockPlan& block : layer.blocks) {
            const CBlockGeometry geometry(block, layer.scale, kPixelsPerMetre);
            for (const CPagePlan& page : block.pages) {
                const Outline outline = SystemOutline(geometry.Projection(), geometry.Page(page), layer.scale);
                found += OnPage(outline, geometry.FromWgs84(tokyo));
                if (std::strcmp(block.code, "Y0030") == 0) {
                    EXPECT_EQ(page.column == 0, OnPage(outline, geometry.FromWgs84(yokohama))) << page.name;
                }
            }
        }
        EXPECT_EQ(1, found) << layer.scale;
    }
}

TEST(AtlasPlan, FitsTheFormatsAndTheMapView)
{
    const CAtlasPlan& plan = SampleAtlasPlan();
    ASSERT_GE(plan.layers.size(), 4u);
    std::set<std::string> names;
    std::set<std::string> codes;
    bool method3 = false;
    bool method4 = false;
    for (size_t i = 0; i < plan.layers.size(); ++i) {
        const CLayerPlan& layer = plan.layers[i];
        if (i > 0) {
            EXPECT_LT(layer.scale, plan.layers[i - 1].scale);
        }
        EXPECT_EQ(nullptr, std::strchr(layer.name, ' '));
        for (const CBlockPlan& block : layer.blocks) {
            EXPECT_TRUE(codes.insert(block.code).second) << block.code;
            method3 |= block.method == 3;
            method4 |= block.method == 4;
            for (const CPagePlan& page : block.pages) {
                EXPECT_TRUE(names.insert(page.name).second) << page.name;
                EXPECT_LT(platform::text::Utf8ToCp932(page.title).size(), 256u) << page.name;
                EXPECT_EQ(0, block.pageWidth % 256);
                EXPECT_EQ(0, block.pageHeight % 256);
            }
            // The map view draws a coarser layer's pages under the current
            // one only when the low 32 bits of the two origin latitudes are
            // equal: a Mercator block must never pass for a Gauss-Krueger
            // one.
            for (const CLayerPlan& other : plan.layers)
                for (const CBlockPlan& otherBlock : other.blocks)
                    if (otherBlock.projectionType != block.projectionType) {
                        const double a = ParseDmsText(block.originLatitude);
                        const double b = ParseDmsText(otherBlock.originLatitude);
                        std::uint64_t bitsA, bitsB;
                        std::memcpy(&bitsA, &a, sizeof a);
                        std::memcpy(&bitsB, &b, sizeof b);
                        EXPECT_NE(static_cast<std::uint32_t>(bitsA), static_cast<std::uint32_t>(bitsB))
                            << block.code << " " << otherBlock.code;
                    }
        }
    }
    EXPECT_TRUE(method3 && method4);
}

} // namespace
