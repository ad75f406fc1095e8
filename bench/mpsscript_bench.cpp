// Loading a map-server script in the second-edition control: the file read
// and cut into statements (comments, quotes, joins), against reading the
// same file line by line, measured in the same run. A script of 10,000
// statements in the shapes scripts have: comments, statements over two
// lines, several on one line, quoted values holding ";" and "//".

#include "control/automation/mpsscript.h"

#include "control/engine/mpsobjectlist.h"

#include "foundation/genretable.h"
#include "platform/core/file.h"
#include "platform/core/stdiofile.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string WriteScript(int statements)
{
    const std::string path = (std::filesystem::temp_directory_path() / "kiv-bench-script.mps").string();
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

void BM_LoadAndPrepareScript(benchmark::State& state)
{
    const std::string path = WriteScript(static_cast<int>(state.range(0)));
    CGenreTable genres{CString()};
    vstrnct2::CMPSObjectList list(nullptr, &genres);
    for (auto _ : state) {
        vstrnct2::CMPSScript script(path.c_str(), &list, nullptr);
        benchmark::DoNotOptimize(script.m_statements.size());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadAndPrepareScript)->Arg(10000)->Unit(benchmark::kMillisecond);

// Baseline: the same file read line by line.
void BM_ReadScriptLines(benchmark::State& state)
{
    const std::string path = WriteScript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
        CString line;
        size_t lines = 0;
        while (file.ReadString(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadScriptLines)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

// The wait cursor the reader shows needs the application.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
