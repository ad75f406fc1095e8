// Loading a map-server script in the second-edition control: the file read
// and cut into statements (comments, quotes, joins), against reading the
// same file's lines, each made a string, measured in the same run. Scripts
// of 1,000, 10,000 and 100,000 statements in the shapes scripts have:
// comments, statements over two lines, several on one line, quoted values
// holding ";" and "//".
//
// Both sides run once untimed before they are timed, and the heap is held
// level for the whole run (levelheap.cpp): each side is timed on the same
// heap whichever runs first, so the order written, the reverse order and
// --benchmark_enable_random_interleaving=true give one ratio within the
// noise.
//
// Ratio to read off: the median of BM_LoadAndPrepareScript over the median
// of BM_ReadScriptLines at each size, from one run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true, pinned
// to cores of its own (taskset) on a loaded machine. Goal: at most 2.

#include "control/automation/mpsscript.h"

#include "control/engine/mpsobjectlist.h"

#include "foundation/genretable.h"
#include "platform/core/file.h"
#include "platform/core/vectorregisters.h"
#include "platform/text/textlines.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

std::string WriteScript(int statements)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kiv-bench-script-" + std::to_string(::getpid()) + ".mps"))
                                 .string();
    std::ofstream out(path, std::ios::binary);
    out << "zazodoraz script ver=\"1.0\";\r\n";
    for (int i = 1; i < statements; ++i) {
        switch (i % 4) {
        case 0: out << "// shop " << i << "\r\npoint pos=\"35." << i % 1000 << ",139.5\" oid=\"" << i
                    << "\" str=\"Shop; open\" url=\"http://example.org/s?id=" << i << "\";\r\n"; break;
        case 1: out << "line pos=\"35.1,139.1&35.2,139.2>\"\r\n  gid=\"2.1\" info=\"a//b\";\r\n"; break;
        case 2: out << "group gid=\"" << i % 50 << "\" textrgb=\"255,0,0\"; message str=\"step " << i
                    << "\";\r\n"; break;
        default: out << "\tarea pos=\"35.1,139.1,35.2,139.1,35.2,139.2\" str=\"Area " << i << "\"; // a note\r\n";
        }
    }
    return path;
}

void BM_ReadScriptLines(benchmark::State& state)
{
    const std::string path = WriteScript(static_cast<int>(state.range(0)));
    auto readLines = [&] {
        CFile file(path.c_str(), CFile::modeRead);
        std::string text;
        char block[65536];
        for (UINT n; (n = file.Read(block, sizeof block)) > 0;)
            text.append(block, n);
        std::vector<CString> lines;
        for (std::string_view line : platform::text::TextLines(text))
            lines.emplace_back(line);
        benchmark::DoNotOptimize(lines.data());
    };
    readLines();
    for (auto _ : state)
        readLines();
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadScriptLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadAndPrepareScript(benchmark::State& state)
{
    const std::string path = WriteScript(static_cast<int>(state.range(0)));
    CGenreTable genres{CString()};
    vstrnct2::CMPSObjectList list(nullptr, &genres);
    auto load = [&] {
        vstrnct2::CMPSScript script(path.c_str(), &list, nullptr);
        benchmark::DoNotOptimize(script.m_statements.size());
    };
    load();
    for (auto _ : state)
        load();
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadAndPrepareScript)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

// The wait cursor the reader shows needs the application.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    // Qt's start leaves the upper halves of the vector registers in use and
    // the reader clears them before it cuts, after which they stay clear:
    // cleared here, both sides are timed in the same state whichever runs
    // first.
    ClearUpperVectorHalves();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
