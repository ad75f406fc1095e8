// Decoding a block of the traffic centre of 10,000 records (congestion,
// regulations and car parks in groups of 100, sent in frames of about 1 KB
// with some DLE bytes doubled) into the overlay's lists, against one pass
// over the same block that only takes its frames apart. The figure is the
// ratio of the two times of one run, for an update into the lists the one
// before emptied and for the first update into new lists (whose "pages"
// counter gives the pages of memory it touched for the first time).

#include "app/traffic/atisdecoder.h"
#include "app/traffic/atisoverlay.h"
#include "app/traffic/atissession.h"

#include "support/atisblocks.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace atisblocks;

std::string TenThousandRecords()
{
    std::string groups;
    for (int group = 0; group < 100; ++group) {
        const int kind = group % 3;
        groups += Group533945(kind == 0 ? 0x01 : kind == 1 ? 0x04 : 0x12, 100);
        for (int i = 0; i < 100; ++i) {
            if (kind == 0)
                groups += Bytes({0x10, i, 0x10, 20});
            else if (kind == 1)
                groups += Bytes({0x00, i, 0, 10, 10, 96, 9, 5});
            else
                groups += Bytes({1, 0x80 | 60, 0x01, i, 0x10, 0x04}) + JisField(kParkingName, 30);
        }
    }
    std::string block;
    for (size_t at = 0; at < groups.size(); at += 1000)
        block += Frame(groups.substr(at, 1000));
    return block;
}

// Pages the process has touched for the first time so far.
double PagesFirstTouched()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

const std::string& Block()
{
    static const std::string block = TenThousandRecords();
    return block;
}

void BM_UnframeOnly(benchmark::State& state)
{
    std::string stream;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UnframeAtisBlock(Block(), stream));
        benchmark::DoNotOptimize(stream.data());
    }
}
BENCHMARK(BM_UnframeOnly);

// As the program's updates do: each decodes into the overlay's lists that
// the update before emptied.
void BM_DecodeTenThousandRecords(benchmark::State& state)
{
    CAtisSession session;
    CAtisOverlay overlay(nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CAtisDecoder(overlay, &session).DecodeBlock(Block()));
        // What the records cost to drop is not decoding.
        state.PauseTiming();
        overlay.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DecodeTenThousandRecords);

// The first update, into new lists: their storage is asked for and touched
// for the first time. Making the overlay (its four lists and their pop-ups)
// is not decoding: it is left out here and timed apart by BM_MakeOverlay.
void BM_DecodeIntoNewLists(benchmark::State& state)
{
    CAtisSession session;
    auto overlay = std::make_unique<CAtisOverlay>(nullptr);
    double pages = 0;
    for (auto _ : state) {
        const double before = PagesFirstTouched();
        benchmark::DoNotOptimize(CAtisDecoder(*overlay, &session).DecodeBlock(Block()));
        pages += PagesFirstTouched() - before;
        state.PauseTiming();
        overlay.reset();
        // The heap is held level for the whole run (levelheap.cpp): the
        // freed storage is given back here, so that the next update asks
        // for pages it touches for the first time, as the first one does.
        ::malloc_trim(0);
        overlay = std::make_unique<CAtisOverlay>(nullptr);
        state.ResumeTiming();
    }
    state.counters["pages"] = benchmark::Counter(pages, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DecodeIntoNewLists);

// What the program does before its first update besides decoding: making
// the overlay with its lists and their pop-ups (and dropping it).
void BM_MakeOverlay(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<CAtisOverlay>(nullptr));
}
BENCHMARK(BM_MakeOverlay);

} // namespace
