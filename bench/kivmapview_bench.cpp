// The map control's paint of a full 1920 x 1080 window of the sample atlas
// around Tokyo Station, at the city layer (sheets of method 3) and the bay
// layer (method 4), against baselines measured in the same run:
// - BM_FirstPaint (no tile decoded before) against BM_PaintLowerBound:
//   decoding every tile the paint shows and one pass turning their shown
//   8-bit pixels into the window's 32-bit ones;
// - BM_RepaintStill (the same view again) and BM_RepaintScrolled (the view
//   moved by a few pixels each time) against BM_BlitExpandedTiles: copying
//   the shown parts of tiles already expanded to 32 bits into the window.
//
// Ratios to read off: BM_FirstPaint / BM_PaintLowerBound, and BM_RepaintStill
// and BM_RepaintScrolled / BM_BlitExpandedTiles, per layer; BM_RepaintOverBlit
// prints the repaints' ratio itself, measured in turns with the blit.

#include "control98/bookmodel.h"
#include "control98/kivbookshelf.h"
#include "control98/kivmapengine.h"
#include "control98/kivmapsite.h"
#include "control98/kivmapview.h"
#include "control98/mapcoord.h"
#include "control98/mapscroller.h"

#include "foundation/blrdecode.h"
#include "foundation/blrfile.h"
#include "foundation/blrtilecache.h"
#include "foundation/datumshift.h"
#include "foundation/kivbook.h"
#include "foundation/kivpalettefile.h"
#include "platform/core/file.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/registry/registry.h"
#include "platform/win/wnd.h"
#include "support/sampleatlas.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using namespace control98;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The module and the control as far as the engine needs them: the book
// shelf over a registry of the benchmark's own, no window.
class CBenchModule : public CKivBookSource {
public:
    CBenchModule() : m_shelf("SOFTWARE\\KORU\\KIV30", "Directories", "inifile") {}
    CKivBookShelf* GetBookShelf() override { return &m_shelf; }
    CKivBook* OpenBook(const CString& code) override { return m_shelf.OpenBook(code); }
    void ReleaseBook(const CString& code) override { m_shelf.CloseBook(code); }
    void ShowMediaMessage(const CString&, CWnd*) override { std::abort(); }
    void CloseMediaMessage() override {}

private:
    CKivBookShelf m_shelf;
};

class CBenchControl : public CKivMapSite {
public:
    CWnd* GetWindow() override { return &m_window; }
    CKivMapView* GetView() override { return nullptr; }
    BOOL IsUserModeEnabled() override { return TRUE; }
    void FireLayerChanged(LONG, LONG) override {}
    void FirePageChanged(const CString&, const CString&, const CString&, const CString&) override {}
    void FireMapScroll(double, double) override {}
    void FireMapMoved(LONG, LONG, BOOL) override {}
    void SetMousePoint(const POINT&) override {}
    IDispatch* CreateAreaCollection() override { return nullptr; }
    IDispatch* CreateUserAreaCollection() override { return nullptr; }
    IDispatch* CreateLayerCollection(CKivBook*, CKivMapEngine*) override { return nullptr; }
    IDispatch* CreatePaletteCollection(CKivMapEngine*) override { return nullptr; }
    CKivMenuObject* CreateContextMenu(UINT) override { return nullptr; }

private:
    CWnd m_window;
};

// The sample atlas installed on drive K: in a registry of the benchmark's
// own, opened in an engine and its view of 1920 x 1080 pixels.
class CSampleView {
public:
    CSampleView()
        : m_folder(std::filesystem::temp_directory_path() / ("kiv-bench-view-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder);
        const std::string data = std::filesystem::canonical(KIV_SAMPLE_DIR "/..").string();
        std::ofstream(m_folder / "HKEY_LOCAL_MACHINE.reg", std::ios::binary)
            << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n\"K:\"=\"fixed|" << data << "\"\r\n";
        ::setenv("KIV_REGISTRY", m_folder.c_str(), 1);
        std::string error;
        if (platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, ReadSampleFile("Sample.reg"), error) != ERROR_SUCCESS)
            std::abort();
        m_module = std::make_unique<CBenchModule>();
        m_engine = std::make_unique<CKivMapEngine>(m_module.get(), &m_control);
        m_view = std::make_unique<CKivMapView>(&m_control, m_engine.get());
        if (!m_engine->SetArea("KIV900"))
            std::abort();
        m_engine->InitAreaView();
        m_engine->GetScroller()->OnSize(0, kWidth, kHeight);
    }
    ~CSampleView()
    {
        m_view.reset();
        m_engine.reset();
        m_module.reset();
        std::filesystem::remove_all(m_folder);
    }

    static CSampleView& Get()
    {
        static CSampleView view;
        return view;
    }

    // Tokyo Station at the middle, at the layer of the scale.
    void Centre(LONG scale)
    {
        LONG latitude = std::lround(35.681236 * 3600000);
        LONG longitude = std::lround(139.767125 * 3600000);
        ShiftDatum(wgs84ToTokyo, &latitude, &longitude, 0.0);
        if (!m_engine->MoveTo(latitude, longitude, lmNoChange, scale))
            std::abort();
    }
    // Moves the view by whole pixels.
    void Scroll(int dx, int dy)
    {
        CMapCoord& mapper = *m_engine->GetMapCoord();
        CDblPoint size;
        mapper.LogSizeToPlane(&size, CPoint(dx, dy));
        const CDblPoint& origin = mapper.GetPlaneOrigin();
        mapper.SetPlaneOrigin(nullptr, CDblPoint(origin.x + size.x, origin.y - size.y));
    }
    void Paint(QImage& window)
    {
        CDC dc(&window);
        const CRect client(0, 0, kWidth, kHeight);
        m_view->Draw(&dc, &client, &client);
    }

    CKivMapEngine& Engine() { return *m_engine; }

private:
    std::filesystem::path m_folder;
    CBenchControl m_control;
    std::unique_ptr<CBenchModule> m_module;
    std::unique_ptr<CKivMapEngine> m_engine;
    std::unique_ptr<CKivMapView> m_view;
};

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

// The tiles the paint shows, found the way it walks the layers: the current
// layer's, then those of wider layers in the same plane that reach the
// window, stretched, each tile taking its cell from what is left to draw.
std::vector<ShownTile> ShownTiles(CKivMapEngine& engine)
{
    const CMapCoord& mapper = *engine.GetMapCoord();
    const CMapScroller& scroller = *engine.GetScroller();
    CDblRect sheet;
    mapper.LogRectToPlane(&sheet, CRect(0, 0, kWidth, kHeight));
    CDblRect view;
    mapper.PlaneRectToWorld(&view, CDblPoint(sheet.left, sheet.top), CDblPoint(sheet.right, sheet.bottom));
    const auto meets = [](const CDblRect& a, const CDblRect& b) {
        return std::max(a.left, b.left) <= std::min(a.right, b.right) &&
               std::max(a.top, b.top) <= std::min(a.bottom, b.bottom);
    };
    QRegion left(0, 0, kWidth, kHeight);
    std::vector<ShownTile> tiles;
    const double scale = mapper.GetScale();
    const CKivLayerBlock& current = *engine.GetCurrentLayer()->m_pCurBlock;
    for (POSITION pos = engine.GetBook()->m_layers.GetHeadPosition(); pos && !left.isEmpty();) {
        const CKivLayer* layer = engine.GetBook()->m_layers.GetNext(pos);
        const CKivLayerBlock* block = layer->m_pCurBlock;
        if (scale > layer->m_dMaxScale || layer->m_dMinScale > 8 * scale ||
            scale / mapper.GetMagnification() * engine.GetMagnifyLimit() < layer->m_dMinScale ||
            !meets(block->m_rcPlane, view) || !SamePlane(*block, current))
            continue;
        for (POSITION p = block->m_pages.GetHeadPosition(); p;) {
            const CKivPage* page = block->m_pages.GetNext(p);
            if (!meets(page->m_rcBounds, view))
                continue;
            CDblRect plane;
            mapper.WorldRectToPlane(&plane, CDblPoint(page->m_rcBounds.left, page->m_rcBounds.top),
                                    CDblPoint(page->m_rcBounds.right, page->m_rcBounds.bottom));
            scroller.SnapRect(&plane, CDblRect(plane));
            RECT dest;
            mapper.PlaneRectToLog(&dest, CDblPoint(plane.left, plane.top), CDblPoint(plane.right, plane.bottom));
            const CBlrFile& image = *page->m_pImage;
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
    }
    return tiles;
}

// The source pixel under a destination pixel's centre, as stretching takes it.
int SourceOf(int offset, int destSize, int srcSize)
{
    return static_cast<int>((2 * LONGLONG{offset} + 1) * srcSize / (2 * LONGLONG{destSize}));
}

// Fills the shown part of the tile's cell from its pixels, through
// Convert(window row, source row, source columns); a row that shows the
// same source row as the one above is copied from it.
template <typename Convert>
void FillShown(QImage& window, const ShownTile& tile, Convert convert)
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
std::vector<BYTE> StoredTile(const CBlrFile& sheet, size_t index)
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

Prepared Prepare(LONG scale)
{
    CSampleView& view = CSampleView::Get();
    view.Centre(scale);
    Prepared prepared;
    prepared.tiles = ShownTiles(view.Engine());
    PALETTEENTRY entries[256] = {};
    view.Engine().GetCurrentPalette()->m_pPalette->GetPaletteEntries(0, 256, entries);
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

void BM_PaintLowerBound(benchmark::State& state)
{
    const Prepared prepared = Prepare(static_cast<LONG>(state.range(0)));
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
void BlitExpandedTiles(const Prepared& prepared, QImage& window)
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

void BM_BlitExpandedTiles(benchmark::State& state)
{
    const Prepared prepared = Prepare(static_cast<LONG>(state.range(0)));
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state)
        BlitExpandedTiles(prepared, window);
}

void BM_FirstPaint(benchmark::State& state)
{
    CSampleView& view = CSampleView::Get();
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

void BM_RepaintStill(benchmark::State& state)
{
    CSampleView& view = CSampleView::Get();
    view.Centre(static_cast<LONG>(state.range(0)));
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    view.Paint(window);
    for (auto _ : state) {
        view.Paint(window);
        benchmark::ClobberMemory();
    }
}

void BM_RepaintScrolled(benchmark::State& state)
{
    CSampleView& view = CSampleView::Get();
    view.Centre(static_cast<LONG>(state.range(0)));
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    view.Paint(window);
    int step = 0;
    for (auto _ : state) {
        // Back and forth by 3 pixels, so the view stays where it was.
        const int d = (step++ % 2) ? -3 : 3;
        view.Scroll(d, d);
        view.Paint(window);
        benchmark::ClobberMemory();
    }
}

// The repaint (args: the scale, and 1 to scroll by 3 pixels each time) and
// the blit of expanded tiles in turns, each repaint timed against the blit
// just before it: a machine busy with other work slows both alike, so the
// counter "ratio" (all repaints' time over all blits') holds where the
// separate figures above scatter.
void BM_RepaintOverBlit(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const Prepared prepared = Prepare(static_cast<LONG>(state.range(0)));
    CSampleView& view = CSampleView::Get();
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    QImage blitted(kWidth, kHeight, QImage::Format_RGB32);
    view.Paint(window);
    std::chrono::duration<double> repaints{};
    std::chrono::duration<double> blits{};
    int step = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        BlitExpandedTiles(prepared, blitted);
        const Clock::time_point blitDone = Clock::now();
        if (state.range(1)) {
            const int d = (step++ % 2) ? -3 : 3;
            view.Scroll(d, d);
        }
        view.Paint(window);
        benchmark::ClobberMemory();
        const Clock::time_point painted = Clock::now();
        blits += blitDone - start;
        repaints += painted - blitDone;
        state.SetIterationTime(std::chrono::duration<double>(painted - blitDone).count());
    }
    state.counters["ratio"] = blits.count() > 0 ? repaints.count() / blits.count() : 0.0;
}

BENCHMARK(BM_PaintLowerBound)->Arg(30000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint)->Arg(30000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlitExpandedTiles)->Arg(30000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintStill)->Arg(30000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintScrolled)->Arg(30000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOverBlit)
    ->Args({30000, 0})
    ->Args({30000, 1})
    ->Args({150000, 0})
    ->Args({150000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
