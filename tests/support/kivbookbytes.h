#pragma once
// Spells out map book archives ("Kivbook.srl") from their record layout, for
// the tests and the fuzz target: the book's description record, the layer,
// layer block and page records, each page's image record, and the
// framework's object tags (a class record the first time a class is met, a
// class reference after it; classes and objects share one index space from
// 1). Written from the layout, never by the reader under test. Also the
// block image files of a book's pages, placed on the earth.

#include "support/bytewriter.h"
#include "support/kivfiles.h"

#include <algorithm>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct PageBytes {
    // When set, only this tag is written in the page's place: 0 for a null
    // object, an earlier object's index to refer to it again.
    std::optional<std::uint16_t> tag;
    std::string name = "533945";
    std::int32_t mode = 0;
    std::string title = "sheet";
    std::vector<std::pair<double, double>> outline;  // plane metres
    double bounds[4] = {};                           // left, top, right, bottom
    // The page image record.
    std::string imagePath = "C:\\KIV\\DATA\\25000\\a.blr";
    std::int32_t width = 400;
    std::int32_t height = 300;
    std::uint32_t tileOffset = 1376;
    std::uint32_t tileSize = 9;
    std::int32_t hatch = 0;
    std::uint32_t hatchColour = 0;
};

struct BlockBytes {
    double scale = 25000.0;
    std::string name = "block";
    std::int32_t projType = 0;
    std::int32_t param7 = 0;
    double latitude = 36.0;
    double longitude = 139.83333333333334;
    double factor = 0.9999;
    std::int32_t param8 = 0;
    std::int32_t param9 = 0;
    double upperScale = 1.0;
    double upperScale2 = 1.0;
    std::string imageDir = "C:\\KIV\\DATA\\25000";
    double plane[4] = {};  // left, top, right, bottom
    std::vector<PageBytes> pages;
};

struct LayerBytes {
    double scale = 25000.0;
    double minScale = 25000.0;
    double maxScale = 25000.0;
    std::string name = "layer";
    std::vector<BlockBytes> blocks;
};

struct BookBytes {
    std::string title = "title";
    std::string subtitle = "subtitle";
    std::string creator = "creator";
    std::string details = "details";
    std::string version = "1.00";
    std::int32_t paperBook = 1;
    std::int32_t projType = 0;
    double latitude = 36.0;
    double longitude = 139.83333333333334;
    double factor = 0.9999;
    double defLatitude = 35.5;
    double defLongitude = 139.5;
    double defScale = 25000.0;
    std::int32_t pixel = 96;
    double scrollRangeScale = 0.0;
    std::int32_t bounds[4] = {};  // south, west, north, east; milliseconds of arc
    std::int32_t scrollBounds[4] = {};
    std::vector<LayerBytes> layers;
};

class BookArchiveWriter {
public:
    // Format 2, as the writer of the system writes it.
    std::vector<std::uint8_t> Format2(const BookBytes& book)
    {
        Start();
        Mark();
        m_w.i32(-1).i32(2);
        Strings(book);
        m_w.i32(book.paperBook).i32(book.projType).f64(book.latitude).f64(book.longitude).f64(book.factor);
        m_w.f64(book.defLatitude).f64(book.defLongitude).f64(book.defScale).i32(book.pixel).f64(book.scrollRangeScale);
        for (std::int32_t value : book.bounds)
            m_w.i32(value);
        for (std::int32_t value : book.scrollBounds)
            m_w.i32(value);
        Count("layers", book.layers.size());
        for (const LayerBytes& layer : book.layers) {
            Object("CKivLayer");
            m_w.f64(layer.scale).f64(layer.minScale).f64(layer.maxScale);
            String(layer.name);
            Count("blocks", layer.blocks.size());
            for (const BlockBytes& block : layer.blocks) {
                Object("CKivLayerBlock");
                Block2(block);
            }
        }
        Mark();
        return m_w.bytes();
    }

    // Format 1: no marker, paper book, scroll-range scale or bounds, four
    // trailing doubles; each layer is its first block's record in place.
    std::vector<std::uint8_t> Format1(const BookBytes& book)
    {
        Start();
        Mark();
        Strings(book);
        m_w.i32(book.projType).f64(book.latitude).f64(book.longitude).f64(book.factor);
        m_w.f64(book.defLatitude).f64(book.defLongitude).f64(book.defScale).i32(book.pixel);
        m_w.f64(1.5).f64(2.5).f64(3.5).f64(4.5);
        Count("layers", book.layers.size());
        for (const LayerBytes& layer : book.layers) {
            Object("CKivLayer");
            Mark();
            const BlockBytes& block = layer.blocks.front();
            m_w.f64(block.scale);
            String(block.name);
            Plane(block);
            Pages(block);
        }
        Mark();
        return m_w.bytes();
    }

    // Offsets at which a record begins or ends in the archive written last.
    const std::vector<std::size_t>& Boundaries() const { return m_boundaries; }
    // Where the first of each kind of count lies in the archive written
    // last: "layers", "blocks", "pages", "points".
    std::size_t OffsetOf(const std::string& what) const { return m_offsets.at(what); }

private:
    void Start()
    {
        m_w = ByteWriter();
        m_classes.clear();
        m_boundaries.clear();
        m_offsets.clear();
        m_nextIndex = 1;
    }

    void Mark() { m_boundaries.push_back(m_w.bytes().size()); }
    void Note(const std::string& what) { m_offsets.emplace(what, m_w.bytes().size()); }

    void String(const std::string& text)
    {
        if (text.size() < 0xFF)
            m_w.u8(static_cast<std::uint8_t>(text.size()));
        else
            m_w.u8(0xFF).u16(static_cast<std::uint16_t>(text.size()));
        m_w.text(text);
    }

    void Count(const std::string& what, std::size_t count)
    {
        Note(what);
        m_w.u16(static_cast<std::uint16_t>(count));
    }

    void Object(const std::string& className)
    {
        Mark();
        const auto found = m_classes.find(className);
        if (found == m_classes.end()) {
            m_w.newClass(1, className);
            m_classes[className] = m_nextIndex++;
        } else {
            m_w.u16(static_cast<std::uint16_t>(0x8000 | found->second));
        }
        ++m_nextIndex;
    }

    void Strings(const BookBytes& book)
    {
        for (const std::string* text : {&book.title, &book.subtitle, &book.creator, &book.details, &book.version})
            String(*text);
    }

    void Block2(const BlockBytes& block)
    {
        m_w.f64(block.scale);
        String(block.name);
        m_w.i32(block.projType).i32(block.param7).f64(block.latitude).f64(block.longitude).f64(block.factor);
        m_w.i32(block.param8).i32(block.param9).f64(block.upperScale).f64(block.upperScale2);
        String(block.imageDir);
        Plane(block);
        Pages(block);
    }

    void Plane(const BlockBytes& block)
    {
        for (double value : block.plane)
            m_w.f64(value);
    }

    void Pages(const BlockBytes& block)
    {
        Count("pages", block.pages.size());
        for (const PageBytes& page : block.pages) {
            if (page.tag) {
                Mark();
                m_w.u16(*page.tag);
                continue;
            }
            Object("CKivPage");
            String(page.name);
            m_w.i32(page.mode);
            String(page.title);
            Note("points");
            m_w.i32(static_cast<std::int32_t>(page.outline.size()));
            for (const auto& [x, y] : page.outline)
                m_w.f64(x).f64(y);
            for (double value : page.bounds)
                m_w.f64(value);
            Mark();
            PageImage(page);
        }
    }

    // The block image file's record: path, size, then its first bytes as
    // the file holds them, one tile's index entry, hatch flag and colour.
    void PageImage(const PageBytes& page)
    {
        String(page.imagePath);
        m_w.i32(page.width).i32(page.height);
        m_w.text("KORU").text("KIVB");
        m_w.u32(0).u32(8).u32(4).u32(1).u32(1).u32(0).u32(3).u32(10000).u32(0);
        m_w.u32(0).text(page.title).repeat(0, 256 - page.title.size());
        m_w.u32(40000).u32(30000).u32(25000).u32(0).i32(35 * 3600000).i32(139 * 3600000).u32(0).repeat(0, 12);
        m_w.u32(page.tileOffset).u32(page.tileSize);
        m_w.i32(page.hatch).u32(page.hatchColour);
    }

    ByteWriter m_w;
    std::map<std::string, std::uint32_t> m_classes;
    std::uint32_t m_nextIndex = 1;
    std::vector<std::size_t> m_boundaries;
    std::map<std::string, std::size_t> m_offsets;
};

// A square page of the given side with its lower left corner at (x, y).
inline PageBytes SquarePage(const std::string& name, double x, double y, double side)
{
    PageBytes page;
    page.name = name;
    page.outline = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
    page.bounds[0] = x;
    page.bounds[1] = y;
    page.bounds[2] = x + side;
    page.bounds[3] = y + side;
    page.imagePath = "C:\\KIV\\DATA\\25000\\" + name + ".blr";
    return page;
}

// A block image file of 400 x 300 pixels at 10 pixels a millimetre, 1:25000
// (1000 x 750 metres), whose info block places its origin and turns it by
// thousandths of a degree.
inline std::vector<std::uint8_t> PlacedSheet(std::int32_t latitudeMsec, std::int32_t longitudeMsec,
                                             std::uint32_t rotation = 0, const std::string& title = "sheet")
{
    BlrSheet sheet;
    sheet.paperWidth = 40000;
    sheet.paperHeight = 30000;
    sheet.tiles = {Method3Fill(1, 32)};
    std::vector<std::uint8_t> bytes = BlrFileBytes(sheet);
    ByteWriter info;
    info.i32(latitudeMsec).i32(longitudeMsec).u32(rotation);
    std::copy(info.bytes().begin(), info.bytes().end(), bytes.begin() + 1344);
    std::fill(bytes.begin() + 1072, bytes.begin() + 1328, 0);
    std::copy(title.begin(), title.end(), bytes.begin() + 1072);
    return bytes;
}
