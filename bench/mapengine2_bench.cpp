// The second-edition engine's move to a rectangle with the search across
// every installed area (the sample atlas and three books of the engine
// tests), which opens each area's book and releases it again, against
// opening and releasing the same books once: the search's own work is the
// difference. The engine holds its own area throughout, as does the
// baseline.

#include "control/engine/enginesupport.h"

#include "control/engine/bookmodel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace enginetest;

constexpr LONG kWidth = 400;
constexpr LONG kHeight = 300;

class CBenchAtlas {
public:
    CBenchAtlas()
    {
        m_atlas.WriteBook("T91", TokyoOsakaBook(), "KV91-Test");
        m_atlas.WriteBook("T92", NagoyaBook(), "KV92-Nagoya");
        m_atlas.WriteBook("T93", TokyoOsakaBook(12345.0), "KV93-Unmatched");
        m_module.m_pShelf = &m_atlas.Shelf();
        m_site.m_client = RECT{0, 0, kWidth, kHeight};
        m_engine = std::make_unique<CKivMapEngine>(&m_module, &m_site, &m_objects);
        m_engine->SetArea("KIV910");
        m_engine->InitAreaView();
        // One search across the areas before anything is timed: the books
        // opening after it cost a quarter less than before it, so the side
        // timed first would otherwise pay for what the other leaves.
        MoveToRect();
    }

    // About 800 m round the west page over Tokyo: the engine's own area
    // shows it best, so the area stays.
    bool MoveToRect()
    {
        const CDblPoint corner1(kTokyoWest.latitude - 0.0036, kTokyoWest.longitude - 0.0044);
        const CDblPoint corner2(kTokyoWest.latitude + 0.0036, kTokyoWest.longitude + 0.0044);
        return m_engine->MoveToRect(corner1, corner2, 0, lmMostWide, TRUE);
    }

    CKivMapEngine& Engine() { return *m_engine; }
    CFakeModule& Module() { return m_module; }
    CKivBookShelf& Shelf() { return m_atlas.Shelf(); }

private:
    EngineAtlas m_atlas;
    CFakeModule m_module;
    CFakeSite m_site;
    CFakeObjects m_objects;
    std::unique_ptr<CKivMapEngine> m_engine;
};

CBenchAtlas& Atlas()
{
    static CBenchAtlas atlas;
    return atlas;
}

void BM_MoveToRectAcrossAreas(benchmark::State& state)
{
    CBenchAtlas& atlas = Atlas();
    for (auto _ : state) {
        if (!atlas.MoveToRect()) {
            state.SkipWithError("the move failed");
            break;
        }
    }
}

void BM_OpenTheSameBooksOnce(benchmark::State& state)
{
    CFakeModule& module = Atlas().Module();
    CStringArray codes;
    Atlas().Shelf().m_pInstalled->CopyNames(codes);
    for (auto _ : state) {
        for (const CString& code : codes) {
            if (!module.OpenBook(code)) {
                state.SkipWithError("a book did not open");
                return;
            }
        }
        for (const CString& code : codes)
            module.ReleaseBook(code);
    }
}

BENCHMARK(BM_OpenTheSameBooksOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveToRectAcrossAreas)->Unit(benchmark::kMillisecond);

} // namespace
