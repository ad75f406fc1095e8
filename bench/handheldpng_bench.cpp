// One 640 x 480 piece of the handheld export on the sample atlas at
// 1:30,000 around Tokyo Station: writing its 8-bit bitmap as the PNG file
// the handheld receives (BM_WritePiecePng), against the map control
// rendering pieces in the same run, so that writing never costs more than
// drawing. Two baselines:
// - BM_RenderSendPieces: the pieces of a band of 4 x 3 pieces around the
//   station rendered one after the other into the export's 8-bit bitmap,
//   each once, as a send renders them: what lies off the window the
//   program showed at its start must first be read and decoded. One pass
//   a run of the program: take its median over several runs.
// - BM_RenderPiece: one piece drawn again and again, its tiles all held by
//   the control's cache: the cheapest a rendering gets.
//
// Ratios to read off: BM_WritePiecePng / BM_RenderSendPieces and
// BM_WritePiecePng / BM_RenderPiece (goal: at most 1).
//
// Against the send's rendering, the bound a send meets, writing costs a
// fraction of drawing. Against BM_RenderPiece it costs several times as
// much, and no writer of this format can come down to it: that repaint
// copies 32-bit pictures the cache already holds, a memory copy without a
// decision per byte, while the PNG file needs every one of the 307,200
// indexes looked at twice, once for the checksum (about a third of the
// packer's instructions) and once against the byte before and the byte
// above (another third), and the runs and bytes it finds coded and written
// (the rest). The file is written with one call.

#include "app/export/pngfile.h"
#include "foundation/memorybitmap.h"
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

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const LONG kLatitude = DegreesToMsec(35.681);
const LONG kLongitude = DegreesToMsec(139.767);

constexpr int kBandColumns = 4;
constexpr int kBandRows = 3;

CKivDoc* g_doc = nullptr;
HGLOBAL g_dib = 0;
// The centres of the band's pieces (milliseconds of arc), row by row.
std::vector<std::pair<LONG, LONG>> g_band;

LONG Render(CDC& dc, LONG latitude = kLatitude, LONG longitude = kLongitude)
{
    return g_doc->m_map.GetMapImageWithLatLong(static_cast<LONG>(dc.GetSafeHdc()), 0, 0, kWidth, kHeight, latitude,
                                               longitude, 30000);
}

bool Drawn(LONG status) { return status == 2 || status == 3 || status == 5 || status == 6; }

CPalette* MapPalette()
{
    CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf || app->m_pBookShelf->m_palettes.empty())
        return nullptr;
    return app->m_pBookShelf->m_palettes.front()->m_pPalette.get();
}

// Side by side in the plane of the layer shown, around the station.
bool MakeBand()
{
    CKivMapEx& map = g_doc->m_map;
    double x = 0;
    double y = 0;
    LONG x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!map.LatLongToMeter(kLatitude, kLongitude, &x, &y) || !map.MeterToLog(0.0, 0.0, &x0, &y0) ||
        !map.MeterToLog(1000.0, 0.0, &x1, &y1) || x1 == x0)
        return false;
    const double metresPerPixel = 1000.0 / std::abs(x1 - x0);
    for (int row = 0; row < kBandRows; ++row)
        for (int column = 0; column < kBandColumns; ++column) {
            LONG latitude = 0;
            LONG longitude = 0;
            if (!map.MeterToLatLong(x + (column - (kBandColumns - 1) / 2.0) * kWidth * metresPerPixel,
                                    y - (row - (kBandRows - 1) / 2.0) * kHeight * metresPerPixel, &latitude,
                                    &longitude))
                return false;
            g_band.emplace_back(latitude, longitude);
        }
    return true;
}

void BM_RenderSendPieces(benchmark::State& state)
{
    CPalette* palette = MapPalette();
    const CRect rect(0, 0, kWidth, kHeight);
    size_t next = 0;
    for (auto _ : state) {
        const auto [latitude, longitude] = g_band[next++ % g_band.size()];
        CDC memDC;
        CMemoryBitmap tool;
        std::unique_ptr<CBitmap> bitmap(tool.CreateDIB(nullptr, &memDC, rect, palette));
        if (!bitmap || !Drawn(Render(memDC, latitude, longitude)))
            state.SkipWithError("the piece was not drawn");
        tool.Release(&memDC);
    }
}

void BM_RenderPiece(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    CDC dc(&image);
    for (auto _ : state)
        if (!Drawn(Render(dc)))
            state.SkipWithError("the piece was not drawn");
}

void BM_WritePiecePng(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "bench_zmap.png").string();
    const void* dib = GlobalLock(g_dib);
    for (auto _ : state) {
        if (!WriteDibAsPng(dib, path))
            state.SkipWithError("the piece could not be written");
        // A send writes each piece as a new file: one cut back and written
        // again makes the file system put the old blocks out first.
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    GlobalUnlock(g_dib);
    std::filesystem::remove(path);
}

// One pass, as a send makes it, and one run whatever the repetitions asked
// (a second would find the band drawn): its median is taken over runs of
// this program. Whether it runs before or after the others, the band finds
// the same cache (main below).
BENCHMARK(BM_RenderSendPieces)
    ->Iterations(kBandColumns * kBandRows)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPiece)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePiecePng)->Unit(benchmark::kMillisecond);

// The piece as the export writes it: an 8-bit bitmap in the map's palette.
HGLOBAL MakePieceDib()
{
    CPalette* palette = MapPalette();
    const CRect rect(0, 0, kWidth, kHeight);
    CDC memDC;
    CMemoryBitmap tool;
    std::unique_ptr<CBitmap> bitmap(tool.CreateDIB(nullptr, &memDC, rect, palette));
    if (!bitmap || !Drawn(Render(memDC))) {
        tool.Release(&memDC);
        return 0;
    }
    return tool.BitmapToDib(&memDC, bitmap.get(), rect, palette, 0, FALSE);
}

// The station's piece drawn a second time, before anything is timed: its
// tiles are then held with their pictures, as BM_RenderPiece leaves them
// after its first iteration, so that the band, which shares some of them,
// finds the same cache whichever of the two runs first.
bool DrawStationPieceAgain()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    CDC dc(&image);
    return Drawn(Render(dc));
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
            if (g_doc && g_doc->MoveMapTo(CLatLong(35.681, 139.767), lmMostNarrow, 30000) && MakeBand() &&
                (g_dib = MakePieceDib()) != 0 && DrawStationPieceAgain()) {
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
