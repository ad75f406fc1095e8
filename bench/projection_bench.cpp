// Projections run for every drawn page corner, hit test and coordinate
// readout. Each case converts the same 1,024 positions over Japan; the
// baseline takes one sine and one cosine of each, to read the projections
// as a ratio.

#include "foundation/angle.h"
#include "foundation/projection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<CLatLong> Positions()
{
    std::vector<CLatLong> positions;
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            positions.emplace_back(33.0 + i * 0.1, 137.5 + j * 0.15);
    return positions;
}

std::unique_ptr<CKivProjection> Projection(int type)
{
    return CreateKivProjection(type, CLatLong(36.0, 139.0 + 50.0 / 60.0), 0.9999);
}

void BM_Forward(benchmark::State& state)
{
    const std::unique_ptr<CKivProjection> projection = Projection(static_cast<int>(state.range(0)));
    const std::vector<CLatLong> positions = Positions();
    for (auto _ : state)
        for (const CLatLong& position : positions)
            benchmark::DoNotOptimize(projection->LatLongToPlane(position));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * positions.size()));
}
BENCHMARK(BM_Forward)->Arg(0)->Arg(1)->Arg(2);

void BM_Inverse(benchmark::State& state)
{
    const std::unique_ptr<CKivProjection> projection = Projection(static_cast<int>(state.range(0)));
    std::vector<CDblPoint> points;
    for (const CLatLong& position : Positions())
        points.push_back(projection->LatLongToPlane(position));
    for (auto _ : state)
        for (const CDblPoint& point : points)
            benchmark::DoNotOptimize(projection->PlaneToLatLong(point));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points.size()));
}
BENCHMARK(BM_Inverse)->Arg(0)->Arg(1)->Arg(2);

// Baseline: a sine and a cosine of each latitude.
void BM_SineCosine(benchmark::State& state)
{
    const std::vector<CLatLong> positions = Positions();
    for (auto _ : state)
        for (const CLatLong& position : positions) {
            const double phi = DegToRad(position.latitude);
            benchmark::DoNotOptimize(std::sin(phi) + std::cos(phi));
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * positions.size()));
}
BENCHMARK(BM_SineCosine);

} // namespace
