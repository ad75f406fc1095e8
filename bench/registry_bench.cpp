// Importing a registry file into a hive (what an installation does with its
// registry file) must take time in proportion to the file: a key of many
// values or a key of many subkeys, at growing sizes. Each is fitted to a
// line (BigO: time per entry, RMS: how far the sizes stray from it); the
// baseline in the same run is finding the lines of the same file.

#include "platform/registry/registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// A registry folder of the benchmark's own while it lives.
class CBenchRegistry {
public:
    CBenchRegistry()
        : m_folder(std::filesystem::temp_directory_path() / ("kiv-bench-registry-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder);
        ::setenv("KIV_REGISTRY", m_folder.c_str(), 1);
    }
    ~CBenchRegistry() { std::filesystem::remove_all(m_folder); }
    void Clear() const { std::filesystem::remove(m_folder / "HKEY_LOCAL_MACHINE.reg"); }

private:
    std::filesystem::path m_folder;
};

std::string ManyValues(int count)
{
    std::string file = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Values]\r\n";
    for (int i = 0; i < count; ++i)
        file += "\"value" + std::to_string(i) + "\"=\"" + std::to_string(i) + "\"\r\n";
    return file;
}

std::string ManyKeys(int count)
{
    std::string file = "REGEDIT4\r\n\r\n";
    for (int i = 0; i < count; ++i)
        file += "[HKEY_LOCAL_MACHINE\\Keys\\key" + std::to_string(i) + "]\r\n\"n\"=\"" + std::to_string(i) + "\"\r\n";
    return file;
}

template <std::string (*Make)(int)>
void BM_Import(benchmark::State& state)
{
    const CBenchRegistry registry;
    const std::string file = Make(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        registry.Clear();
        state.ResumeTiming();
        std::string error;
        if (platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, file, error) != ERROR_SUCCESS)
            state.SkipWithError(error.c_str());
    }
    state.SetComplexityN(state.range(0));
}

template <std::string (*Make)(int)>
void BM_SplitLines(benchmark::State& state)
{
    const std::string file = Make(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        size_t lines = 0;
        for (size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_SplitLines<ManyValues>)->RangeMultiplier(4)->Range(2500, 160000)->Complexity(benchmark::oN);
BENCHMARK(BM_Import<ManyValues>)->RangeMultiplier(4)->Range(2500, 160000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Import<ManyKeys>)->RangeMultiplier(4)->Range(2500, 160000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
