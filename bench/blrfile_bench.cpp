// Map sheets: the tile decoders against zlib's inflate of the same tiles,
// and DrawBlock of a full 1920 x 1080 window against its lower bound,
// measured in the same run. The tiles are map-like: flat areas, roads with
// edges, rivers, contour lines, labels.
//
// Ratios to read off: BM_DecodeMethod3 / BM_InflateMethod4 (bytes per
// second), BM_DrawBlock / BM_DrawLowerBound (time).

#include "foundation/blrdecode.h"
#include "foundation/blrfile.h"
#include "platform/core/rect.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "support/kivfiles.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sheet is 2560 x 1536 pixels in 60 tiles. The 1920 x 1080 window must fit inside it at the
// offsets set further down, because BM_DrawLowerBound walks the visible tiles without checking
// them against the sheet's edge.
constexpr int kTile = 256;
constexpr int kSheetColumns = 10;
constexpr int kSheetRows = 6;
constexpr int kSheetWidth = kTile * kSheetColumns;
constexpr int kSheetHeight = kTile * kSheetRows;
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;

// A map sheet of palette indices, rows top-down.
class MapPainter {
public:
    // Every pixel starts as the ground colour 0x10. The fixed seed makes repeated runs of one
    // build paint the same sheet, so their figures can be compared.
    MapPainter() : m_pixels(static_cast<size_t>(kSheetWidth) * kSheetHeight, 0x10), m_random(98) {}

    // Later shapes overwrite earlier ones, so the order of the steps is the stacking order, with
    // labels on top. Each random number also depends on those drawn before it, so adding or moving
    // a step changes everything painted after it.
    Bytes Paint()
    {
        for (int i = 0; i < 40; ++i)  // parks and built-up blocks
            Box(Uniform(0, kSheetWidth), Uniform(0, kSheetHeight), Uniform(40, 300), Uniform(40, 300),
                i % 2 ? 0x30 : 0x40);
        for (int i = 0; i < 6; ++i)  // lakes and the sea
            Disc(Uniform(0, kSheetWidth), Uniform(0, kSheetHeight), Uniform(60, 260), 0x20);
        // Only rows that are multiples of 90 draw anything, which gives 18 wavy lines from y = 0
        // to y = 1530. The row number is also the phase of the sine, so neighbouring lines do not
        // run parallel.
        for (int y = 0; y < kSheetHeight; y += 3)  // contour lines
            for (int x = 0; x < kSheetWidth; ++x)
                if (y % 90 == 0)
                    Dot(x, y + static_cast<int>(20 * std::sin(x / 70.0 + y)), 0x70);
        for (int i = 0; i < 4; ++i)  // rivers
            Curve(Uniform(0, kSheetHeight), 4, 0x21);
        // The step to the next road is drawn after the body has drawn the slant of this one. Roads
        // may end up to 200 pixels beside the sheet, where Dot drops their pixels.
        for (int x = 100; x < kSheetWidth; x += Uniform(150, 320))  // roads with edges
            Road(x, 0, x + Uniform(-200, 200), kSheetHeight, 7);
        for (int y = 80; y < kSheetHeight; y += Uniform(150, 320))
            Road(0, y, kSheetWidth, y + Uniform(-150, 150), 5);
        for (int i = 0; i < 400; ++i)  // labels
            Label(Uniform(0, kSheetWidth - 100), Uniform(0, kSheetHeight - 10), Uniform(3, 12));
        return m_pixels;
    }

private:
    // The upper bound is exclusive: Uniform(3, 12) gives 3 to 11. The distribution needs low <
    // high.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high - 1)(m_random); }
    // All shapes end here, so this one test clips them, and callers may pass centres and corners
    // that reach over the edges.
    void Dot(int x, int y, std::uint8_t colour)
    {
        if (x >= 0 && y >= 0 && x < kSheetWidth && y < kSheetHeight)
            m_pixels[static_cast<size_t>(y) * kSheetWidth + static_cast<size_t>(x)] = colour;
    }
    void Box(int x, int y, int w, int h, std::uint8_t colour)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Dot(i, j, colour);
    }
    void Disc(int cx, int cy, int r, std::uint8_t colour)
    {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (i * i + j * j <= r * r)
                    Dot(cx + i, cy + j, colour);
    }
    void Curve(int y0, int width, std::uint8_t colour)
    {
        // The curve is a row of upright strips one pixel wide. It climbs at most 60 / 150 = 0.4
        // pixels a column, so strips 4 pixels high overlap and leave no gaps.
        for (int x = 0; x < kSheetWidth; ++x)
            Box(x, y0 + static_cast<int>(60 * std::sin(x / 150.0)), 1, width, colour);
    }
    void Road(int x0, int y0, int x1, int y1, int width)
    {
        // Stepping along the longer axis moves the square stamp by at most one pixel each way, so
        // the road has no holes. The two ends must differ, or steps is 0 and the divisions below
        // fail; both callers span the whole sheet.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        // The edge is laid down for the full length before the core. In a single pass each wider
        // edge stamp would cover the core just drawn. With width 7, the edge covers x - 4 to x + 4
        // and the core x - 3 to x + 3, leaving one pixel on each side.
        for (int pass = 0; pass < 2; ++pass)
            for (int s = 0; s <= steps; ++s) {
                const int x = x0 + (x1 - x0) * s / steps;
                const int y = y0 + (y1 - y0) * s / steps;
                const int w = pass == 0 ? width + 2 : width;
                Box(x - w / 2, y - w / 2, w, w, pass == 0 ? 0x50 : 0x51);
            }
    }
    void Label(int x, int y, int length)
    {
        for (int c = 0; c < length; ++c) {
            // Thirty random bits fill a cell 5 wide and 7 high. Bits 30 to 34 wrap round, so the
            // bottom row repeats the top one. Cells are 6 apart, so the longest label, 11 glyphs,
            // takes 66 pixels and stays within the 100 its caller keeps free.
            const int glyph = Uniform(0, 1 << 30);
            for (int bit = 0; bit < 35; ++bit)
                if (glyph >> (bit % 30) & 1)
                    Dot(x + c * 6 + bit % 5, y + bit / 5, 0x00);
        }
    }

    Bytes m_pixels;
    std::mt19937 m_random;
};

// A greedy LZ encoder for methods 2 and 3 (the format's writer is not part
// of the system): repeats of at least 3 bytes found through a hash chain.
Bytes Encode(const Bytes& in, int method)
{
    // The limits follow from the code bytes written below. Method 3 keeps length - 2 in five bits
    // (at most 31, so 33) and distance - 1 in eleven (at most 2047, so 2048). Method 2 keeps
    // length + 8 in one byte (at most 255, so 247) and the distance in another.
    const size_t maxDistance = method == 3 ? 2048 : 255;
    const size_t maxLength = method == 3 ? 33 : 247;
    const size_t maxLiterals = method == 3 ? 8 : 7;
    Bytes out;
    Bytes literals;
    const auto flush = [&] {
        // A long run is cut into pieces, each with its own count byte. Twenty literals become 8, 8
        // and 4 under method 3, with counts 7, 7 and 3, and 7, 7 and 6 under method 2. These
        // counts stay below the smallest first byte of a repeat, 8 or 11, which tells the two
        // apart. With no literals waiting, nothing is written.
        for (size_t i = 0; i < literals.size(); i += maxLiterals) {
            const size_t n = std::min(maxLiterals, literals.size() - i);
            out.push_back(static_cast<std::uint8_t>(method == 3 ? n - 1 : n));
            out.insert(out.end(), literals.begin() + static_cast<long>(i), literals.begin() + static_cast<long>(i + n));
        }
        literals.clear();
    };
    // head holds the latest position for each hash, and previous links each position to the one
    // before it with the same hash; -1 ends a chain.
    std::vector<int> head(1 << 16, -1), previous(in.size(), -1);
    const auto hash = [&](size_t p) {
        // Reads three bytes, so p + 3 must not pass the end. Different triples may share a hash;
        // that costs only time, as the search compares the bytes themselves.
        return (static_cast<std::uint32_t>(in[p] | in[p + 1] << 8 | in[p + 2] << 16) * 2654435761u) >> 16;
    };
    const auto insert = [&](size_t p) {
        if (p + 3 <= in.size()) {
            const std::uint32_t h = hash(p);
            previous[p] = head[h];
            head[h] = static_cast<int>(p);
        }
    };
    for (size_t i = 0; i < in.size();) {
        size_t best = 0, bestDistance = 0;
        if (i + 3 <= in.size()) {
            int tries = 0;
            // The chain runs from the nearest position to the farthest, so the first one out of
            // reach ends the search. The limit of 48 tries bounds the time on flat areas, where
            // nearly every position shares a hash.
            for (int c = head[hash(i)]; c >= 0 && i - static_cast<size_t>(c) <= maxDistance && tries < 48;
                 c = previous[static_cast<size_t>(c)], ++tries) {
                size_t length = 0;
                // The source may run past i into the bytes being matched. In a flat area a
                // distance of 1 thus yields a repeat of full length, which a decoder has to copy
                // byte by byte in ascending order.
                while (length < maxLength && i + length < in.size() && in[static_cast<size_t>(c) + length] == in[i + length])
                    ++length;
                // Only a strictly longer match replaces the best, so among equals the nearest one
                // stays.
                if (length > best) {
                    best = length;
                    bestDistance = i - static_cast<size_t>(c);
                }
            }
        }
        if (best >= 3) {
            // The waiting literals come before the repeat in the tile, so they must be written
            // first.
            flush();
            if (method == 3) {
                // Length 10 at distance 300 gives (8 << 3) | (299 >> 8) = 0x41, then 299 & 0xFF =
                // 0x2B.
                out.push_back(static_cast<std::uint8_t>(((best - 2) << 3) | ((bestDistance - 1) >> 8)));
                out.push_back(static_cast<std::uint8_t>((bestDistance - 1) & 0xFF));
            } else {
                out.push_back(static_cast<std::uint8_t>(best + 8));
                out.push_back(static_cast<std::uint8_t>(bestDistance));
            }
            // The positions inside the repeat are entered too, so later matches can start there.
            // This happens only after the search at i, so a position never finds itself at
            // distance 0.
            for (size_t k = 0; k < best; ++k)
                insert(i + k);
            i += best;
        } else {
            literals.push_back(in[i]);
            insert(i);
            ++i;
        }
    }
    flush();
    return out;
}

// The sheet cut into tiles (rows bottom-up), each stored by every method.
struct Sheet {
    // Tiles are appended row by row from the top of the sheet, so tile (r, q) has index r *
    // kSheetColumns + q in all four lists. BM_DrawLowerBound relies on that order.
    Sheet()
    {
        const Bytes pixels = MapPainter().Paint();
        for (int r = 0; r < kSheetRows; ++r)
            for (int q = 0; q < kSheetColumns; ++q) {
                Bytes tile;
                for (int row = kTile - 1; row >= 0; --row) {
                    const auto* start = pixels.data() + static_cast<size_t>(r * kTile + row) * kSheetWidth + q * kTile;
                    tile.insert(tile.end(), start, start + kTile);
                }
                tiles.push_back(tile);
                method2.push_back(Encode(tile, 2));
                method3.push_back(Encode(tile, 3));
                method4.push_back(Deflated(tile));
                Bytes check(tile.size());
                // The conditions run from left to right, so each decoder has filled check before
                // it is compared with the tile.
                if (DecodeTileMethod3(method3.back().data(), method3.back().size(), check.data(), check.size()) !=
                        tile.size() ||
                    check != tile ||
                    DecodeTileMethod2(method2.back().data(), method2.back().size(), check.data(), check.size()) !=
                        tile.size() ||
                    check != tile)
                    std::abort();  // the encoder is wrong: the figures would mean nothing
            }
    }
    // Painting and encoding happen once, at the first call. The benchmarks call this before their
    // timed loops, so the work is not measured.
    static const Sheet& Get()
    {
        static const Sheet sheet;
        return sheet;
    }
    std::vector<Bytes> tiles, method2, method3, method4;
};

size_t TotalSize(const std::vector<Bytes>& tiles)
{
    size_t total = 0;
    for (const Bytes& tile : tiles)
        total += tile.size();
    return total;
}

// One iteration decodes all the tiles in stored into the same buffer. Speed is counted in decoded
// bytes, 60 x 65,536 an iteration, and not in stored ones, so methods that compress differently
// can be compared. The counter "ratio" is decoded size over stored size, which is 1 for
// BM_CopyTiles.
template <typename Decode>
void DecodeAll(benchmark::State& state, const std::vector<Bytes>& stored, Decode decode)
{
    const Sheet& sheet = Sheet::Get();
    Bytes output(kTile * kTile);
    for (auto _ : state)
        for (const Bytes& tile : stored) {
            benchmark::DoNotOptimize(decode(tile.data(), tile.size(), output.data(), output.size()));
            benchmark::ClobberMemory();
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalSize(sheet.tiles)));
    state.counters["ratio"] = static_cast<double>(TotalSize(sheet.tiles)) / static_cast<double>(TotalSize(stored));
}

void BM_DecodeMethod3(benchmark::State& state) { DecodeAll(state, Sheet::Get().method3, DecodeTileMethod3); }
void BM_DecodeMethod2(benchmark::State& state) { DecodeAll(state, Sheet::Get().method2, DecodeTileMethod2); }
void BM_InflateMethod4(benchmark::State& state) { DecodeAll(state, Sheet::Get().method4, DecodeTileMethod4); }
// Baseline: copying the decoded bytes.
void BM_CopyTiles(benchmark::State& state)
{
    DecodeAll(state, Sheet::Get().tiles, [](const BYTE* in, size_t size, BYTE* out, size_t) {
        std::memcpy(out, in, size);
        return size;
    });
}
BENCHMARK(BM_DecodeMethod3);
BENCHMARK(BM_DecodeMethod2);
BENCHMARK(BM_InflateMethod4);
BENCHMARK(BM_CopyTiles);

// The window shows the sheet from (300, 200): 9 x 5 tiles, partly.
constexpr int kOffsetX = 300;
constexpr int kOffsetY = 200;

// Writes the sheet as a real file, opens it and prepares one set of colours in two forms: the
// palette for DrawBlock and a ready 32-bit table for the lower bound. The process id in the name
// keeps runs side by side from sharing a file.
struct DrawSetup {
    DrawSetup() : path((std::filesystem::temp_directory_path() / ("kiv-bench-" + std::to_string(::getpid()) + ".blr")).string())
    {
        const Sheet& sheet = Sheet::Get();
        BlrSheet layout;
        layout.tileWidth = layout.tileHeight = kTile;
        layout.columns = kSheetColumns;
        layout.rows = kSheetRows;
        layout.pixelsPerMetre = 10000;
        layout.paperWidth = kSheetWidth * 100;
        layout.paperHeight = kSheetHeight * 100;
        layout.tiles = sheet.method3;
        const Bytes bytes = BlrFileBytes(layout);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Open reads the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
        file.Open(path.c_str());
        LOGPALETTE logPalette{0x300, 256, {}};
        for (int i = 0; i < 256; ++i)
            logPalette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
        palette.CreatePalette(&logPalette);
        // Must give the same colours as the palette above, or the two drawings would differ. Index
        // 40 has red 40, green 215 and blue 280 & 0xFF = 24, hence 0xFF28D718.
        for (int i = 0; i < 256; ++i)
            colours[i] = 0xFF000000u | static_cast<QRgb>(i) << 16 | static_cast<QRgb>(255 - i) << 8 |
                         static_cast<QRgb>((i * 7) & 0xFF);
    }
    ~DrawSetup() { std::filesystem::remove(path); }
    static DrawSetup& Get()
    {
        static DrawSetup setup;
        return setup;
    }
    std::string path;
    CBlrFile file;
    CPalette palette;
    QRgb colours[256];
};

void DrawWindow(benchmark::State& state, BOOL viaDibSection)
{
    DrawSetup& setup = DrawSetup::Get();
    // The setup is shared by all drawing benchmarks, so the flag is set at every run and not left
    // as the one before had it.
    setup.file.m_bViaDibSection = viaDibSection;
    QImage window(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    // The rectangle is the whole sheet in window coordinates, (-300, -200) to (2260, 1336). It has
    // the sheet's own size, so nothing is scaled, and the window cuts out the visible part.
    const CRect dest(-kOffsetX, -kOffsetY, kSheetWidth - kOffsetX, kSheetHeight - kOffsetY);
    for (auto _ : state) {
        CDC dc(&window);
        benchmark::DoNotOptimize(setup.file.DrawBlock(&dc, &setup.palette, &dest, nullptr));
        benchmark::ClobberMemory();
    }
    // One item is one drawn window, so items per second reads as windows per second.
    state.SetItemsProcessed(state.iterations());
}
void BM_DrawBlock(benchmark::State& state) { DrawWindow(state, TRUE); }
void BM_DrawBlockDirect(benchmark::State& state) { DrawWindow(state, FALSE); }

// What drawing the window cannot do without: decoding every visible tile
// and one pass turning the visible 8-bit pixels into 32-bit ones.
void BM_DrawLowerBound(benchmark::State& state)
{
    const Sheet& sheet = Sheet::Get();
    const DrawSetup& setup = DrawSetup::Get();
    QImage window(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    Bytes decoded(kTile * kTile);
    for (auto _ : state) {
        uchar* const bits = window.bits();
        const qsizetype bytesPerLine = window.bytesPerLine();
        // Division gives the first visible tile, and the loops stop at the first one starting
        // beyond the window: r runs from 0 to 4 and q from 1 to 8.
        for (int r = kOffsetY / kTile; r * kTile - kOffsetY < kWindowHeight; ++r)
            for (int q = kOffsetX / kTile; q * kTile - kOffsetX < kWindowWidth; ++q) {
                const Bytes& stored = sheet.method3[static_cast<size_t>(r * kSheetColumns + q)];
                DecodeTileMethod3(stored.data(), stored.size(), decoded.data(), decoded.size());
                // The tile's edges in window coordinates, cut to the window. Column 1 would start
                // at -44 and is drawn from 0 to 212; column 8 is drawn from 1748 to 1920.
                const int left = std::max(0, q * kTile - kOffsetX), right = std::min(kWindowWidth, (q + 1) * kTile - kOffsetX);
                const int top = std::max(0, r * kTile - kOffsetY), bottom = std::min(kWindowHeight, (r + 1) * kTile - kOffsetY);
                for (int y = top; y < bottom; ++y) {
                    // Tile rows are stored bottom-up, so the row is counted from the end. Window
                    // row 0 is row 200 of tile row 0, stored as row 55; in column 1 reading starts
                    // 44 pixels in, at byte 55 * 256 + 44 = 14124.
                    const BYTE* in = decoded.data() + static_cast<size_t>(kTile - 1 - (y + kOffsetY - r * kTile)) * kTile +
                                     (left + kOffsetX - q * kTile);
                    auto* out = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
                    for (int x = left; x < right; ++x)
                        out[x] = setup.colours[*in++];
                }
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// Baseline of the brief kind: one plain fill of the window.
void BM_FillWindow(benchmark::State& state)
{
    QImage window(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        window.fill(0xFF336699u);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBlockDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLowerBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillWindow)->Unit(benchmark::kMillisecond);

} // namespace
