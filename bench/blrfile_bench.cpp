// Map sheets: the tile decoders against zlib's inflate of the same tiles,
// and DrawBlock of a full 1920 x 1080 window against its lower bound,
// measured in the same run, on the sample atlas's sheets (Japan at
// 1:3,000,000 and central Tokyo at 1:30,000: sea, land, shorelines, roads,
// rivers, names).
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

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kTile = 256;
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;
const std::string kDrawnSheet = KIV_SAMPLE_DIR "/BLR/J3000/P04.BLR";
const std::string kSheets[] = {kDrawnSheet, KIV_SAMPLE_DIR "/BLR/T0030/P17.BLR"};

// The stored data of every tile of a method-3 sheet, rows from the top.
std::vector<Bytes> StoredTiles(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), {}};
    CBlrFile sheet(path.c_str());
    if (sheet.GetMethod() != 3 || sheet.GetTileWidth() != kTile || sheet.GetTileHeight() != kTile)
        std::abort();  // the sample atlas is not what these figures are about
    std::vector<Bytes> tiles;
    for (size_t i = 0; i < size_t{sheet.GetColumns()} * sheet.GetRows(); ++i) {
        const auto* start = file.data() + sheet.m_pIndex[i].offset;
        tiles.emplace_back(start, start + sheet.m_pIndex[i].size);
    }
    return tiles;
}

// Method 2 for the benchmark (the atlas has no sheet in it): repeats of at
// least 3 bytes up to 255 bytes back, found by trying every distance.
Bytes EncodeMethod2(const Bytes& in)
{
    Bytes out;
    size_t literalStart = 0;
    const auto flush = [&](size_t end) {
        while (literalStart < end) {
            const size_t n = std::min<size_t>(7, end - literalStart);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), in.begin() + static_cast<long>(literalStart),
                       in.begin() + static_cast<long>(literalStart + n));
            literalStart += n;
        }
    };
    for (size_t at = 0; at < in.size();) {
        size_t best = 0, bestDistance = 0;
        for (size_t distance = 1; distance <= std::min<size_t>(255, at); ++distance) {
            size_t length = 0;
            while (length < 247 && at + length < in.size() && in[at + length - distance] == in[at + length])
                ++length;
            if (length > best) {
                best = length;
                bestDistance = distance;
            }
            if (best == 247)
                break;
        }
        if (best < 3) {
            ++at;
            continue;
        }
        flush(at);
        out.push_back(static_cast<std::uint8_t>(best + 8));
        out.push_back(static_cast<std::uint8_t>(bestDistance));
        at += best;
        literalStart = at;
    }
    flush(in.size());
    return out;
}

// The sample sheets' tiles, decoded, and stored by each method.
struct Tiles {
    Tiles()
    {
        for (const std::string& path : kSheets)
            for (Bytes& stored : StoredTiles(path)) {
                Bytes pixels(kTile * kTile);
                if (DecodeTileMethod3(stored.data(), stored.size(), pixels.data(), pixels.size()) != pixels.size())
                    std::abort();
                method3.push_back(std::move(stored));
                method2.push_back(EncodeMethod2(pixels));
                method4.push_back(Deflated(pixels));
                decoded.push_back(std::move(pixels));
            }
    }
    static const Tiles& Get()
    {
        static const Tiles tiles;
        return tiles;
    }
    std::vector<Bytes> decoded, method2, method3, method4;
};

size_t TotalSize(const std::vector<Bytes>& tiles)
{
    size_t total = 0;
    for (const Bytes& tile : tiles)
        total += tile.size();
    return total;
}

template <typename Decode>
void DecodeAll(benchmark::State& state, const std::vector<Bytes>& stored, Decode decode)
{
    const size_t outputSize = TotalSize(Tiles::Get().decoded);
    Bytes output(kTile * kTile);
    for (auto _ : state)
        for (const Bytes& tile : stored) {
            benchmark::DoNotOptimize(decode(tile.data(), tile.size(), output.data(), output.size()));
            benchmark::ClobberMemory();
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * outputSize));
    state.counters["ratio"] = static_cast<double>(outputSize) / static_cast<double>(TotalSize(stored));
}

void BM_DecodeMethod3(benchmark::State& state) { DecodeAll(state, Tiles::Get().method3, DecodeTileMethod3); }
void BM_DecodeMethod2(benchmark::State& state) { DecodeAll(state, Tiles::Get().method2, DecodeTileMethod2); }
void BM_InflateMethod4(benchmark::State& state) { DecodeAll(state, Tiles::Get().method4, DecodeTileMethod4); }
// Baseline: copying the decoded bytes.
void BM_CopyTiles(benchmark::State& state)
{
    DecodeAll(state, Tiles::Get().decoded, [](const BYTE* in, size_t size, BYTE* out, size_t) {
        std::memcpy(out, in, size);
        return size;
    });
}
BENCHMARK(BM_DecodeMethod3);
BENCHMARK(BM_DecodeMethod2);
BENCHMARK(BM_InflateMethod4);
BENCHMARK(BM_CopyTiles);

// The window shows the sheet from (300, 200): parts of 9 x 6 tiles.
constexpr int kOffsetX = 300;
constexpr int kOffsetY = 200;

struct DrawSetup {
    DrawSetup() : sheet(kDrawnSheet.c_str()), stored(StoredTiles(kDrawnSheet))
    {
        LOGPALETTE logPalette{0x300, 256, {}};
        for (int i = 0; i < 256; ++i) {
            logPalette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
            colours[i] = 0xFF000000u | static_cast<QRgb>(i) << 16 | static_cast<QRgb>(255 - i) << 8 |
                         static_cast<QRgb>((i * 7) & 0xFF);
        }
        palette.CreatePalette(&logPalette);
    }
    static DrawSetup& Get()
    {
        static DrawSetup setup;
        return setup;
    }
    CBlrFile sheet;
    std::vector<Bytes> stored;
    CPalette palette;
    QRgb colours[256];
};

void DrawWindow(benchmark::State& state, BOOL viaDibSection)
{
    DrawSetup& setup = DrawSetup::Get();
    setup.sheet.m_bViaDibSection = viaDibSection;
    QImage window(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    const CRect dest(-kOffsetX, -kOffsetY, setup.sheet.m_nWidth - kOffsetX, setup.sheet.m_nHeight - kOffsetY);
    for (auto _ : state) {
        CDC dc(&window);
        benchmark::DoNotOptimize(setup.sheet.DrawBlock(&dc, &setup.palette, &dest, nullptr));
        benchmark::ClobberMemory();
    }
}
void BM_DrawBlock(benchmark::State& state) { DrawWindow(state, TRUE); }
void BM_DrawBlockDirect(benchmark::State& state) { DrawWindow(state, FALSE); }

// What drawing the window cannot do without: decoding every visible tile
// and one pass turning the visible 8-bit pixels into 32-bit ones.
void BM_DrawLowerBound(benchmark::State& state)
{
    const DrawSetup& setup = DrawSetup::Get();
    const int columns = static_cast<int>(setup.sheet.GetColumns());
    QImage window(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    Bytes decoded(kTile * kTile);
    for (auto _ : state) {
        uchar* const bits = window.bits();
        const qsizetype bytesPerLine = window.bytesPerLine();
        for (int r = kOffsetY / kTile; r * kTile - kOffsetY < kWindowHeight; ++r)
            for (int q = kOffsetX / kTile; q * kTile - kOffsetX < kWindowWidth; ++q) {
                const Bytes& stored = setup.stored[static_cast<size_t>(r * columns + q)];
                DecodeTileMethod3(stored.data(), stored.size(), decoded.data(), decoded.size());
                const int left = std::max(0, q * kTile - kOffsetX);
                const int right = std::min(kWindowWidth, (q + 1) * kTile - kOffsetX);
                const int top = std::max(0, r * kTile - kOffsetY);
                const int bottom = std::min(kWindowHeight, (r + 1) * kTile - kOffsetY);
                for (int y = top; y < bottom; ++y) {
                    const int tileRow = kTile - 1 - (y + kOffsetY - r * kTile);  // rows bottom-up
                    const BYTE* in =
                        decoded.data() + static_cast<size_t>(tileRow) * kTile + (left + kOffsetX - q * kTile);
                    auto* out = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
                    for (int x = left; x < right; ++x)
                        out[x] = setup.colours[*in++];
                }
            }
        benchmark::ClobberMemory();
    }
}

// A plain fill of the window, for scale.
void BM_FillWindow(benchmark::State& state)
{
    QImage window(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        window.fill(0xFF336699u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBlockDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLowerBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillWindow)->Unit(benchmark::kMillisecond);

} // namespace
