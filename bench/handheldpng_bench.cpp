// One 640 x 480 piece of the handheld export on the sample atlas at
// 1:30,000 around Tokyo Station: writing its 8-bit bitmap as the PNG file
// the handheld receives (BM_WritePiecePng), against the map control
// rendering the same piece in the same run (BM_RenderPiece), so that
// writing never costs more than drawing.
//
// Ratio to read off: BM_WritePiecePng / BM_RenderPiece (goal: at most 1).

#include "app/export/pngfile.h"
#include "app/overlays/memorybitmap.h"
#include "app/programrun.h"
#include "app/sampleprogrammachine.h"
#include "app/shell/kivdoc.h"
#include "foundation/arcmsec.h"
#include "foundation/kivbookshelf.h"
#include "foundation/kivpalettefile.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/win/globalmemory.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const LONG kLatitude = DegreesToMsec(35.681);
const LONG kLongitude = DegreesToMsec(139.767);

CKivDoc* g_doc = nullptr;
HGLOBAL g_dib = 0;

LONG Render(CDC& dc)
{
    return g_doc->m_map.GetMapImageWithLatLong(static_cast<LONG>(dc.GetSafeHdc()), 0, 0, kWidth, kHeight, kLatitude,
                                               kLongitude, 30000);
}

void BM_RenderPiece(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    CDC dc(&image);
    for (auto _ : state)
        if (const LONG status = Render(dc); status != 2 && status != 3 && status != 5 && status != 6)
            state.SkipWithError("the piece was not drawn");
}

void BM_WritePiecePng(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "bench_zmap.png").string();
    const void* dib = GlobalLock(g_dib);
    for (auto _ : state)
        if (!WriteDibAsPng(dib, path))
            state.SkipWithError("the piece could not be written");
    GlobalUnlock(g_dib);
    std::filesystem::remove(path);
}

BENCHMARK(BM_RenderPiece)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePiecePng)->Unit(benchmark::kMillisecond);

// The piece as the export writes it: an 8-bit bitmap in the map's palette.
HGLOBAL MakePieceDib()
{
    CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf || app->m_pBookShelf->m_palettes.empty())
        return 0;
    CPalette* palette = app->m_pBookShelf->m_palettes.front()->m_pPalette.get();
    const CRect rect(0, 0, kWidth, kHeight);
    CDC memDC;
    CMemoryBitmap tool;
    std::unique_ptr<CBitmap> bitmap(tool.CreateDIB(nullptr, &memDC, rect, palette));
    if (!bitmap || Render(memDC) == 0)
        return 0;
    return tool.BitmapToDib(&memDC, bitmap.get(), rect, palette, 0, FALSE);
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    bool ran = false;
    {
        const SampleProgramMachine machine;
        QApplication application(argc, argv);
        ProgramRun run;
        if (run.Start() && run.Frame()) {
            g_doc = dynamic_cast<CKivDoc*>(run.Frame()->GetActiveDocument());
            if (g_doc && g_doc->MoveMapTo(CLatLong(35.681, 139.767), lmMostNarrow, 30000) &&
                (g_dib = MakePieceDib()) != 0) {
                benchmark::RunSpecifiedBenchmarks();
                ran = true;
            }
        }
        if (g_dib)
            GlobalFree(g_dib);
    }
    benchmark::Shutdown();
    return ran && !::testing::UnitTest::GetInstance()->Failed() ? EXIT_SUCCESS : EXIT_FAILURE;
}
