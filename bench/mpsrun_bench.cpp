// Loading and running a map-server script of 1,000, 10,000 and 100,000
// points into a genre object list (no map, no icons), against reading the
// same file and splitting its statements only, with the reader the run
// itself uses: what the ratio shows beyond 1 is what running the
// statements costs next to reading them.
//
// Both sides run once untimed before they are timed, so that neither pays
// alone for the first use of the file, and the heap is held level for the
// whole run (levelheap.cpp): each side is timed on the same heap whichever
// runs first, so the order written, the reverse order and
// --benchmark_enable_random_interleaving=true give one ratio within the
// noise. What the run's objects cost to free is left out of its time.
//
// Ratio to read off: the median of BM_LoadAndRunPoints over the median of
// BM_ReadAndSplitOnly at each size, from one run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true, pinned
// to cores of its own (taskset) on a loaded machine. Goal: at most 2.
// BM_ReadSplitAndParseOnly over the same bound shows how much of that the
// reading of each point's pairs and position takes alone.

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
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// The scripts by their number of points, written before the first
// benchmark and removed after the last.
std::map<int, std::string>& ScriptPaths()
{
    static std::map<int, std::string> paths;
    return paths;
}

void WriteScripts()
{
    for (int points : {1000, 10000, 100000}) {
        const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                           ("mpsrun-bench-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(points) + ".mps");
        std::ofstream out(file, std::ios::binary);
        out << "zazodoraz script;\r\ngroup gid=\"1\" gname=\"Stations\" textrgb=\"0,0,255\";\r\n";
        for (int i = 0; i < points; ++i) {
            char line[160];
            std::snprintf(line, sizeof line, "point pos=\"%.5f,%.5f\" str=\"P%d\" gid=\"1\" info=\"no. %d\";\r\n",
                          35.0 + (i % 100) * 0.01, 139.0 + (i / 100) * 0.01, i, i);
            out << line;
        }
        ScriptPaths()[points] = file.string();
    }
}

void ReadAndSplit(const std::string& path, CStringArray& statements)
{
    CFile file(path.c_str(), CFile::modeRead);
    std::string text(static_cast<size_t>(file.GetLength()), '\0');
    text.resize(file.Read(text.data(), static_cast<UINT>(text.size())));
    SplitMpsStatements(text, statements);
}

void ReadAndSplit(const std::string& path)
{
    CStringArray statements;
    ReadAndSplit(path, statements);
    benchmark::DoNotOptimize(statements.GetSize());
}

void BM_ReadAndSplitOnly(benchmark::State& state)
{
    const std::string& path = ScriptPaths().at(static_cast<int>(state.range(0)));
    ReadAndSplit(path);
    for (auto _ : state)
        ReadAndSplit(path);
}
BENCHMARK(BM_ReadAndSplitOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the run reads of each statement before it makes anything: the
// command word, the pairs and a point's position, by the functions the
// run calls. Over the bound, the least a run can cost with this reader,
// before a point's object and label are made, styled and listed.
void ReadSplitAndParse(const std::string& path)
{
    CStringArray statements;
    ReadAndSplit(path, statements);
    for (int i = 0; i < statements.GetSize(); ++i) {
        const MpsCommandParts parts = SplitMpsCommand(statements[i].view());
        if (LookupMpsCommand(parts.word) != kMpsPoint)
            continue;
        const CMPSParameters parameters(parts.parameters);
        std::string buffer;
        LONG latitude = 0, longitude = 0;
        benchmark::DoNotOptimize(ParseMpsPosition(parameters.View("pos", buffer), latitude, longitude));
        benchmark::DoNotOptimize(latitude + longitude);
    }
}

void BM_ReadSplitAndParseOnly(benchmark::State& state)
{
    const std::string& path = ScriptPaths().at(static_cast<int>(state.range(0)));
    ReadSplitAndParse(path);
    for (auto _ : state)
        ReadSplitAndParse(path);
}
BENCHMARK(BM_ReadSplitAndParseOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A genre table and the list the script filled (freed first).
struct Loaded {
    std::unique_ptr<CGenreTable> table = std::make_unique<CGenreTable>("");
    std::unique_ptr<CGenreObjectList> list = std::make_unique<CGenreObjectList>(table.get(), nullptr);
};

void BM_LoadAndRunPoints(benchmark::State& state)
{
    const std::string& path = ScriptPaths().at(static_cast<int>(state.range(0)));
    auto loadAndRun = [&] {
        Loaded loaded;
        CMPSScript script(path.c_str(), loaded.list.get(), nullptr, FALSE);
        benchmark::DoNotOptimize(script.RunAll());
        return loaded;
    };
    loadAndRun();
    for (auto _ : state) {
        Loaded loaded = loadAndRun();
        // What the objects cost to free is not running.
        state.PauseTiming();
        loaded.list.reset();
        loaded.table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndRunPoints)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The run's wait cursor needs the application, without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    WriteScripts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [points, path] : ScriptPaths())
        std::filesystem::remove(path);
    return 0;
}
