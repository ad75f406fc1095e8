// The book model's lookups, page order, block bounds and layer placement,
// on books put together in memory.

#include "foundation/blrfile.h"
#include "foundation/inifile.h"
#include "foundation/kivbook.h"
#include "foundation/projection.h"
#include "support/kivbookbytes.h"
#include "support/kivbookmodel.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<CString> PageNames(const CKivLayerBlock& block)
{
    std::vector<CString> names;
    for (POSITION pos = block.m_pages.GetHeadPosition(); pos;)
        names.push_back(block.m_pages.GetNext(pos)->m_strName);
    return names;
}

TEST(KivBookModel, APageOfMode1IsNeverFoundAndOneOfMode0Is)
{
    // One block with a page of mode 1 over (0..10, 0..10) and a page of
    // mode 0 over (20..30, 0..10).
    CKivBook book;
    // Each container takes over the raw pointer that release hands it, so the pointers needed
    // later are copied out first. They stay valid as long as book lives.
    auto layer = std::make_unique<CKivLayer>(25000.0, 25000.0, 25000.0, "layer");
    auto block = IdentityBlock(25000.0, "block");
    block->AddPage(SquareModelPage("hidden", 0.0, 0.0, 10.0, 1).release());
    block->AddPage(SquareModelPage("shown", 20.0, 0.0, 10.0, 0).release());
    CKivLayerBlock* blockPointer = block.get();
    layer->AddBlock(block.release());
    CKivLayer* layerPointer = layer.get();
    book.AddLayer(layer.release());

    EXPECT_EQ(blockPointer->FindPage(CDblPoint(5.0, 5.0)), nullptr);
    EXPECT_EQ(layerPointer->FindBlock(CLatLong(5.0, 5.0)), nullptr);
    EXPECT_EQ(book.FindLayer(CDblPoint(5.0, 5.0)), nullptr);
    // Same row: the page further right comes first.
    const CKivPage* hidden = blockPointer->m_pages.GetTail();
    ASSERT_EQ(hidden->m_strName, "hidden");
    // The second argument decides whether the mode counts: the point lies inside the square both
    // times, and only with TRUE does mode 1 rule the page out.
    EXPECT_FALSE(hidden->ContainsPoint(CDblPoint(5.0, 5.0), TRUE));
    EXPECT_TRUE(hidden->ContainsPoint(CDblPoint(5.0, 5.0), FALSE));

    ASSERT_NE(blockPointer->FindPage(CDblPoint(25.0, 5.0)), nullptr);
    EXPECT_EQ(blockPointer->FindPage(CDblPoint(25.0, 5.0))->m_strName, "shown");
    // CLatLong takes latitude first, so (5, 25) is the plane point x = 25, y = 5 under the
    // identity projection. FindBlock answers with the page and not the block, as the name "shown"
    // proves.
    ASSERT_NE(layerPointer->FindBlock(CLatLong(5.0, 25.0)), nullptr);
    EXPECT_EQ(layerPointer->FindBlock(CLatLong(5.0, 25.0))->m_strName, "shown");
    EXPECT_EQ(book.FindLayer(CDblPoint(25.0, 5.0)), layerPointer);
}

TEST(KivBookModel, PagesWithinFiveMetresOfOneTopGoRightToLeft)
{
    struct Case {
        double secondTop;
        double secondLeft;
        std::vector<CString> order;
    };
    // The first page lies at left 0, top 100.
    const Case cases[] = {
        {104.0, 50.0, {"second", "first"}},   // a row: larger left first
        {104.0, -50.0, {"first", "second"}},
        {96.0, -50.0, {"first", "second"}},
        {106.0, 50.0, {"first", "second"}},   // not a row: ascending top
        {94.0, -50.0, {"second", "first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.secondTop << " " << c.secondLeft);
        CKivLayerBlock block;
        block.AddPage(SquareModelPage("first", 0.0, 100.0, 10.0).release());
        block.AddPage(SquareModelPage("second", c.secondLeft, c.secondTop, 10.0).release());
        EXPECT_EQ(PageNames(block), c.order);
    }
}

TEST(KivBookModel, BlockBoundsCarryLongitudesPastTheDateLineAndStopShortOf330)
{
    struct Case {
        double left, right;
        double longitude1, longitude2;
    };
    // Adding 360 turns -40 into 320 and -29.5 into 330.5, which is then held. The two ends have
    // limits of their own: as a first longitude -29.5 stays as it is, while as a second one it is
    // still carried over.
    const Case cases[] = {
        {130.0, 140.0, 130.0, 140.0},
        {170.0, 335.0, 170.0, 329.9995},     // beyond 330 is held at 329.9995
        {-40.0, -29.5, 320.0, 329.9995},     // 330.5 after the date line
        {-120.0, -100.0, 240.0, 260.0},
        {-30.5, -29.0, 329.5, -29.0},        // first below -30, second from -29 on
        {-29.5, -28.0, -29.5, -28.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right);
        auto block = IdentityBlock(25000.0, "block");
        block->m_rcPlane.SetNormalized(c.left, 20.0, c.right, 30.0);
        double latitude1 = 0.0;
        double longitude1 = 0.0;
        double latitude2 = 0.0;
        double longitude2 = 0.0;
        block->GetLatLongBounds(latitude1, longitude1, latitude2, longitude2);
        EXPECT_EQ(latitude1, 20.0);
        EXPECT_EQ(longitude1, c.longitude1);
        EXPECT_EQ(latitude2, 30.0);
        EXPECT_EQ(longitude2, c.longitude2);
    }
}

TEST(KivBookModel, LayersAreFoundByTruncatedScaleAndByTheirPages)
{
    CKivBook book;
    const double scales[] = {200000.0, 25000.0, 25000.0, 2500.0};
    std::vector<CKivLayer*> layers;
    for (double scale : scales) {
        auto layer = std::make_unique<CKivLayer>(scale, scale, scale, "layer");
        auto block = IdentityBlock(scale, "block");
        // The side of each page equals its layer's scale, so x = 100000 lies only in the page of
        // 200000, while (100, 100) lies in all four.
        block->AddPage(SquareModelPage("page", 0.0, 0.0, scale).release());
        layer->AddBlock(block.release());
        layers.push_back(layer.get());
        book.AddLayer(layer.release());
    }
    // Ascending by scale, equal scales in the order they came.
    std::vector<CKivLayer*> order;
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;)
        order.push_back(book.m_layers.GetNext(pos));
    EXPECT_EQ(order, (std::vector<CKivLayer*>{layers[3], layers[1], layers[2], layers[0]}));

    // The fraction is dropped before comparing: 25000.7 matches as 25000, while 24999.9 becomes
    // 24999 and matches none. Of two equal layers the first in the list answers. 1e300 fits no
    // built-in integer type and must still give null.
    EXPECT_EQ(book.FindLayerByScale(25000.7), layers[1]);
    EXPECT_EQ(book.FindLayerByScale(25000.0), layers[1]);
    EXPECT_EQ(book.FindLayerByScale(24999.9), nullptr);
    EXPECT_EQ(book.FindLayerByScale(1e300), nullptr);

    // A point only the large pages hold; then the smallest layer of at
    // least the reference's scale.
    EXPECT_EQ(book.FindLayer(CDblPoint(100000.0, 100.0)), layers[0]);
    EXPECT_EQ(book.FindLayer(CDblPoint(100.0, 100.0)), layers[3]);
    // A reference layer sets the lower limit and may itself be the answer: with layers[1] the
    // finer layers[3] is passed over, though its page holds the point.
    EXPECT_EQ(book.FindLayer(CDblPoint(100.0, 100.0), layers[3]), layers[3]);
    EXPECT_EQ(book.FindLayer(CDblPoint(100.0, 100.0), layers[1]), layers[1]);
    EXPECT_EQ(book.FindLayer(CDblPoint(100.0, 100.0), layers[0]), layers[0]);
    EXPECT_EQ(book.FindLayer(CDblPoint(-1.0, -1.0)), nullptr);
}

TEST(KivBookModel, BlocksGoToTheFirstLayerWhoseRangeHoldsThem)
{
    CKivBook book;
    // The arguments are the scale and then the range of block scales the layer accepts. The fine
    // layer is added second, yet comes first in the book because layers are kept ascending by
    // scale, so it gets the block of 5000 that both ranges hold.
    auto fine = std::make_unique<CKivLayer>(2500.0, 1000.0, 5000.0, "fine");
    auto coarse = std::make_unique<CKivLayer>(25000.0, 5000.0, 50000.0, "coarse");
    CKivLayer* finePointer = fine.get();
    CKivLayer* coarsePointer = coarse.get();
    book.AddLayer(coarse.release());
    book.AddLayer(fine.release());

    book.AddBlockToLayer(IdentityBlock(5000.0, "edge").release());   // both ranges: the first layer
    book.AddBlockToLayer(IdentityBlock(30000.0, "b30").release());
    book.AddBlockToLayer(IdentityBlock(10000.0, "b10").release());
    // The call takes ownership whether or not the block finds a place: 900 is below 1000 and 60000
    // above 50000, so both are gone afterwards and the caller must not touch them.
    book.AddBlockToLayer(IdentityBlock(900.0, "lost").release());    // no layer: deleted
    book.AddBlockToLayer(IdentityBlock(60000.0, "lost").release());

    ASSERT_EQ(finePointer->m_blocks.GetCount(), 1);
    EXPECT_EQ(finePointer->m_blocks.GetHead()->m_strName, "edge");
    EXPECT_EQ(finePointer->m_pCurBlock, finePointer->m_blocks.GetHead());
    ASSERT_EQ(coarsePointer->m_blocks.GetCount(), 2);
    EXPECT_EQ(coarsePointer->m_blocks.GetHead()->m_strName, "b10");
    EXPECT_EQ(coarsePointer->m_blocks.GetTail()->m_strName, "b30");
    // The block inserted before another did not become the current one.
    EXPECT_EQ(coarsePointer->m_pCurBlock->m_strName, "b30");

    // A lookup moves the current block to the one that answered.
    coarsePointer->m_blocks.GetHead()->AddPage(SquareModelPage("p", 0.0, 0.0, 10.0).release());
    // The current block b30 has no page, so the search has to go on to b10. The failed lookup
    // after it leaves the current block as it was.
    EXPECT_TRUE(coarsePointer->ContainsPlanePoint(CDblPoint(5.0, 5.0)));
    EXPECT_EQ(coarsePointer->m_pCurBlock->m_strName, "b10");
    EXPECT_FALSE(coarsePointer->ContainsPlanePoint(CDblPoint(50.0, 5.0)));
    EXPECT_EQ(coarsePointer->m_pCurBlock->m_strName, "b10");
}

TEST(KivBookModel, BoundsWidenOnlyOutwards)
{
    CKivBook book;
    book.m_rcBounds = {35.0, 139.0, 36.0, 140.0};
    // The order is south, west, north, east. Here 35.5 and 35.8 lie inside the old range and
    // change nothing, while 138 and 141 lie outside and move their sides.
    book.ExtendBounds(35.5, 138.0, 35.8, 141.0);
    EXPECT_EQ(book.m_rcBounds.south, 35.0);
    EXPECT_EQ(book.m_rcBounds.west, 138.0);
    EXPECT_EQ(book.m_rcBounds.north, 36.0);
    EXPECT_EQ(book.m_rcBounds.east, 141.0);
    // The west side starts at 0, so a west of 1 lies inside and does not replace it.
    book.ExtendScrollBounds(-1.0, 1.0, 2.0, 0.5);
    EXPECT_EQ(book.m_rcScrollBounds.south, -1.0);
    EXPECT_EQ(book.m_rcScrollBounds.west, 0.0);
    EXPECT_EQ(book.m_rcScrollBounds.north, 2.0);
    EXPECT_EQ(book.m_rcScrollBounds.east, 0.5);
}

TEST(KivBookModel, ACopiedDescriptionHasAProjectionOfItsOwn)
{
    CKivBookInfo info;
    info.m_strTitle = "title";
    info.m_nProjType = 2;
    info.m_rcBounds = {1.0, 2.0, 3.0, 4.0};
    // Type 2 yields a Mercator projection, as the cast below demands. The description holds it by
    // pointer, so a copy needs a new object of the same concrete class.
    info.m_pProjection = CreateKivProjection(2, CLatLong(35.0, 135.0), 1.0);
    const CKivBookInfo copy(info);
    EXPECT_EQ(copy.m_strTitle, "title");
    EXPECT_EQ(copy.m_rcBounds.east, 4.0);
    ASSERT_NE(copy.m_pProjection, nullptr);
    EXPECT_NE(copy.m_pProjection.get(), info.m_pProjection.get());
    const auto* mercator = dynamic_cast<const CKivMercatorProjection*>(copy.m_pProjection.get());
    ASSERT_NE(mercator, nullptr);
    EXPECT_NE(mercator->ellipsoid, 0);
    EXPECT_EQ(mercator->origin.longitude, 135.0);
}

TEST(KivBookModel, APageTakesItsOutlineAndTitleFromItsImageFile)
{
    TempFolder folder;
    // Positions count thousandths of an arc second: 18000000 / 3600000 = 5 degrees of latitude and
    // 36000000 / 3600000 = 10 of longitude. The rotation of 90000 counts thousandths of a degree,
    // hence the quarter turn.
    const std::vector<std::uint8_t> sheet = PlacedSheet(18000000, 36000000, 90000, "Tokyo 1");
    folder.Write("a.blr", std::string(sheet.begin(), sheet.end()));
    const std::string path = folder / "a.blr";

    // Origin at plane (10, 5); 400 x 300 pixels at 10 per millimetre and
    // 1:25000 make 1000 x 750 metres, turned a quarter anticlockwise.
    const CKivPage page("533945", 0, path.c_str(), CIdentityProjection());
    EXPECT_EQ(page.m_strTitle, "Tokyo 1");
    ASSERT_NE(page.m_pImage, nullptr);
    EXPECT_EQ(page.m_pImage->m_strPath, path.c_str());
    // The width runs up y and the height towards negative x: 5 + 1000 = 1005 and 10 - 750 = -740.
    // The fifth point repeats the first to close the outline.
    const double expected[][2] = {{10.0, 5.0}, {10.0, 1005.0}, {-740.0, 1005.0}, {-740.0, 5.0}, {10.0, 5.0}};
    ASSERT_EQ(page.m_outline.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(page.m_outline[i].x, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(page.m_outline[i].y, expected[i][1], 1e-9) << i;
    }
    EXPECT_NEAR(page.m_rcBounds.left, -740.0, 1e-9);
    EXPECT_NEAR(page.m_rcBounds.top, 5.0, 1e-9);
    EXPECT_NEAR(page.m_rcBounds.right, 10.0, 1e-9);
    EXPECT_NEAR(page.m_rcBounds.bottom, 1005.0, 1e-9);
    EXPECT_TRUE(page.ContainsPoint(CDblPoint(-300.0, 500.0), TRUE));
    // This point would lie inside if the rotation were ignored, as the sheet would then span x
    // from 10 to 1010 and y from 5 to 755.
    EXPECT_FALSE(page.ContainsPoint(CDblPoint(300.0, 500.0), TRUE));

    // Without rotation the sheet lies east and north of its origin.
    const std::vector<std::uint8_t> upright = PlacedSheet(18000000, 36000000, 0, "Tokyo 2");
    folder.Write("b.blr", std::string(upright.begin(), upright.end()));
    const CKivPage uprightPage("533946", 1, (folder / "b.blr").c_str(), CIdentityProjection());
    EXPECT_DOUBLE_EQ(uprightPage.m_outline[2].x, 1010.0);
    EXPECT_DOUBLE_EQ(uprightPage.m_outline[2].y, 755.0);
    EXPECT_EQ(uprightPage.m_nMode, 1);
}

TEST(KivBookModel, APageWithoutItsImageFileIsNotBuilt)
{
    TempFolder folder;
    const std::string missing = folder / "none.blr";
    try {
        CKivPage page("533945", 0, missing.c_str(), CIdentityProjection());
        FAIL() << "built";
    } catch (const CINIFileException& e) {
        EXPECT_EQ(e.m_cause, CINIFileException::fileNotFound);
        EXPECT_EQ(e.m_strFile, missing.c_str());
    }

    folder.Write("short.blr", "KORUKIVB");
    const std::string damaged = folder / "short.blr";
    // A file that exists but is too short fails differently from an absent one: with
    // CFileException, which names the file in m_strFileName, instead of CINIFileException.
    try {
        CKivPage page("533945", 0, damaged.c_str(), CIdentityProjection());
        FAIL() << "built";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_strFileName, damaged.c_str());
    }
}

} // namespace
