// "全件表示" of 2,999 hits of the sample atlas's search (the result list's
// Fill: each hit's row found in the recordset, its name and position read
// and decoded, a framed text mark made and added, the box widened, the map
// asked to show it) against a baseline in the same run: as many text marks
// made at the same positions with the same names and added to a layer of
// the overlay container directly, in one batch.
//
// Ratio to read off: BM_ShowAllHits / BM_AddTextMarksDirectly (at most 1.5).

#include "app/map/mapcoordadapter.h"
#include "app/overlays/overlaycontainer.h"
#include "app/points/placehost.h"
#include "app/search/kivsearchdb.h"
#include "app/search/searchresulthost.h"
#include "app/search/searchresultlist.h"
#include "app/search/storedposition.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"
#include "platform/win/wnd.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kDatabase = KIV_SAMPLE_DIR "/DATA/Search.mdb";
constexpr size_t kHits = 2999;

// A flat linear map with 139°E 36°N at the origin and 36,000 units to the degree, y growing
// southwards. A unit is a tenth of a second of arc, and 35.5°N 139.5°E falls on (18000, 18000).
class CFlatAdapter : public CMapCoordAdapter {
public:
    CFlatAdapter() : CMapCoordAdapter(nullptr) {}
    CPoint LatLongToPoint(const CLatLong& p) const override
    {
        // Rounding to the nearest unit, not truncating, lets a point that went through
        // PointToLatLong come back as the same point.
        return CPoint(static_cast<LONG>(std::lround((p.longitude - 139.0) * 36000.0)),
                      static_cast<LONG>(std::lround((36.0 - p.latitude) * 36000.0)));
    }
    CLatLong PointToLatLong(const CPoint& point) const override
    {
        return CLatLong(36.0 - point.y / 36000.0, 139.0 + point.x / 36000.0);
    }
    LONG GetLayerScale() const override { return 150000; }
    double GetBitmapMagnify() const override { return 1.0; }
};

// The map moves nowhere: only what the marks cost is measured.
class CBenchHost : public CSearchResultHost, public IPlaceHost {
public:
    CBenchHost()
    {
        // A popup without a parent serves as the map window; the direct baseline also builds its
        // drawing context on it.
        m_window.CreateEx(0, nullptr, "map", WS_POPUP, 0, 0, 400, 300, 0, 0);
        m_search.Initialize(kDatabase);
        m_search.SetKeyword(kSearchTown, "", {});
        // The search fills m_results and hands back the open recordset, which m_set owns from here
        // on.
        m_set.reset(m_search.Search(m_results));
        // The minimum keeps resize from padding the list with default items when the search gives
        // fewer than kHits. Only the hit list is cut; the recordset keeps its rows.
        m_results.resize(std::min(m_results.size(), kHits));
    }
    // Runs before the members are destroyed, so the overlay container and the adapter still exist
    // while the window goes.
    ~CBenchHost() { m_window.DestroyWindow(); }

    CWnd* GetMapWindow() override { return &m_window; }
    IOverlayContainer* GetOverlayContainer() override { return &m_container; }
    // Runs the move at once, within the caller's own time.
    void MoveByProgram(const std::function<void()>& move) override { move(); }
    BOOL ChangeArea(const char*) override { return TRUE; }
    BOOL MoveMapTo(const CLatLong&, LONG, LONG) override { return TRUE; }
    BOOL ShowPointInRegion(const CLatLong&, const CLatLong&, LONG, BOOL) override { return TRUE; }
    BOOL RunScript(const CString&) override { return FALSE; }
    void CloseScript() override {}
    CMenu* GetBookmarkMenu() override { return nullptr; }
    CMenu* GetViewContextMenu() override { return nullptr; }
    CPlaceView GetCurrentView() override { return {}; }
    CIconCache* GetIconCache() override { return nullptr; }

    IPlaceHost* GetPlaceHost() override { return this; }
    CBookmarkList* GetBookmarks() override { return nullptr; }
    void RecordResultPlace(IOverlayLayer*, double, double) override {}
    void SetTargetPlace(const CString&, double, double) override {}
    bool GetMapCentre(CLatLong& centre) override
    {
        centre = CLatLong(35.5, 139.5);
        return true;
    }
    CKivSearchDB* GetSearchDB() override { return &m_search; }
    // Lends the recordset, which stays with the host; after TakeResultSet this gives null.
    CDaoRecordset* GetResultSet() override { return m_set.get(); }
    const std::vector<SearchResultItem>& GetResults() override { return m_results; }
    // Ownership passes to the caller, who must delete the recordset.
    CDaoRecordset* TakeResultSet() override { return m_set.release(); }
    void RestoreKeywordBar() override {}
    int GetModemId() override { return 0; }
    bool ShowsCallingDialog() override { return false; }
    int GetPhoneNumberUpdate() override { return 0; }
    // The recordset arrives owned, so it is deleted here although nothing is shown.
    void ShowResults(CDaoRecordset* pSet, std::vector<SearchResultItem>, BOOL, const CPoint&) override { delete pSet; }
    void OpenConditions(BOOL, const CPoint&) override {}
    void ClearTargetMark() override {}
    void SetSearchStrings(const std::vector<SlaveUrl>&) override {}
    void ConnectCurrentLink() override {}
    void ShowUrlList(const std::vector<SlaveUrl>&) override {}
    CMenu* GetLinksMenu(const std::vector<SlaveUrl>&, bool) override { return nullptr; }
    CMenu* GetSingleLinkMenu(bool) override { return nullptr; }
    BOOL ConnectLink(const CString&, const CString&) override { return FALSE; }
    CInternetGenreList* GetInternetGenreList() override { return nullptr; }
    int RunDialer() override { return 0; }

    CFlatAdapter m_adapter;
    // Takes the adapter's address, so m_adapter is declared before it and outlives it.
    COverlayContainer m_container{nullptr, &m_adapter};
    CWnd m_window;
    CKivSearchDB m_search{nullptr, ""};
    // Declared after m_search, so the recordset is closed before the search that opened it is
    // destroyed.
    std::unique_ptr<CDaoRecordset> m_set;
    std::vector<SearchResultItem> m_results;
};

void BM_ShowAllHits(benchmark::State& state)
{
    CBenchHost host;
    // Declared after the host it points to, so it is destroyed first.
    CTownResultList list(&host);
    // Done once outside the loop, so the timing covers the Fill calls and reading the count.
    list.AttachMarks();
    for (auto _ : state) {
        list.Fill(host.GetResultSet(), host.GetResults());
        benchmark::DoNotOptimize(list.GetMarkCount());
    }
    // Both benchmarks report this counter; the ratio compares like with like only when the two
    // counts agree.
    state.counters["marks"] = list.GetMarkCount();
}

void BM_AddTextMarksDirectly(benchmark::State& state)
{
    CBenchHost host;
    // The names and positions of the same hits, read beforehand.
    std::vector<std::pair<CString, CLatLong>> marks;
    // The reference stays valid because nothing in this function takes the recordset from the
    // host.
    CDaoRecordset& set = *host.GetResultSet();
    for (const SearchResultItem& hit : host.GetResults()) {
        // A hit holds its row's position in the recordset, so the cursor must be moved there
        // before the fields are read.
        set.SetAbsolutePosition(hit.position);
        CLatLong position;
        DecodeStoredPosition(set.GetFieldValue(platform::text::Cp932Literal("緯度").c_str()),
                             set.GetFieldValue(platform::text::Cp932Literal("経度").c_str()), position);
        marks.emplace_back(FieldText(set.GetFieldValue(platform::text::Cp932Literal("町大字名").c_str())), position);
    }
    // One layer serves all iterations, so making and removing it stays outside the timing.
    IOverlayLayer* layer = host.m_container.CreateLayer(nullptr, true);
    for (auto _ : state) {
        // Empties the layer of the marks of the previous iteration, so the count doesn't grow from
        // one to the next. This is timed too; on the first iteration there is nothing to remove.
        layer->MoveFirst();
        while (IOverlayObject* mark = layer->GetNext())
            layer->Remove(mark);
        layer->BeginUpdate();
        CDC display;
        // One context is shared by all the marks of an iteration, and making it counts towards the
        // time.
        CDrawContext context(&display, &host.m_window);
        for (const auto& [name, position] : marks)
            layer->Add(layer->GetFactory()->CreateText(position, 0, name, &context, nullptr));
        layer->EndUpdate();
        benchmark::DoNotOptimize(layer->GetCount());
    }
    state.counters["marks"] = layer->GetCount();
    // Removed while the host and its container are still alive.
    host.m_container.RemoveLayer(layer);
}

// Registered first, so the baseline runs first; both report milliseconds, so the two times divide
// directly.
BENCHMARK(BM_AddTextMarksDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAllHits)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt picks its platform when the application is made, so the variable is set before this. The
    // application must also outlive the benchmarks, whose hosts create windows.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
