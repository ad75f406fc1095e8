#pragma once
// What the map views' paint benchmarks measure against, measured in the
// same run: the lower bound of a paint (decoding every tile the paint shows
// and one pass turning their shown 8-bit pixels into the window's 32-bit
// ones) and the blit of the shown parts of tiles already expanded to 32
// bits; and the sample atlas installed on drive K: in a registry of the
// benchmark's own. Each benchmark finds the tiles its view shows.

#include "foundation/blrdecode.h"
#include "foundation/blrfile.h"
#include "foundation/blrtilecache.h"
#include "platform/core/file.h"
#include "platform/core/rect.h"
#include "platform/gdi/palette.h"
#include "platform/registry/registry.h"
#include "support/sampleatlas.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace paintbench {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The sample atlas on drive K:, the checkout's data folder, in a registry
// of the benchmark's own, for the life of the process: the folder goes when
// the process ends.
inline void InstallSampleAtlas()
{
    struct Folder {
        std::filesystem::path path;
        ~Folder() { std::filesystem::remove_all(path); }
    };
    static const Folder folder{[] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("kiv-bench-view-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        const std::string data = std::filesystem::canonical(KIV_SAMPLE_DIR "/..").string();
        std::ofstream(path / "HKEY_LOCAL_MACHINE.reg", std::ios::binary)
            << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n\"K:\"=\"fixed|" << data << "\"\r\n";
        ::setenv("KIV_REGISTRY", path.c_str(), 1);
        std::string error;
        if (platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, ReadSampleFile("Sample.reg"), error) != ERROR_SUCCESS)
            std::abort();
        return path;
    }()};
}

// One tile the paint shows: where its data lies, the rectangle of the
// window the whole tile is drawn into (its cell), the part of the sheet's
// tile drawn there (top-down), and the part of the cell the paint shows.
struct ShownTile {
    const CBlrFile* sheet;
    size_t index;
    QRect cell;
    QRect source;
    QRect shown;
};

// The tiles of the sheet drawn into dest (window pixels) that show in what
// is left to draw, each taking its cell from it.
inline void AddSheetTiles(const CBlrFile& image, const RECT& dest, QRegion& left, std::vector<ShownTile>& tiles)
{
    const LONGLONG destWidth = dest.right - dest.left;
    const LONGLONG destHeight = dest.bottom - dest.top;
    const LONGLONG tileWidth = image.GetTileWidth();
    const LONGLONG tileHeight = image.GetTileHeight();
    const LONGLONG drawnWidth = (destWidth * tileWidth + image.m_nWidth - 1) / image.m_nWidth;
    const LONGLONG drawnHeight = (destHeight * tileHeight + image.m_nHeight - 1) / image.m_nHeight;
    for (LONGLONG r = 0; r < image.GetRows(); ++r)
        for (LONGLONG q = 0; q < image.GetColumns(); ++q) {
            const LONGLONG x0 = dest.left + destWidth * q * tileWidth / image.m_nWidth;
            const LONGLONG y0 = dest.top + destHeight * r * tileHeight / image.m_nHeight;
            const LONGLONG x1 = x0 + drawnWidth >= dest.right - 1 ? dest.right : x0 + drawnWidth;
            const LONGLONG y1 = y0 + drawnHeight >= dest.bottom - 1 ? dest.bottom : y0 + drawnHeight;
            const QRect cell(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                             static_cast<int>(y1 - y0));
            const QRegion shown = left.intersected(cell);
            if (shown.isEmpty())
                continue;
            // The sheet's first column is never drawn.
            const int first = q == 0 ? 1 : 0;
            const QRect source(first, 0,
                               static_cast<int>(std::min((q + 1) * tileWidth, LONGLONG{image.m_nWidth}) -
                                                q * tileWidth) - first,
                               static_cast<int>(std::min((r + 1) * tileHeight, LONGLONG{image.m_nHeight}) -
                                                r * tileHeight));
            for (const QRect& part : shown)
                tiles.push_back({&image, static_cast<size_t>(r * image.GetColumns() + q), cell, source, part});
            left -= cell;
        }
}

// The source pixel under a destination pixel's centre, as stretching takes it.
inline int SourceOf(int offset, int destSize, int srcSize)
{
    return static_cast<int>((2 * LONGLONG{offset} + 1) * srcSize / (2 * LONGLONG{destSize}));
}

// Fills the shown part of the tile's cell from its pixels, through
// Convert(window row, source row, source columns); a row that shows the
// same source row as the one above is copied from it.
template <typename Convert>
inline void FillShown(QImage& window, const ShownTile& tile, Convert convert)
{
    std::vector<int> columns(static_cast<size_t>(tile.shown.width()));
    for (int x = 0; x < tile.shown.width(); ++x)
        columns[static_cast<size_t>(x)] =
            tile.source.left() + SourceOf(tile.shown.left() + x - tile.cell.left(), tile.cell.width(), tile.source.width());
    int previous = -1;
    for (int y = tile.shown.top(); y <= tile.shown.bottom(); ++y) {
        const int row = tile.source.top() + SourceOf(y - tile.cell.top(), tile.cell.height(), tile.source.height());
        auto* out = reinterpret_cast<QRgb*>(window.scanLine(y)) + tile.shown.left();
        if (row == previous)
            std::memcpy(out, out - window.bytesPerLine() / 4, columns.size() * 4);
        else
            convert(out, row, columns);
        previous = row;
    }
}

// The stored data of a tile.
inline std::vector<BYTE> StoredTile(const CBlrFile& sheet, size_t index)
{
    CFile file(sheet.GetPath(), CFile::modeRead);
    std::vector<BYTE> data(sheet.m_pIndex[index].size);
    file.Seek(sheet.m_pIndex[index].offset, CFile::begin);
    file.Read(data.data(), static_cast<UINT>(data.size()));
    return data;
}

using TileKey = std::pair<const CBlrFile*, size_t>;

// What the paint shows, prepared for the baselines: each tile's stored data,
// and each tile expanded to 32 bits with the palette, rows from the top.
struct Prepared {
    std::vector<ShownTile> tiles;
    std::map<TileKey, std::vector<BYTE>> stored;
    std::map<TileKey, QImage> expanded;
    QRgb colours[256];
};

// The shown tiles' stored data and their pictures in the palette's colours.
inline Prepared PrepareTiles(std::vector<ShownTile> tiles, CPalette& palette)
{
    Prepared prepared;
    prepared.tiles = std::move(tiles);
    PALETTEENTRY entries[256] = {};
    palette.GetPaletteEntries(0, 256, entries);
    for (int i = 0; i < 256; ++i)
        prepared.colours[i] = qRgb(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
    for (const ShownTile& tile : prepared.tiles) {
        const TileKey key(tile.sheet, tile.index);
        if (prepared.stored.count(key))
            continue;
        prepared.stored[key] = StoredTile(*tile.sheet, tile.index);
        const int width = static_cast<int>(tile.sheet->GetTileWidth());
        const int height = static_cast<int>(tile.sheet->GetTileHeight());
        std::vector<BYTE> pixels(static_cast<size_t>(width) * height);
        DecodeTile(tile.sheet->GetMethod(), prepared.stored[key].data(), prepared.stored[key].size(), pixels.data(),
                   pixels.size());
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            const BYTE* in = pixels.data() + static_cast<size_t>(height - 1 - y) * width;
            for (int x = 0; x < width; ++x)
                out[x] = prepared.colours[in[x]];
        }
        prepared.expanded[key] = image;
    }
    return prepared;
}

inline void PaintLowerBound(benchmark::State& state, const Prepared& prepared)
{
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    std::vector<BYTE> pixels;
    for (auto _ : state) {
        const TileKey* decoded = nullptr;
        for (const ShownTile& tile : prepared.tiles) {
            const TileKey key(tile.sheet, tile.index);
            const int width = static_cast<int>(tile.sheet->GetTileWidth());
            const int height = static_cast<int>(tile.sheet->GetTileHeight());
            if (!decoded || *decoded != key) {
                const auto& stored = *prepared.stored.find(key);
                pixels.resize(static_cast<size_t>(width) * height);
                DecodeTile(tile.sheet->GetMethod(), stored.second.data(), stored.second.size(), pixels.data(),
                           pixels.size());
                decoded = &stored.first;
            }
            FillShown(window, tile, [&](QRgb* out, int row, const std::vector<int>& columns) {
                const BYTE* in = pixels.data() + static_cast<size_t>(height - 1 - row) * width;
                for (size_t x = 0; x < columns.size(); ++x)
                    out[x] = prepared.colours[in[columns[x]]];
            });
        }
        benchmark::ClobberMemory();
    }
    state.counters["tiles"] = static_cast<double>(prepared.stored.size());
}

// Copies the shown parts of the tiles, already expanded, into the window.
inline void BlitExpandedTiles(const Prepared& prepared, QImage& window)
{
    for (const ShownTile& tile : prepared.tiles) {
        const QImage& image = prepared.expanded.at(TileKey(tile.sheet, tile.index));
        const bool oneToOne = tile.cell.width() == tile.source.width();
        FillShown(window, tile, [&](QRgb* out, int row, const std::vector<int>& columns) {
            const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(row));
            if (oneToOne) {
                std::memcpy(out, in + columns[0], columns.size() * 4);
                return;
            }
            size_t x = 0;
            for (; x + 4 <= columns.size(); x += 4) {
                const QRgb a = in[columns[x]], b = in[columns[x + 1]], c = in[columns[x + 2]],
                           d = in[columns[x + 3]];
                out[x] = a;
                out[x + 1] = b;
                out[x + 2] = c;
                out[x + 3] = d;
            }
            for (; x < columns.size(); ++x)
                out[x] = in[columns[x]];
        });
    }
    benchmark::ClobberMemory();
}

// The benchmarks both map views share. View is the benchmark's own sample
// view: Get() the one instance, Centre(scale) on the atlas's first place,
// Paint(window) as the control would.
inline void BlitPreparedTiles(benchmark::State& state, const Prepared& prepared)
{
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state)
        BlitExpandedTiles(prepared, window);
}

// A paint with every tile read again: the tile cache is emptied between
// rounds.
template <class View>
void FirstPaint(benchmark::State& state)
{
    View& view = View::Get();
    view.Centre(static_cast<LONG>(state.range(0)));
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        CBlrTileCache::Get().Clear();
        state.ResumeTiming();
        view.Paint(window);
        benchmark::ClobberMemory();
    }
}

template <class View>
void RepaintStill(benchmark::State& state)
{
    View& view = View::Get();
    view.Centre(static_cast<LONG>(state.range(0)));
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    view.Paint(window);
    for (auto _ : state) {
        view.Paint(window);
        benchmark::ClobberMemory();
    }
}

// The tiles the view shows at the scale, as its paint finds them
// (ShownTiles, given the view's engine), made ready with the current
// palette for the baselines.
template <class View, auto ShownTiles>
Prepared PrepareShown(LONG scale)
{
    View& view = View::Get();
    view.Centre(scale);
    return PrepareTiles(ShownTiles(view.Engine()), *view.Engine().GetCurrentPalette()->m_pPalette);
}

// Registers what every view's benchmark measures, at the city layer
// (1:30,000) and the bay layer (1:150,000): BM_PaintLowerBound,
// BM_FirstPaint, BM_BlitExpandedTiles and BM_RepaintStill. True, for a
// static initialiser.
template <class View, auto ShownTiles>
bool RegisterPaintBenchmarks()
{
    const auto prepare = [](const benchmark::State& state) {
        return PrepareShown<View, ShownTiles>(static_cast<LONG>(state.range(0)));
    };
    for (benchmark::internal::Benchmark* measure :
         {benchmark::RegisterBenchmark("BM_PaintLowerBound",
                                       [=](benchmark::State& state) { PaintLowerBound(state, prepare(state)); }),
          benchmark::RegisterBenchmark("BM_FirstPaint", FirstPaint<View>),
          benchmark::RegisterBenchmark("BM_BlitExpandedTiles",
                                       [=](benchmark::State& state) { BlitPreparedTiles(state, prepare(state)); }),
          benchmark::RegisterBenchmark("BM_RepaintStill", RepaintStill<View>)})
        measure->Arg(30000)->Arg(150000)->Unit(benchmark::kMillisecond);
    return true;
}

} // namespace paintbench
