// Painting one overlay layer of 10,000 labels for a window-sized clip box:
// through the layer's spatial index (the map's scale below the world
// scale), against the walk of every label that the layer makes at the
// world scale, in the same run. The labels spread evenly over 20 x 20
// windows of 400 x 300 pixels, so about 25 lie in the window.

#include "app/map/mapcoordadapter.h"
#include "app/overlays/overlaylayer.h"
#include "platform/gdi/dc.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kLabels = 10000;
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kWindowsAcross = 20;

// A linear projection, 100 milliseconds of arc a pixel, whose window
// point (0, 0) lies origin pixels east and south of 36 N, 139 E.
class LinearAdapter : public CMapCoordAdapter {
public:
    LinearAdapter(LONG scale, CPoint origin) : CMapCoordAdapter(nullptr), m_nScale(scale), m_origin(origin) {}
    CPoint LatLongToPoint(const CLatLong& p) const override
    {
        return CPoint(static_cast<LONG>(std::lround((p.longitude - 139.0) * 36000.0)) - m_origin.x,
                      static_cast<LONG>(std::lround((36.0 - p.latitude) * 36000.0)) - m_origin.y);
    }
    CLatLong PointToLatLong(const CPoint& point) const override
    {
        return CLatLong(36.0 - (point.y + m_origin.y) / 36000.0, 139.0 + (point.x + m_origin.x) / 36000.0);
    }
    LONG GetLayerScale() const override { return m_nScale; }
    double GetBitmapMagnify() const override { return 1.0; }

private:
    LONG m_nScale;
    CPoint m_origin;
};

void PaintLayer(benchmark::State& state, LONG scale)
{
    COverlayLayer layer(nullptr, nullptr, true);
    const LinearAdapter placing(scale, CPoint(0, 0));
    CDC display;
    CDrawContext measuring(&display);
    const int perRow = 100;
    for (int i = 0; i < kLabels; ++i) {
        const CPoint at((i % perRow) * kWidth * kWindowsAcross / perRow,
                        (i / perRow) * kHeight * kWindowsAcross / (kLabels / perRow));
        layer.Add(layer.CreateText(placing.PointToLatLong(at), 0, "label", &measuring, nullptr));
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    CDC dc(&image);
    // The window in the middle of the labels.
    LinearAdapter window(scale, CPoint(kWidth * kWindowsAcross / 2, kHeight * kWindowsAcross / 2));
    for (auto _ : state) {
        image.fill(Qt::white);
        CDrawContext context(&dc);
        layer.Draw(&context, &window, nullptr);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PaintThroughIndex(benchmark::State& state) { PaintLayer(state, kWorldScale - 1); }
void BM_PaintEveryLabel(benchmark::State& state) { PaintLayer(state, kWorldScale); }

BENCHMARK(BM_PaintEveryLabel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintThroughIndex)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
