// Printing an A4 page at 600 dpi of the sample atlas's map around Tokyo
// Station with the real map control, against a baseline measured in the
// same run: the same map picture (taken once from the control) drawn
// scaled by QPainter onto a white QImage of the page's size, made once, into
// the rectangle the print job puts the map in.
//
// BM_PrintPage is the job's whole page: the map rendered in bands through
// the control, each band turned into an 8-bit DIB, the bands stretched onto
// the page with title, caption and scale bar, on the printer's page image
// (a preview context: what goes to the printer, without Qt's PDF writer).
// BM_PrintPageToPdf adds that writer, the page going to a PDF file.
//
// Ratios to read off: BM_PrintPage / BM_DrawScaledMapImage and
// BM_PrintPageToPdf / BM_DrawScaledMapImage.

#include "app/programrun.h"
#include "app/sampleprogrammachine.h"
#include "app/shell/kivdoc.h"
#include "app/shell/kivview.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/printerdc.h"
#include "platform/gdi/printerdefaults.h"
#include "platform/win/printinfo.h"
#include "platform/win/winapp.h"
#include "support/sampleatlas.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

constexpr int kDpi = 600;
constexpr short kA4 = 9;

CMainFrame* g_frame = nullptr;

LONG Msec(double degrees) { return std::lround(degrees * 3600000); }

// One page printed on the context: the job laid out, printed, released.
bool PrintOnePage(CPrinterDC& dc)
{
    CMainFrame& frame = *g_frame;
    if (frame.DoPrintSetup(CMainFrame::kPrint) != 1)
        return false;
    CPrintInfo info;
    bool printed = frame.m_printJob.LayoutPage(&dc, &info) && dc.StartDoc("map") > 0 && dc.StartPage() > 0;
    if (printed) {
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        printed = frame.m_printJob.Print(&dc, &info) && dc.EndPage() > 0 && dc.EndDoc() > 0;
    }
    frame.m_printJob.FreeBands();
    return printed;
}

void BM_PrintPage(benchmark::State& state)
{
    QPrinter* printer = AfxGetApp()->GetPrinter();
    for (auto _ : state) {
        CPrinterDC dc(printer, true);
        if (!PrintOnePage(dc)) {
            state.SkipWithError("the page did not print");
            break;
        }
        benchmark::DoNotOptimize(dc.GetPreviewPages().front().constBits());
    }
}

void BM_PrintPageToPdf(benchmark::State& state)
{
    QPrinter* printer = AfxGetApp()->GetPrinter();
    for (auto _ : state) {
        CPrinterDC dc(printer);
        if (!PrintOnePage(dc)) {
            state.SkipWithError("the page did not print");
            break;
        }
    }
}

void BM_DrawScaledMapImage(benchmark::State& state)
{
    const CPrintJob& job = g_frame->m_printJob;
    const CRect source = job.GetSource();
    const CRect area = job.GetMapArea();
    QImage map(source.Width(), source.Height(), QImage::Format_RGB32);
    {
        CDC dc(&map);
        const auto* doc = dynamic_cast<CKivDoc*>(g_frame->GetActiveDocument());
        doc->m_map.GetMapImage(static_cast<LONG>(dc.GetSafeHdc()), 0, 0, source.Width(), source.Height(), source.left,
                               source.top);
    }
    CPrinterDC measure(AfxGetApp()->GetPrinter(), true);
    const QSize pageSize(measure.GetDeviceCaps(HORZRES), measure.GetDeviceCaps(VERTRES));
    // The white page is made once: filling a page of this size again in
    // every round would time the machine's handing out of fresh memory, not
    // the drawing.
    QImage page(pageSize, QImage::Format_RGB32);
    page.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&page);
        painter.drawImage(QRect(area.left, area.top, area.Width(), area.Height()), map);
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
    state.counters["page_width"] = pageSize.width();
    state.counters["map_width"] = area.Width();
}

BENCHMARK(BM_PrintPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PrintPageToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DrawScaledMapImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

// Windows need a Qt application, and no display is wanted: the offscreen
// platform, as the widget tests use.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    bool ran = false;
    {
        const SampleProgramMachine machine;
        QApplication application(argc, argv);
        UsePdfPrinter(QDir::temp().filePath("kiv-print-bench.pdf"), kA4, DMORIENT_PORTRAIT, kDpi);
        ProgramRun run;
        if (run.Start()) {
            g_frame = run.Frame();
            auto* doc = dynamic_cast<CKivDoc*>(g_frame->GetActiveDocument());
            if (doc && doc->m_map.MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), 0, 150000)) {
                doc->m_map.UpdateWindow();
                // A first page, not timed, leaves the source and the map
                // area for the baseline.
                CPrinterDC dc(AfxGetApp()->GetPrinter(), true);
                if (PrintOnePage(dc)) {
                    benchmark::RunSpecifiedBenchmarks();
                    ran = true;
                }
            }
        }
        if (!ran)
            std::cerr << "The program did not print its first page\n";
    }
    benchmark::Shutdown();
    QFile::remove(QDir::temp().filePath("kiv-print-bench.pdf"));
    return ran && !::testing::UnitTest::GetInstance()->Failed() ? EXIT_SUCCESS : EXIT_FAILURE;
}
