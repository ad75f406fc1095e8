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
// prints the repaints' ratio itself, measured in turns with the blit. The
// baselines are paintlowerbound.h's; the second-edition control's view is
// measured against them in kivmapview2_bench.cpp.

#include "paintlowerbound.h"

#include "control98/bookmodel.h"
#include "control98/kivbookshelf.h"
#include "control98/kivmapengine.h"
#include "control98/kivmapsite.h"
#include "control98/kivmapview.h"
#include "control98/mapcoord.h"
#include "control98/mapscroller.h"

#include "foundation/datumshift.h"
#include "foundation/kivbook.h"
#include "foundation/kivpalettefile.h"
#include "platform/gdi/dc.h"
#include "platform/win/wnd.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QRegion>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace control98;
using namespace paintbench;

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
    {
        InstallSampleAtlas();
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
    CBenchControl m_control;
    std::unique_ptr<CBenchModule> m_module;
    std::unique_ptr<CKivMapEngine> m_engine;
    std::unique_ptr<CKivMapView> m_view;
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
    const CKivLayerBlock& current = *engine.GetCurrentBlock();
    for (POSITION pos = engine.GetBook()->m_layers.GetHeadPosition(); pos && !left.isEmpty();) {
        const CKivLayer* layer = engine.GetBook()->m_layers.GetNext(pos);
        const CKivLayerBlock* block = engine.ShownBlock(*layer);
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
            AddSheetTiles(*page->m_pImage, dest, left, tiles);
        }
    }
    return tiles;
}

const bool kPaintBenchmarks = RegisterPaintBenchmarks<CSampleView, ShownTiles>();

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
    const Prepared prepared = PrepareShown<CSampleView, ShownTiles>(static_cast<LONG>(state.range(0)));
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

BENCHMARK(BM_RepaintScrolled)->Arg(30000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOverBlit)
    ->Args({30000, 0})
    ->Args({30000, 1})
    ->Args({150000, 0})
    ->Args({150000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
