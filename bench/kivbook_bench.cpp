// Opening a map book from its archive, as the catalogue does at every first
// use of an area: a book of 3,000 pages, against reading the same file's
// bytes through the archive alone (the floor any reader stands on).

#include "foundation/kivbook.h"
#include "foundation/kivbookreadcontext.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "support/kivbookbytes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The archive of the book, in a file removed when the program ends.
class CBookFile {
public:
    CBookFile()
        : m_path((std::filesystem::temp_directory_path() / ("kiv-bench-" + std::to_string(::getpid()) + ".srl")).string())
    {
        BookBytes book;
        LayerBytes layer;
        layer.minScale = 1000.0;
        layer.maxScale = 50000.0;
        for (int b = 0; b < 10; ++b) {
            BlockBytes block;
            block.name = "block" + std::to_string(b);
            for (int p = 0; p < 300; ++p)
                block.pages.push_back(SquarePage(std::to_string(530000 + b * 1000 + p), p * 1000.0, b * 1000.0, 1000.0));
            layer.blocks.push_back(block);
        }
        book.layers = {layer};
        BookArchiveWriter writer;
        const auto bytes = writer.Format2(book);
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~CBookFile() { std::filesystem::remove(m_path); }
    CBookFile(const CBookFile&) = delete;
    CBookFile& operator=(const CBookFile&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& BookFile()
{
    static const CBookFile file;
    return file.Path();
}

void BM_OpenBook(benchmark::State& state)
{
    for (auto _ : state) {
        CFile file(BookFile().c_str(), CFile::modeRead);
        const int format = ReadKivBookFormat(file);
        CArchive ar(&file, CArchive::load);
        const CKivBookReadContext context(ar, format);
        const CKivBook book(ar);
        benchmark::DoNotOptimize(book.m_layers.GetCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(BookFile())));
}
BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond);

// Baseline: the file's bytes through the archive in 4 KB reads.
void BM_ReadBookBytes(benchmark::State& state)
{
    for (auto _ : state) {
        CFile file(BookFile().c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        char buffer[4096];
        size_t total = 0;
        for (UINT got; (got = ar.Read(buffer, sizeof buffer)) > 0;)
            total += got;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(BookFile())));
}
BENCHMARK(BM_ReadBookBytes)->Unit(benchmark::kMillisecond);

} // namespace
