// The second-edition control's paint of a full 1920 x 1080 window of the
// sample atlas around Tokyo Station, at the city layer (sheets of method 3)
// and the bay layer (method 4), against the baselines of paintlowerbound.h
// measured in the same run, as the 98-edition view's in
// kivmapview_bench.cpp:
// - BM_FirstPaint (no tile decoded before) against BM_PaintLowerBound;
// - BM_RepaintStill (the same view again) against BM_BlitExpandedTiles.
// Ratios to read off, per layer: BM_FirstPaint / BM_PaintLowerBound and
// BM_RepaintStill / BM_BlitExpandedTiles.

#include "paintlowerbound.h"

#include "control/engine/bookmodel.h"
#include "control/engine/kivbookshelf.h"
#include "control/engine/kivmapengine.h"
#include "control/engine/kivmapsite.h"
#include "control/engine/kivmapview.h"
#include "control/engine/mapcoord.h"
#include "control/engine/mapscroller.h"

#include "foundation/datumshift.h"
#include "foundation/kivbook.h"
#include "foundation/kivpalettefile.h"
#include "foundation/projection.h"
#include "platform/gdi/dc.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace vstrnct2;
using namespace paintbench;

// The engine and view over the sample atlas, and what they ask of the
// module (the shelf of the control's installation key), of the control (a
// client area of the benchmark's size, no window) and of the maker of
// automation objects (none).
class CSampleView : public CKivBookSource, public CKivMapSite, public CKivEngineObjects {
public:
    CSampleView()
    {
        InstallSampleAtlas();
        m_shelf = std::make_unique<CKivBookShelf>("SOFTWARE\\KORU\\KIV20", "Directories", "inifile");
        m_engine = std::make_unique<CKivMapEngine>(this, this, this);
        m_view = std::make_unique<CKivMapView>(this, m_engine.get());
        if (!m_engine->SetArea("KIV900"))
            std::abort();
        m_engine->InitAreaView();
        m_engine->GetScroller()->OnSize(0, kWidth, kHeight);
    }
    ~CSampleView()
    {
        m_view.reset();
        m_engine.reset();
    }
    CSampleView(const CSampleView&) = delete;
    CSampleView& operator=(const CSampleView&) = delete;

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
    void Paint(QImage& window)
    {
        CDC dc(&window);
        const CRect client(0, 0, kWidth, kHeight);
        m_view->Draw(&dc, &client, &client);
    }
    CKivMapEngine& Engine() { return *m_engine; }

    CKivBookShelf* GetBookShelf() const override { return m_shelf.get(); }
    CKivBook* OpenBook(const char* code) override { return m_shelf->OpenBook(code); }
    BOOL ReleaseBook(const char* code) override { return m_shelf->CloseBook(code); }
    unsigned GetShelfSerial() const override { return 0; }
    CString GetEditionName() const override { return CString(); }
    void SetEdition(const char*) override {}
    void ReloadSharedData() override {}
    void AddAreaHolder(CKivAreaHolder*) override {}
    void RemoveAreaHolder(CKivAreaHolder*) override {}
    void CloseNotice() override {}

    CWnd* GetWindow() override { return nullptr; }
    BOOL GetClientRect(RECT* rect) override
    {
        *rect = RECT{0, 0, kWidth, kHeight};
        return TRUE;
    }
    BOOL AmbientUserMode() override { return TRUE; }
    BOOL GetEnabled() override { return TRUE; }
    BOOL GetScrollBar() override { return FALSE; }
    BOOL GetMouseScrollFlag() override { return TRUE; }
    BOOL GetDetailedArea() override { return FALSE; }
    void SetScrollOrigin(const POINT&) override {}
    void FireLayerChanged(LONG, LONG) override {}
    void FirePageChanged(const CString&, const CString&, const CString&, const CString&) override {}
    void FireAreaChanged(const CString&, const CString&) override {}
    void FireMapScroll(double, double) override {}

    IDispatch* CreateAreaCollection(CKivMapEngine&) override { return nullptr; }
    IDispatch* CreateUserAreaCollection(CKivMapEngine&) override { return nullptr; }
    IDispatch* CreateLayerCollection(CKivMapEngine&, CKivBook*) override { return nullptr; }
    IDispatch* CreatePaletteCollection(CKivMapEngine&) override { return nullptr; }
    CKivMenuObject* CreateContextMenu(CKivMapEngine&, UINT) override { return nullptr; }
    IDispatch* CreateSearch(CKivMapEngine&) override { return nullptr; }
    IDispatch* CreateIconCollection(CKivMapEngine&, vstrnct2::CNamedIconCache&) override { return nullptr; }
    IDispatch* CreateScriptController(CKivMapEngine&) override { return nullptr; }

private:
    std::unique_ptr<CKivBookShelf> m_shelf;
    std::unique_ptr<CKivMapEngine> m_engine;
    std::unique_ptr<CKivMapView> m_view;
};

// The tiles the paint shows, found the way it walks the layers: the finest
// first, each sheet of a layer in the current block's plane that reaches
// the window taking its tiles' cells from what is left to draw.
std::vector<ShownTile> ShownTiles(CKivMapEngine& engine)
{
    const CMapCoord& mapper = *engine.GetMapCoord();
    const CMapScroller& scroller = *engine.GetScroller();
    CDblRect sheet;
    mapper.LogToWorldRect(sheet, CRect(0, 0, kWidth, kHeight));
    CDblRect view;
    mapper.PlaneToWorldRect(view, CDblPoint(sheet.left, sheet.top), CDblPoint(sheet.right, sheet.bottom));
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
        if (!block || layer->m_dMaxScale < scale || 8 * scale < layer->m_dMinScale ||
            engine.GetMagnifyLimit() / mapper.GetFactor() * scale < layer->m_dMinScale ||
            !meets(block->m_rcPlane, view) ||
            block->m_pProjection->origin.latitude != current.m_pProjection->origin.latitude)
            continue;
        for (POSITION p = block->m_pages.GetHeadPosition(); p;) {
            const CKivPage* page = block->m_pages.GetNext(p);
            if (!meets(page->m_rcBounds, view))
                continue;
            CDblRect bounds;
            mapper.WorldToPlaneRect(bounds, CDblPoint(page->m_rcBounds.left, page->m_rcBounds.top),
                                    CDblPoint(page->m_rcBounds.right, page->m_rcBounds.bottom));
            CDblPoint lowerLeft(bounds.left, std::min(bounds.top, bounds.bottom));
            CDblPoint upperRight(bounds.right, std::max(bounds.top, bounds.bottom));
            scroller.SnapPoint(lowerLeft);
            scroller.SnapPoint(upperRight);
            RECT dest;
            mapper.WorldToLogRect(dest, lowerLeft, upperRight);
            AddSheetTiles(*page->m_pImage, dest, left, tiles);
        }
    }
    return tiles;
}

const bool kPaintBenchmarks = RegisterPaintBenchmarks<CSampleView, ShownTiles>();

} // namespace
