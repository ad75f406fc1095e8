// Reading and writing the framework's archive: the book archive is read at
// every first use of an area, so string and object reads must stay cheap.

#include "platform/core/archive.h"
#include "platform/core/arrays.h"
#include "platform/core/file.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<BYTE> StoredStrings(int count)
{
    CStringArray strings;
    for (int i = 0; i < count; ++i)
        strings.Add(CString('x', 20 + i % 40));
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    strings.Serialize(ar);
    ar.Close();
    return file.GetBytes();
}

void BM_ReadStrings(benchmark::State& state)
{
    std::vector<BYTE> bytes = StoredStrings(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        CStringArray strings;
        strings.Serialize(ar);
        benchmark::DoNotOptimize(strings.GetSize());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadStrings)->Arg(10000);

// Baseline: copying the same bytes, to report the read as a ratio.
void BM_CopyBytes(benchmark::State& state)
{
    std::vector<BYTE> bytes = StoredStrings(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<BYTE> copy(bytes);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CopyBytes)->Arg(10000);

} // namespace
