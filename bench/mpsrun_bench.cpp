// Loading and running a map-server script of 10,000 points into a genre
// object list (no map, no icons), against reading the same file and
// splitting its statements only. The figure is the ratio of the two times
// of one run.

#include "app/points/genreobjectlist.h"
#include "foundation/mpslanguage.h"
#include "app/points/mpsscript.h"
#include "platform/core/file.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

const std::string& ScriptPath()
{
    static const std::string path = [] {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("mpsrun-bench-" + std::to_string(::getpid()) + ".mps");
        std::ofstream out(file, std::ios::binary);
        out << "zazodoraz script;\r\ngroup gid=\"1\" gname=\"Stations\" textrgb=\"0,0,255\";\r\n";
        for (int i = 0; i < 10000; ++i) {
            char line[160];
            std::snprintf(line, sizeof line, "point pos=\"%.5f,%.5f\" str=\"P%d\" gid=\"1\" info=\"no. %d\";\r\n",
                          35.0 + (i % 100) * 0.01, 139.0 + (i / 100) * 0.01, i, i);
            out << line;
        }
        return file.string();
    }();
    return path;
}

void BM_ReadAndSplitOnly(benchmark::State& state)
{
    for (auto _ : state) {
        CFile file(ScriptPath().c_str(), CFile::modeRead);
        std::string text(static_cast<size_t>(file.GetLength()), '\0');
        text.resize(file.Read(text.data(), static_cast<UINT>(text.size())));
        CStringArray statements;
        SplitMpsStatements(text, statements);
        benchmark::DoNotOptimize(statements.GetSize());
    }
}
BENCHMARK(BM_ReadAndSplitOnly)->Unit(benchmark::kMillisecond);

void BM_LoadAndRunTenThousandPoints(benchmark::State& state)
{
    for (auto _ : state) {
        auto table = std::make_unique<CGenreTable>("");
        auto list = std::make_unique<CGenreObjectList>(table.get(), nullptr);
        CMPSScript script(ScriptPath().c_str(), list.get(), nullptr, FALSE);
        benchmark::DoNotOptimize(script.RunAll());
        // What the objects cost to free is not running.
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndRunTenThousandPoints)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The run's wait cursor needs the application, without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove(ScriptPath());
    return 0;
}
