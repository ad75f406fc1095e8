// The book archive "Kivbook.srl": format-1 and format-2 archives spelled out
// from the record layout and read into the books they describe, the writer's
// bytes, and damaged archives.

#include "foundation/blrfile.h"
#include "foundation/kivbook.h"
#include "foundation/kivbookreadcontext.h"
#include "foundation/projection.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/text/cp932.h"
#include "support/archived.h"
#include "support/kivbookbytes.h"
#include "support/kivbookcompare.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a whole book as the catalogue does: the first word tells the format.
std::unique_ptr<CKivBook> ReadBook(CFile& file)
{
    // The format has to be known before the book is built, because the constructor takes nothing
    // but the archive. It is read from the file itself, ahead of the CArchive that goes over the
    // same file.
    const int format = ReadKivBookFormat(file);
    CArchive ar(&file, CArchive::load);
    // The context is never passed on, yet it must live until the constructor below has finished:
    // it ties the format to this archive, and an archive without one is read as format 2. As a
    // discarded temporary it would be gone before the read began.
    const CKivBookReadContext context(ar, format);
    return std::make_unique<CKivBook>(ar);
}

std::unique_ptr<CKivBook> ReadBookBytes(Bytes bytes)
{
    // Taking the bytes by value gives the file a buffer it may write to, keeps the caller's copy
    // intact for a later comparison, and lets the buffer outlive the read.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    return ReadBook(file);
}

// Milliseconds of arc in one degree: 60 * 60 * 1000. The products below stay well inside 32 bits,
// 140 degrees being 504,000,000.
constexpr std::int32_t kMsec = 3600000;

// Two layers: a fine one with one Gauss-Krueger block of two pages, and a
// coarse one with a Mercator block and a Gauss-Krueger block.
BookBytes Format2Book()
{
    BookBytes book;
    book.title = platform::text::Cp932Literal("関東");
    book.paperBook = 0;
    book.scrollRangeScale = 100000.0;
    // The order is south, west, north, east. The odd millisecond in the west, 500,400,001, shows
    // up a conversion to degrees and back that loses a unit.
    const std::int32_t bounds[] = {35 * kMsec, 139 * kMsec + 1, 36 * kMsec, 140 * kMsec};
    // South lies half a second of arc above 35 degrees; west is 139.5, north 35.5 and east 139.75
    // degrees, all inside the book's own bounds.
    const std::int32_t scrollBounds[] = {35 * kMsec + 500, 139 * kMsec + 1800000, 35 * kMsec + 1800000,
                                         139 * kMsec + 2700000};
    std::copy(std::begin(bounds), std::end(bounds), book.bounds);
    std::copy(std::begin(scrollBounds), std::end(scrollBounds), book.scrollBounds);

    // The plane is given as left, top, right, bottom. The two pages of side 1000 start at x = 0
    // and x = -1000, so they meet at 0 and fill the plane from -1000 to 1000.
    BlockBytes detail{.scale = 2500.0,
                      .name = "detail",
                      .param7 = 7,
                      .param8 = 8,
                      .param9 = 9,
                      .imageDir = "C:\\KIV\\DATA\\2500",
                      .plane = {-1000.0, -500.0, 1000.0, 500.0},
                      .pages = {SquarePage("533945", 0.0, -500.0, 1000.0), SquarePage("533944", -1000.0, -500.0, 1000.0)}};
    // Only the second page departs from the default mode and hatching, so a reader that dropped
    // these fields or gave them to the wrong page would fail in ExpectPage.
    detail.pages[1].mode = 1;
    detail.pages[1].hatch = 1;
    detail.pages[1].hatchColour = 0x0000FF;
    const LayerBytes fine{.scale = 2500.0, .minScale = 1000.0, .maxScale = 5000.0, .name = "fine", .blocks = {detail}};

    const BlockBytes wide{.scale = 10000.0,
                          .name = "wide",
                          .projType = 1,
                          .latitude = 35.0,
                          .longitude = 135.0,
                          .factor = 1.0,  // what a Mercator projection holds
                          .upperScale = 2500.0,
                          .imageDir = "C:\\KIV\\DATA\\10000",
                          .plane = {0.0, 0.0, 3000.0, 3000.0},
                          .pages = {SquarePage("5339", 0.0, 0.0, 3000.0)}};
    // The projection type, origin and factor keep the defaults of BlockBytes, unlike those of the
    // block before it, so the coarse layer mixes two kinds of projection. This is also the block
    // with both upper scales set.
    const BlockBytes main{.scale = 25000.0,
                          .name = "main",
                          .upperScale = 10000.0,
                          .upperScale2 = 2500.0,
                          .imageDir = "C:\\KIV\\DATA\\10000",
                          .plane = {0.0, 0.0, 3000.0, 3000.0},
                          .pages = {SquarePage("5340", 0.0, 0.0, 3000.0)}};
    const LayerBytes coarse{
        .scale = 25000.0, .minScale = 5000.0, .maxScale = 50000.0, .name = "coarse", .blocks = {wide, main}};

    // The order matters: the tests compare layers by position, expect the tail to be the default
    // layer, and patch layer 0 and layer 1 by index.
    book.layers = {fine, coarse};
    return book;
}

void ExpectPage(const CKivPage& page, const PageBytes& bytes)
{
    SCOPED_TRACE(bytes.name);
    EXPECT_EQ(page.m_strName, bytes.name.c_str());
    EXPECT_EQ(page.m_nMode, bytes.mode);
    EXPECT_EQ(page.m_strTitle, bytes.title.c_str());
    // Guards the indexing below. A failed ASSERT returns from this helper only, so the caller goes
    // on to the next page.
    ASSERT_EQ(page.m_outline.GetSize(), static_cast<int>(bytes.outline.size()));
    for (int i = 0; i < page.m_outline.GetSize(); ++i) {
        EXPECT_EQ(page.m_outline[i].x, bytes.outline[static_cast<size_t>(i)].first);
        EXPECT_EQ(page.m_outline[i].y, bytes.outline[static_cast<size_t>(i)].second);
    }
    EXPECT_EQ(page.m_rcBounds.left, bytes.bounds[0]);
    EXPECT_EQ(page.m_rcBounds.top, bytes.bounds[1]);
    EXPECT_EQ(page.m_rcBounds.right, bytes.bounds[2]);
    EXPECT_EQ(page.m_rcBounds.bottom, bytes.bounds[3]);
    ASSERT_NE(page.m_pImage, nullptr);
    const CBlrFile& image = *page.m_pImage;
    EXPECT_EQ(image.m_strPath, bytes.imagePath.c_str());
    EXPECT_EQ(image.m_nWidth, bytes.width);
    EXPECT_EQ(image.m_nHeight, bytes.height);
    // Tile width, method and resolution are compared with constants and not with fields of
    // PageBytes, so a change to the sheets the fixture writes has to be made here too.
    EXPECT_EQ(image.GetTileWidth(), 8u);
    EXPECT_EQ(image.GetMethod(), 3u);
    EXPECT_EQ(image.GetPixelsPerMetre(), 10000u);
    // One column times one row: the index then has a single entry, and reading m_pIndex[0] is in
    // range.
    ASSERT_EQ(image.GetColumns() * image.GetRows(), 1u);
    EXPECT_EQ(image.m_pIndex[0].offset, bytes.tileOffset);
    EXPECT_EQ(image.m_pIndex[0].size, bytes.tileSize);
    EXPECT_EQ(image.m_bHatch, bytes.hatch);
    EXPECT_EQ(image.m_crHatch, bytes.hatchColour);
}

void ExpectPages(const CKivLayerBlock& block, const BlockBytes& bytes)
{
    // The list and the vector are walked in step below, so equal lengths are what keeps the index
    // i in range.
    ASSERT_EQ(block.m_pages.GetCount(), static_cast<int>(bytes.pages.size()));
    size_t i = 0;
    // GetNext returns the page at pos and moves pos on, to null after the tail; that is why the
    // loop header advances only i.
    for (POSITION pos = block.m_pages.GetHeadPosition(); pos; ++i)
        ExpectPage(*block.m_pages.GetNext(pos), bytes.pages[i]);
    EXPECT_EQ(block.m_rcPlane.left, bytes.plane[0]);
    EXPECT_EQ(block.m_rcPlane.top, bytes.plane[1]);
    EXPECT_EQ(block.m_rcPlane.right, bytes.plane[2]);
    EXPECT_EQ(block.m_rcPlane.bottom, bytes.plane[3]);
}

TEST(KivBookArchive, AFormat2ArchiveReadsIntoTheBookItDescribes)
{
    const BookBytes expected = Format2Book();
    BookArchiveWriter writer;
    const std::unique_ptr<CKivBook> book = ReadBookBytes(writer.Format2(expected));

    // The first word of a format-2 archive, 0xFFFFFFFF, read as a signed number.
    EXPECT_EQ(book->m_nMarker, -1);
    EXPECT_EQ(book->m_strTitle, expected.title.c_str());
    EXPECT_EQ(book->m_strSubtitle, "subtitle");
    EXPECT_EQ(book->m_strCreator, "creator");
    EXPECT_EQ(book->m_strDetails, "details");
    EXPECT_EQ(book->m_strVersion, "1.00");
    EXPECT_EQ(book->m_nPaperBook, 0);
    EXPECT_EQ(book->m_nProjType, 0);
    ASSERT_NE(book->m_pProjection, nullptr);
    EXPECT_EQ(book->m_pProjection->origin.latitude, 36.0);
    EXPECT_EQ(book->m_pProjection->origin.longitude, expected.longitude);
    EXPECT_EQ(book->m_pProjection->scale, 0.9999);
    EXPECT_EQ(book->m_defPos.latitude, 35.5);
    EXPECT_EQ(book->m_defPos.longitude, 139.5);
    EXPECT_EQ(book->m_dDefScale, 25000.0);
    EXPECT_EQ(book->m_nPixel, 96);
    EXPECT_EQ(book->m_dScrollRangeScale, 100000.0);
    // One degree divided by 3,600,000. The comparisons are exact, so the expected values are
    // formed by multiplying with this factor; a division by 3,600,000 could differ in the last
    // bit.
    const double kDegreesPerMsec = 2.7777777777777776e-7;
    EXPECT_EQ(book->m_rcBounds.south, expected.bounds[0] * kDegreesPerMsec);
    EXPECT_EQ(book->m_rcBounds.west, expected.bounds[1] * kDegreesPerMsec);
    EXPECT_EQ(book->m_rcBounds.north, expected.bounds[2] * kDegreesPerMsec);
    EXPECT_EQ(book->m_rcBounds.east, expected.bounds[3] * kDegreesPerMsec);
    EXPECT_EQ(book->m_rcScrollBounds.south, expected.scrollBounds[0] * kDegreesPerMsec);
    EXPECT_EQ(book->m_rcScrollBounds.east, expected.scrollBounds[3] * kDegreesPerMsec);

    ASSERT_EQ(book->m_layers.GetCount(), 2);
    // The default scale is 25000, which is the scale of the coarse layer, the last of the two.
    EXPECT_EQ(book->m_pDefLayer, book->m_layers.GetTail());
    size_t layerIndex = 0;
    for (POSITION pos = book->m_layers.GetHeadPosition(); pos; ++layerIndex) {
        const CKivLayer& layer = *book->m_layers.GetNext(pos);
        const LayerBytes& layerBytes = expected.layers[layerIndex];
        SCOPED_TRACE(layerBytes.name);
        EXPECT_EQ(layer.m_dScale, layerBytes.scale);
        EXPECT_EQ(layer.m_dMinScale, layerBytes.minScale);
        EXPECT_EQ(layer.m_dMaxScale, layerBytes.maxScale);
        EXPECT_EQ(layer.m_strName, layerBytes.name.c_str());
        // After a read the current block is the first one. For the coarse layer, with two blocks,
        // that is "wide" and not "main".
        EXPECT_EQ(layer.m_pCurBlock, layer.m_blocks.GetHead());
        ASSERT_EQ(layer.m_blocks.GetCount(), static_cast<int>(layerBytes.blocks.size()));
        size_t blockIndex = 0;
        for (POSITION blockPos = layer.m_blocks.GetHeadPosition(); blockPos; ++blockIndex) {
            const CKivLayerBlock& block = *layer.m_blocks.GetNext(blockPos);
            const BlockBytes& blockBytes = layerBytes.blocks[blockIndex];
            SCOPED_TRACE(blockBytes.name);
            EXPECT_EQ(block.m_dScale, blockBytes.scale);
            EXPECT_EQ(block.m_strName, blockBytes.name.c_str());
            EXPECT_EQ(block.m_nProjType, blockBytes.projType);
            EXPECT_EQ(block.m_nParam7, blockBytes.param7);
            EXPECT_EQ(block.m_nParam8, blockBytes.param8);
            EXPECT_EQ(block.m_nParam9, blockBytes.param9);
            EXPECT_EQ(block.m_dUpperScale, blockBytes.upperScale);
            EXPECT_EQ(block.m_dUpperScale2, blockBytes.upperScale2);
            EXPECT_EQ(block.m_strImageDir, blockBytes.imageDir.c_str());
            ASSERT_NE(block.m_pProjection, nullptr);
            EXPECT_EQ(block.m_pProjection->origin.latitude, blockBytes.latitude);
            EXPECT_EQ(block.m_pProjection->origin.longitude, blockBytes.longitude);
            EXPECT_EQ(block.m_pProjection->scale, blockBytes.factor);
            // Checks the class of the projection as well as its numbers: type 1 must give a
            // Mercator projection and type 0 must not. Both sides are truth values, so one line
            // covers both directions.
            EXPECT_EQ(dynamic_cast<const CKivMercatorProjection*>(block.m_pProjection.get()) != nullptr,
                      blockBytes.projType == 1);
            ExpectPages(block, blockBytes);
        }
    }
}

TEST(KivBookArchive, AFormat1ArchiveIsUpgradedToWhatFormat2Holds)
{
    // Four layers of one block each; the last lies beyond the scroll range
    // a format-1 archive stands for (26,000,000).
    BookBytes expected;
    // The three arrays run in parallel, one entry per layer, from the finest scale to the
    // coarsest. The checks further down index them by the layer's position in the book.
    const double scales[] = {2500.0, 25000.0, 200000.0, 30000000.0};
    const char* names[] = {"b2500", "b25000", "b200000", "b30000000"};
    const double sides[] = {2000.0, 20000.0, 100000.0, 300000.0};
    for (int i = 0; i < 4; ++i) {
        BlockBytes block;
        block.scale = scales[i];
        block.name = names[i];
        // For the first layer the side is 2000: the plane runs from -2000 to 2000 and from -1000
        // to 1000, and its two square pages start at x = -2000 and x = 0.
        const double side = sides[i];
        block.plane[0] = -side;
        block.plane[1] = -side / 2;
        block.plane[2] = side;
        block.plane[3] = side / 2;
        PageBytes first = SquarePage(std::string(names[i]) + "a", -side, -side / 2, side);
        // The block's image folder is expected later as this path without its file name, for
        // example "C:\KIV\DATA\b2500". The fixture's own imageDir is not set here.
        first.imagePath = "C:\\KIV\\DATA\\" + std::string(names[i]) + "\\a.blr";
        block.pages = {first, SquarePage(std::string(names[i]) + "b", 0.0, -side / 2, side)};
        // The layer's name and scale are not filled in. The book read back is nevertheless
        // expected to have layers with the name and scale of their single block.
        LayerBytes layer;
        layer.blocks = {block};
        expected.layers.push_back(layer);
    }
    BookArchiveWriter writer;
    const std::unique_ptr<CKivBook> book = ReadBookBytes(writer.Format1(expected));

    EXPECT_EQ(book->m_nMarker, 0);
    // The test sets neither this field nor the scroll range scale in the fixture; both are values
    // a format-1 read is expected to arrive at.
    EXPECT_EQ(book->m_nPaperBook, 1);
    EXPECT_EQ(book->m_dScrollRangeScale, 26000000.0);
    EXPECT_EQ(book->m_strTitle, "title");
    EXPECT_EQ(book->m_nPixel, 96);
    EXPECT_EQ(book->m_dDefScale, 25000.0);
    ASSERT_EQ(book->m_layers.GetCount(), 4);
    // FindIndex counts from zero, so this is the second layer, whose scale of 25000 equals the
    // default scale.
    EXPECT_EQ(book->m_pDefLayer, book->m_layers.GetAt(book->m_layers.FindIndex(1)));

    // Built from the same origin and factor as the fixture, so that the corners projected below
    // can be compared exactly with the bounds the reader worked out.
    const auto bookProjection = CreateKivProjection(0, CLatLong(expected.latitude, expected.longitude), expected.factor);
    // Each row holds the scales of the next finer layer and the one before that, with 1.0 where
    // there is none. The third layer, 200000, has 25000 and 2500; the first has 1.0 twice.
    const double upper[][2] = {{1.0, 1.0}, {2500.0, 1.0}, {25000.0, 2500.0}, {200000.0, 25000.0}};
    CKivBookBounds all;
    CKivBookBounds scroll;
    int i = 0;
    for (POSITION pos = book->m_layers.GetHeadPosition(); pos; ++i) {
        const CKivLayer& layer = *book->m_layers.GetNext(pos);
        SCOPED_TRACE(names[i]);
        // Returns the layer's block, or null when the layer does not have the expected shape; the
        // ASSERT then ends the test before the pointer is used.
        const CKivLayerBlock* found = ExpectOneBlockLayer(layer, names[i], scales[i], upper[i][0], upper[i][1], *bookProjection);
        ASSERT_NE(found, nullptr);
        const CKivLayerBlock& block = *found;
        EXPECT_EQ(block.m_nProjType, 0);
        EXPECT_EQ(block.m_strImageDir, ("C:\\KIV\\DATA\\" + std::string(names[i])).c_str());
        ExpectPages(block, expected.layers[static_cast<size_t>(i)].blocks[0]);

        // The book's bounds are the blocks' corners through the book's projection.
        const CLatLong southWest = bookProjection->PlaneToLatLong(CDblPoint(block.m_rcPlane.left, block.m_rcPlane.top));
        // In the plane, top holds the smaller y, so left and top give the south-west corner, right
        // and bottom the north-east one. Only these two corners are projected, and the expected
        // bounds rest on them alone.
        const CLatLong northEast = bookProjection->PlaneToLatLong(CDblPoint(block.m_rcPlane.right, block.m_rcPlane.bottom));
        const CKivBookBounds bounds{southWest.latitude, southWest.longitude, northEast.latitude, northEast.longitude};
        // The first layer seeds both rectangles, so the values of default-constructed bounds never
        // enter the minima and maxima. The continue still steps i, which the loop header advances.
        if (i == 0) {
            all = scroll = bounds;
            continue;
        }
        all = {std::min(all.south, bounds.south), std::min(all.west, bounds.west), std::max(all.north, bounds.north),
               std::max(all.east, bounds.east)};
        // The last layer, at 30,000,000, widens the book's bounds but not the scroll bounds. This
        // is why the east edge of the scroll bounds must come out strictly smaller at the end.
        if (scales[i] <= 26000000.0)
            scroll = {std::min(scroll.south, bounds.south), std::min(scroll.west, bounds.west),
                      std::max(scroll.north, bounds.north), std::max(scroll.east, bounds.east)};
    }
    EXPECT_EQ(book->m_rcBounds.south, all.south);
    EXPECT_EQ(book->m_rcBounds.west, all.west);
    EXPECT_EQ(book->m_rcBounds.north, all.north);
    EXPECT_EQ(book->m_rcBounds.east, all.east);
    EXPECT_EQ(book->m_rcScrollBounds.south, scroll.south);
    EXPECT_EQ(book->m_rcScrollBounds.east, scroll.east);
    EXPECT_LT(book->m_rcScrollBounds.east, book->m_rcBounds.east);

    // Written again, it is a format-2 archive with the same book in it.
    Bytes written = Archived(*book);
    // The format is probed through a file of its own; the whole read that follows starts afresh on
    // a copy of the bytes.
    CMemFile probe(written.data(), static_cast<UINT>(written.size()));
    EXPECT_EQ(ReadKivBookFormat(probe), CKivBookReadContext::format2);
    const std::unique_ptr<CKivBook> again = ReadBookBytes(written);
    EXPECT_EQ(again->m_nMarker, -1);
    // The marker is the one difference expected between the two books, -1 from format 2 against 0
    // from format 1, so it is levelled before the full comparison.
    again->m_nMarker = 0;
    ExpectSameBook(*again, *book);
}

TEST(KivBookArchive, TheWriterWritesTheFormat2LayoutByteForByte)
{
    BookArchiveWriter writer;
    const Bytes fixture = writer.Format2(Format2Book());
    const std::unique_ptr<CKivBook> book = ReadBookBytes(fixture);
    // Exact equality is possible because the bounds in the fixture are whole milliseconds of arc
    // and lose nothing on the way to degrees and back.
    EXPECT_EQ(Archived(*book), fixture);
}

TEST(KivBookArchive, ABookWrittenAndReadBackIsTheSameAndWritesTheSameBytes)
{
    BookArchiveWriter writer;
    const std::unique_ptr<CKivBook> source = ReadBookBytes(writer.Format2(Format2Book()));
    // Bounds that are no whole milliseconds of arc come back rounded.
    source->m_rcBounds = {35.123456789, 139.0000001, 35.9999999, 140.25};
    // Values outside the usual range: after the read the longitude 200 is expected as 200 - 360 =
    // -160, and the factor 0.5 as 1.0. The type is a separate member of the book and has to be set
    // along with the projection.
    source->m_pProjection = CreateKivProjection(2, CLatLong(35.0, 200.0), 0.5);
    source->m_nProjType = 2;

    TempFolder folder;
    const std::string path = folder / "Kivbook.srl";
    Bytes first;
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        source->Serialize(ar);
        // Close writes out what the archive still buffers while the file is open. Leaving the
        // block then closes the file, so the read below finds the whole book on disk.
        ar.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    const std::unique_ptr<CKivBook> read = ReadBook(file);
    ExpectSameBook(*read, *source);
    // 35.123456789 degrees are about 126,444,444.44 milliseconds of arc. The fraction cannot be
    // stored, so the expected value is the stored count turned back into degrees.
    EXPECT_EQ(read->m_rcBounds.south, StoredMsec(35.123456789) * 2.7777777777777776e-7);
    EXPECT_EQ(read->m_pProjection->origin.longitude, -160.0);
    EXPECT_EQ(read->m_pProjection->scale, 1.0);

    const std::string bytes = folder.Read("Kivbook.srl");
    const Bytes second = Archived(*read);
    // One trip through the file has already rounded the bounds, so a second writing has nothing
    // left to change and must give the same bytes.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), second);
}

TEST(KivBookArchive, TheFormatIsKeptPerRead)
{
    BookArchiveWriter writer;
    BookBytes bytes = Format2Book();
    Bytes format1 = writer.Format1(bytes);
    Bytes format2 = writer.Format2(bytes);

    // A format-1 read is under way while a format-2 archive is read.
    CMemFile file1(format1.data(), static_cast<UINT>(format1.size()));
    CArchive archive1(&file1, CArchive::load);
    // Nothing has been read from archive1 yet; its book is built only after the format-2 read in
    // the block below has come and gone. A format kept in one shared variable would be overwritten
    // by then, and book1 would be read wrongly.
    const CKivBookReadContext context1(archive1, CKivBookReadContext::format1);
    {
        const std::unique_ptr<CKivBook> book2 = ReadBookBytes(format2);
        EXPECT_EQ(book2->m_nMarker, -1);
        EXPECT_EQ(book2->m_layers.GetTail()->m_blocks.GetCount(), 2);
    }
    const CKivBook book1(archive1);
    EXPECT_EQ(book1.m_nMarker, 0);
    // The coarse layer of the fixture has two blocks, and the format-2 read above finds both. Here
    // one is expected, as a format-1 layer stands for a single block.
    EXPECT_EQ(book1.m_layers.GetTail()->m_blocks.GetCount(), 1);

    // Without a format, a book is read as the writer writes it.
    CMemFile file2(format2.data(), static_cast<UINT>(format2.size()));
    CArchive archive2(&file2, CArchive::load);
    const CKivBook plain(archive2);
    EXPECT_EQ(plain.m_layers.GetCount(), 2);

    // The catalogue reads the description alone.
    CMemFile file3(format2.data(), static_cast<UINT>(format2.size()));
    CArchive archive3(&file3, CArchive::load);
    const CKivBookInfo info(archive3);
    EXPECT_EQ(info.m_strTitle, bytes.title.c_str());
    // The scroll range scale is part of what CKivBookInfo reads, so it is available without
    // loading a layer.
    EXPECT_EQ(info.m_dScrollRangeScale, 100000.0);
}

// Reads the damaged bytes from a file and expects the archive exception
// naming it.
void ExpectRefused(const Bytes& bytes, int cause = -1)
{
    // A real file is used, not a memory file, because the exception is expected to carry the
    // file's name.
    TempFolder folder;
    folder.Write("Kivbook.srl", std::string(bytes.begin(), bytes.end()));
    const std::string path = folder / "Kivbook.srl";
    try {
        // Opened inside the try block, so the file is closed again before the handler runs and
        // before the temporary folder goes out of scope.
        CFile file(path.c_str(), CFile::modeRead);
        ReadBook(file);
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_strFileName, path.c_str());
        // A negative cause, the default, accepts an archive exception of whatever cause. An
        // exception of another type is not caught here and fails the test.
        if (cause >= 0) {
            EXPECT_EQ(e.m_cause, cause);
        }
    }
}

TEST(KivBookArchive, ATruncatedArchiveIsRefusedAtEveryRecordBoundary)
{
    BookArchiveWriter writer;
    for (const Bytes& full : {writer.Format2(Format2Book()), writer.Format1(Format2Book())}) {
        const std::vector<size_t> boundaries = writer.Boundaries();
        // Without this check, a fixture writer that recorded no boundaries would let the loop
        // below pass without testing anything.
        ASSERT_GT(boundaries.size(), 10u);
        for (size_t end : boundaries) {
            // A cut at the full length removes nothing, and the archive would be read without an
            // exception.
            if (end == full.size())
                continue;
            SCOPED_TRACE(end);
            ExpectRefused(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(end)),
                          CArchiveException::endOfFile);
        }
        // And cut anywhere else.
        for (size_t end = 0; end < full.size(); end += 7) {
            // Steps of 7 bytes also land inside fields, where the cause may vary, so only the
            // exception type is checked. The first cut, at 0, leaves an empty archive, and even
            // reading its format must throw the archive exception.
            Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(end));
            CMemFile file(cut.data(), static_cast<UINT>(cut.size()));
            EXPECT_THROW(ReadBook(file), CArchiveException) << end;
        }
    }
}

TEST(KivBookArchive, WrongCountsAndReferencesAreRefused)
{
    struct Case {
        const char* what;
        const char* count;  // the count patched, or null
        std::uint32_t value;
        int cause;
    };
    // The cause tells where the reader notices. With 3 layers for 2 it reads past the last one to
    // the end; with 0 blocks it takes a block for the next layer; with 400 pages it meets
    // something that is no page. 0xFFFFFFFF is -1 as a signed count.
    const Case counts[] = {
        {"one layer more", "layers", 3, CArchiveException::endOfFile},
        {"more pages than the block holds", "pages", 400, CArchiveException::badClass},
        {"no blocks where there are", "blocks", 0, CArchiveException::badClass},
        {"points beyond the archive", "points", 0x7FFFFFFF, CArchiveException::endOfFile},
        {"a negative point count", "points", 0xFFFFFFFF, CArchiveException::generic},
    };
    for (const Case& c : counts) {
        SCOPED_TRACE(c.what);
        BookArchiveWriter writer;
        Bytes bytes = writer.Format2(Format2Book());
        // The offset is known only once Format2 has laid out the archive, so the call has to
        // follow it.
        const size_t at = writer.OffsetOf(c.count);
        // The point count takes four bytes, the other counts two, each with the low byte first.
        // The 400 pages, 0x0190, become 0x90 and then 0x01.
        if (std::string(c.count) == "points") {
            for (int i = 0; i < 4; ++i)
                bytes[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(c.value >> (8 * i));
        } else {
            bytes[at] = static_cast<std::uint8_t>(c.value);
            bytes[at + 1] = static_cast<std::uint8_t>(c.value >> 8);
        }
        ExpectRefused(bytes, c.cause);
    }

    struct Reference {
        const char* what;
        // The high bit marks a reference to a class already named in the archive: 0x8001 is class
        // 1. Without it the tag is the index of an object already read, and 0 is the null pointer.
        std::uint16_t tag;  // in place of the fine block's second page
        int cause;
    };
    // Indices: the layer class 1, the layer 2, the block class 3, the block
    // 4, the page class 5, the first page 6.
    const Reference references[] = {
        {"a null page", 0x0000, CArchiveException::badIndex},
        {"the first page a second time", 0x0006, CArchiveException::badIndex},
        {"the block as a page", 0x0004, CArchiveException::badClass},
        {"an object not read yet", 0x0009, CArchiveException::badIndex},
        {"a class reference to the layer", 0x8001, CArchiveException::badClass},
    };
    for (const Reference& r : references) {
        SCOPED_TRACE(r.what);
        BookBytes book = Format2Book();
        // When the reader comes to this tag, only the indices 1 to 6 are taken, so 6 is the page
        // just read and 9 refers to nothing yet.
        book.layers[0].blocks[0].pages[1].tag = r.tag;
        BookArchiveWriter writer;
        ExpectRefused(writer.Format2(book), r.cause);
    }

    // A page of one block taken again into the next.
    BookBytes shared = Format2Book();
    PageBytes again;
    again.tag = 0x000A;  // the coarse layer's first block's page: 7 the second fine page, 8 layer, 9 block, 10 page
    // The reference is to an existing object of the right class, so neither the index range nor
    // the class check can catch it. It is refused because the page already belongs to another
    // block.
    shared.layers[1].blocks[1].pages.push_back(again);
    BookArchiveWriter writer;
    ExpectRefused(writer.Format2(shared), CArchiveException::badIndex);
}

TEST(KivBookArchive, WrongFormatsClassesAndSchemasAreRefused)
{
    BookArchiveWriter writer;
    const Bytes good = writer.Format2(Format2Book());
    // Each call starts from a fresh copy of the good archive and overwrites in place, so the
    // damage does not add up and the length stays the same. The patch must fit inside the archive,
    // as no range is checked.
    const auto patched = [&good](size_t at, std::string_view bytes) {
        Bytes damaged = good;
        std::copy(bytes.begin(), bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(at));
        return damaged;
    };
    // Skips the two-byte layer count to the first layer's tag. The tag takes two bytes, then come
    // two of schema and two of name length, so the schema is at +2 and the name at +6.
    const size_t layerClass = writer.OffsetOf("layers") + 2;
    // The word after the marker is the format, set here to 3. The length is given explicitly
    // because a view made from the literal alone would end at its first zero byte.
    ExpectRefused(patched(4, std::string_view("\x03\x00\x00\x00", 4)), CArchiveException::badSchema);
    ExpectRefused(patched(layerClass + 2, std::string_view("\x02\x00", 2)), CArchiveException::badSchema);
    // Has as many letters as "CKivLayer", so the stored name length still fits and only the name
    // itself is wrong.
    ExpectRefused(patched(layerClass + 6, "CKivLayes"), CArchiveException::badClass);
    ExpectRefused(patched(layerClass + 6, "CKivPage\0"), CArchiveException::badClass);

    // A format-1 archive read as format 2 is refused, not misread.
    const Bytes old = writer.Format1(Format2Book());
    // The file takes a pointer to non-const bytes; the archive over it only loads, so the constant
    // buffer is not written to.
    CMemFile file(const_cast<std::uint8_t*>(old.data()), static_cast<UINT>(old.size()));
    // Made by hand and without a read context, since ReadBook would recognise format 1 and read
    // the book properly.
    CArchive ar(&file, CArchive::load);
    try {
        const CKivBook book(ar);
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

TEST(KivBookArchive, DamagedArchivesNeverBreakOut)
{
    BookArchiveWriter writer;
    const Bytes sources[] = {writer.Format2(Format2Book()), writer.Format1(Format2Book())};
    // A fixed seed, with the generator's raw output used directly, gives the same damage on each
    // run, so a failing round can be repeated.
    std::mt19937 random(20260612);
    int read = 0;
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        // Even rounds damage the format-2 archive and odd rounds the format-1 archive, 750 of
        // each.
        Bytes bytes = sources[round % 2];
        const int changes = 1 + static_cast<int>(random() % 4);
        // One to four bytes are replaced. In an assignment the right side is evaluated first, so
        // the new value is drawn before the position. A byte may be hit twice or receive the value
        // it had.
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        try {
            // Reading a book from damaged bytes is allowed, since a changed number or letter can
            // still be valid. What must not happen is another kind of exception, which would
            // escape the handler and fail the test.
            ReadBookBytes(bytes);
            ++read;
        } catch (const CArchiveException&) {
            ++refused;
        }
    }
    // Both outcomes have to occur. If each round were refused, or none, the damage would no longer
    // reach both paths of the reader.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
