// Opening a book of 1,024 pages through the catalogue, from its archive
// ("Kivbook.srl", what every start after the first reads) against building
// it from its text description (the INI file, its lists and every sheet's
// header: what the first start pays once); and the same for the sample
// atlas of data/sample, as the program opens it on drive K:.

#include "foundation/kivbook.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivlayer.h"
#include "foundation/kivlayerblock.h"
#include "support/kivbookbytes.h"
#include "support/sampleatlas.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr int kRows = 32;
constexpr int kColumns = 32;
constexpr double kMsec = 3600000.0;

// The same book described twice, one INI file naming the archive written
// from the other, in a folder removed when the program ends.
class CBookFolder {
public:
    CBookFolder()
        : m_folder(std::filesystem::temp_directory_path() / ("kiv-bench-catalog-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder / "BLR");
        std::string pages;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const std::string name = std::to_string(530000 + row * 100 + column);
                pages += name + " 0 " + name + ".blr\r\n";
                // Sheets of 1000 x 750 metres side by side.
                const double latitude = 35.5 + row * 0.00676;
                const double longitude = 139.5 + column * 0.01106;
                Write("BLR/" + name + ".blr", AsText(PlacedSheet(std::lround(latitude * kMsec),
                                                                 std::lround(longitude * kMsec))));
            }
        }
        Write("main.lst", pages);
        Write("Layer.Lst", "25000 main main.lst\r\n");
        for (const char* ini : {"archive.ini", "description.ini"})
            Write(ini, "[kivbook]\r\ntitle=bench\r\nsubtitle=s\r\ncreator=c\r\ndetails=KV90\r\nversion=2.1\r\n"
                       "projecode=0\r\nprojelat=36/0/0\r\nprojelong=139/50/0\r\nprojefactor=0.9999\r\n"
                       "defscale=25000\r\ndeflat=35/40/0\r\ndeflong=139/45/0\r\npixel=96\r\n"
                       "[environ]\r\nlayerlist=" + Path("Layer.Lst") + "\r\nmaplistpath=" + m_folder.string() +
                       "\r\nblrpath=" + Path("BLR") + "\r\nsearchdbfile=s.mdb\r\nhighwaytolldbfile=t.mdb\r\n");
        // The first load writes the archive and names it in this INI file.
        CKivBookCatalog::LoadBook(Path("archive.ini").c_str());
    }
    ~CBookFolder() { std::filesystem::remove_all(m_folder); }
    CBookFolder(const CBookFolder&) = delete;
    CBookFolder& operator=(const CBookFolder&) = delete;

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

private:
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }

    std::filesystem::path m_folder;
};

const CBookFolder& Folder()
{
    static const CBookFolder folder;
    return folder;
}

// The sample atlas on drive K: (a registry of the program's own names the
// checkout's data folder), and a copy of its INI file that names no archive,
// so that the book is built from its description; the checkout is only read.
class CSampleAtlas {
public:
    CSampleAtlas()
        : m_folder(std::filesystem::temp_directory_path() / ("kiv-bench-sample-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder / "registry");
        const std::string data = std::filesystem::canonical(KIV_SAMPLE_DIR "/..").string();
        std::ofstream(m_folder / "registry/HKEY_LOCAL_MACHINE.reg", std::ios::binary)
            << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n\"K:\"=\"fixed|" << data << "\"\r\n";
        ::setenv("KIV_REGISTRY", (m_folder / "registry").c_str(), 1);

        std::ofstream(m_folder / "Sample.ini", std::ios::binary) << SampleIniWithoutArchive();
    }
    ~CSampleAtlas() { std::filesystem::remove_all(m_folder); }
    CSampleAtlas(const CSampleAtlas&) = delete;
    CSampleAtlas& operator=(const CSampleAtlas&) = delete;

    std::string DescriptionIni() const { return (m_folder / "Sample.ini").string(); }

private:
    std::filesystem::path m_folder;
};

const CSampleAtlas& Sample()
{
    static const CSampleAtlas sample;
    return sample;
}

void OpenBook(benchmark::State& state, const std::string& path)
{
    size_t pages = 0;
    for (auto _ : state) {
        const std::unique_ptr<CKivBook> book = CKivBookCatalog::LoadBookFile(path.c_str());
        pages = 0;
        for (POSITION l = book->m_layers.GetHeadPosition(); l;) {
            const CKivLayer* layer = book->m_layers.GetNext(l);
            for (POSITION b = layer->m_blocks.GetHeadPosition(); b;)
                pages += layer->m_blocks.GetNext(b)->m_pages.GetCount();
        }
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
}

void BM_OpenBookFromArchive(benchmark::State& state) { OpenBook(state, Folder().Path("archive.ini")); }
BENCHMARK(BM_OpenBookFromArchive)->Unit(benchmark::kMillisecond);

// Baseline: what the archive saves.
void BM_OpenBookFromDescription(benchmark::State& state) { OpenBook(state, Folder().Path("description.ini")); }
BENCHMARK(BM_OpenBookFromDescription)->Unit(benchmark::kMillisecond);

void BM_OpenSampleBookFromArchive(benchmark::State& state)
{
    Sample();
    OpenBook(state, "K:\\SAMPLE\\Sample.ini");
}
BENCHMARK(BM_OpenSampleBookFromArchive)->Unit(benchmark::kMillisecond);

// Baseline: the sample book built from its description and its 19 sheets.
void BM_OpenSampleBookFromDescription(benchmark::State& state) { OpenBook(state, Sample().DescriptionIni()); }
BENCHMARK(BM_OpenSampleBookFromDescription)->Unit(benchmark::kMillisecond);

} // namespace
