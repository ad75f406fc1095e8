// Fuzz target for map book archives ("Kivbook.srl"): the bytes are read as a
// book in the format their first word announces, in the other format, and
// as the description alone. Any input must end in a book or the archive
// exception, never in an access outside a buffer or a leak (run it under
// the sanitizers). A book that loads answers lookups, and what it writes
// must read back.
//
// Without libFuzzer (KIV_LIBFUZZER) the program drives itself
// (support/fuzzdriver.h) from valid archives of both formats.

#include "foundation/kivbook.h"
#include "foundation/kivbookreadcontext.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "support/archived.h"
#include "support/fuzzdriver.h"
#include "support/kivbookbytes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A book of two layers with blocks and pages of both kinds of projection.
BookBytes SeedBook()
{
    BookBytes book;
    LayerBytes fine;
    fine.scale = fine.minScale = fine.maxScale = 2500.0;
    BlockBytes detail;
    detail.scale = 2500.0;
    detail.plane[0] = -1000.0;
    detail.plane[1] = -500.0;
    detail.plane[2] = 1000.0;
    detail.plane[3] = 500.0;
    detail.pages = {SquarePage("533945", 0.0, -500.0, 1000.0), SquarePage("533944", -1000.0, -500.0, 1000.0)};
    fine.blocks = {detail};
    LayerBytes coarse;
    BlockBytes wide = detail;
    wide.scale = 25000.0;
    wide.projType = 1;
    wide.factor = 1.0;
    coarse.blocks = {wide};
    book.layers = {fine, coarse};
    return book;
}

void Exercise(CKivBook& book)
{
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        layer->FindBlock(CLatLong(36.0, 139.8));
        for (POSITION blockPos = layer->m_blocks.GetHeadPosition(); blockPos;) {
            double bounds[4];
            layer->m_blocks.GetNext(blockPos)->GetLatLongBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
        }
    }
    book.FindLayer(CDblPoint(10.0, 10.0), book.m_pDefLayer);

    Bytes bytes = Archived(book);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        const CKivBook again(ar);
    } catch (const CArchiveException&) {
        std::fprintf(stderr, "a book that was read does not read back\n");
        std::abort();
    }
}

void ReadAs(const std::uint8_t* data, std::size_t size, int format)
{
    Bytes copy(data, data + size);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    const CKivBookReadContext context(ar, format);
    try {
        CKivBook book(ar);
        Exercise(book);
    } catch (const CArchiveException&) {
    }
}

void ReadDescription(const std::uint8_t* data, std::size_t size)
{
    Bytes copy(data, data + size);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    try {
        const CKivBookInfo info(ar);
    } catch (const CArchiveException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int announced = CKivBookReadContext::format1;
    try {
        Bytes copy(data, data + size);
        CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
        announced = ReadKivBookFormat(file);
    } catch (const CArchiveException&) {
    }
    ReadAs(data, size, announced);
    ReadAs(data, size, announced == CKivBookReadContext::format1 ? CKivBookReadContext::format2
                                                                 : CKivBookReadContext::format1);
    ReadDescription(data, size);
    return 0;
}

#ifndef KIV_LIBFUZZER
int main(int argc, char** argv)
{
    BookArchiveWriter writer;
    return RunFuzzDriver(argc, argv, {writer.Format2(SeedBook()), writer.Format1(SeedBook())}, 1101u);
}
#endif
