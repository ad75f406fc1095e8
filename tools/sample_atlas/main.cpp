// kiv_sample_atlas: renders the sample atlas's sheets from the public
// shoreline data (through GMT) and writes the book in the system's formats:
// the sheets and palettes, the description, the installation files (the
// environment INI, the palette list, the registry entries) and last the
// book's archive, which the system builds from all of them.
//
//   kiv_sample_atlas --out DIR [--stored-root K:\SAMPLE] [--work DIR]
//                    [--previews DIR] [--jobs N]
//
// --out          the book's folder (data/sample of the checkout)
// --stored-root  how the system names that folder in stored paths
// --work         scratch folder for GMT's files (default: a fresh one under /tmp)
// --previews     also write a 1024 x 768 PNG of each layer around Tokyo Station
// --jobs         pages drawn at once (default: the number of processors)

#include "archivewriter.h"
#include "blockimagewriter.h"
#include "bookwriter.h"
#include "installationwriter.h"
#include "palettewriter.h"
#include "sheetrenderer.h"
#include "platform/text/cp932.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kPreviewWidth = 1024;
constexpr int kPreviewHeight = 768;
constexpr std::uintmax_t kBudget = 25u * 1024 * 1024;

struct Options {
    std::string out;
    std::string storedRoot = "K:\\SAMPLE";
    std::string work;
    std::string previews;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            throw std::runtime_error("missing value after " + option);
        const std::string value = argv[++i];
        if (option == "--out")
            options.out = value;
        else if (option == "--stored-root")
            options.storedRoot = value;
        else if (option == "--work")
            options.work = value;
        else if (option == "--previews")
            options.previews = value;
        else if (option == "--jobs")
            options.jobs = static_cast<unsigned>(std::max(1, std::atoi(value.c_str())));
        else
            throw std::runtime_error("unknown option " + option);
    }
    if (options.out.empty())
        throw std::runtime_error("usage: kiv_sample_atlas --out DIR [--stored-root K:\\SAMPLE] [--work DIR] "
                                 "[--previews DIR] [--jobs N]");
    return options;
}

struct PageJob {
    const CLayerPlan* layer;
    const CBlockPlan* block;
    const CPagePlan* page;
    const CBlockGeometry* geometry;
    const CSheetRenderer* renderer;
};

struct RenderedPage {
    CPageGeometry geometry;
    std::vector<BYTE> pixels;
};

// The layer's pages around a WGS84 position, put together in the normal
// colouring, the position in the middle.
QImage Preview(const CLayerPlan& layer, const std::vector<std::unique_ptr<CBlockGeometry>>& geometries,
               const std::map<const CPagePlan*, RenderedPage>& pages, const CGeoPoint& centre)
{
    QImage image(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const CAtlasPalette& palette = NormalColouring();
    for (size_t b = 0; b < layer.blocks.size(); ++b) {
        const CBlockGeometry& geometry = *geometries[b];
        const CDblPoint middle = geometry.FromWgs84(centre);
        const double step = geometry.MetresPerPixel();
        for (const CPagePlan& plan : layer.blocks[b].pages) {
            const RenderedPage& page = pages.at(&plan);
            for (int y = 0; y < kPreviewHeight; ++y) {
                for (int x = 0; x < kPreviewWidth; ++x) {
                    const CDblPoint point(middle.x + (x + 0.5 - kPreviewWidth / 2) * step,
                                          middle.y - (y + 0.5 - kPreviewHeight / 2) * step);
                    // Neighbouring pages may leave a gap of a few centimetres
                    // between them (their corners are whole milliseconds of
                    // arc): half a pixel beyond a page still counts as on it.
                    const CDblPoint pixel = PagePixel(page.geometry, point);
                    if (pixel.x < -0.5 || pixel.y < -0.5 || pixel.x > page.geometry.pixelWidth + 0.5 ||
                        pixel.y > page.geometry.pixelHeight + 0.5)
                        continue;
                    const int px = std::clamp(static_cast<int>(std::floor(pixel.x)), 0, page.geometry.pixelWidth - 1);
                    const int py = std::clamp(static_cast<int>(std::floor(pixel.y)), 0, page.geometry.pixelHeight - 1);
                    const COLORREF colour =
                        palette[page.pixels[static_cast<size_t>(py) * page.geometry.pixelWidth + px]];
                    image.setPixel(x, y, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
                }
            }
        }
    }
    return image;
}

std::uintmax_t FolderSize(const std::string& folder)
{
    std::uintmax_t size = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            size += entry.file_size();
    return size;
}

// Draws every page through GMT and writes its sheet; with previews, also a
// picture of each layer around Tokyo Station.
void WriteSheets(const CAtlasPlan& plan, const Options& options)
{
    const DWORD pixelsPerMetre = static_cast<DWORD>(plan.pixelsPerMillimetre) * 1000;
    const std::string work =
        options.work.empty() ? (std::filesystem::temp_directory_path() / ("kiv-sample-atlas-" + std::to_string(::getpid()))).string()
                             : options.work;

    // Each block's shorelines are fetched once; its pages are then drawn on
    // several threads.
    std::vector<std::vector<std::unique_ptr<CBlockGeometry>>> geometries(plan.layers.size());
    std::vector<std::unique_ptr<CBlockFeatures>> features;
    std::vector<std::unique_ptr<CSheetRenderer>> renderers;
    std::vector<PageJob> jobs;
    for (size_t l = 0; l < plan.layers.size(); ++l) {
        const CLayerPlan& layer = plan.layers[l];
        for (const CBlockPlan& block : layer.blocks) {
            std::printf("fetching shorelines for %s (1:%d)\n", block.code, layer.scale);
            std::fflush(stdout);
            geometries[l].push_back(std::make_unique<CBlockGeometry>(block, layer.scale, pixelsPerMetre));
            const CBlockGeometry& geometry = *geometries[l].back();
            const std::string folder = work + "/" + block.code;
            std::filesystem::create_directories(folder);
            features.push_back(std::make_unique<CBlockFeatures>(GatherBlockFeatures(layer, geometry, folder)));
            std::filesystem::create_directories(options.out + "/" + kImageFolder + "/" + block.code);
            renderers.push_back(std::make_unique<CSheetRenderer>(layer, geometry, *features.back(), folder));
            for (const CPagePlan& page : block.pages)
                jobs.push_back({&layer, &block, &page, &geometry, renderers.back().get()});
        }
    }

    std::map<const CPagePlan*, RenderedPage> rendered;
    std::mutex guard;
    std::atomic<size_t> next{0};
    std::string failure;
    const auto worker = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            const PageJob& job = jobs[i];
            try {
                const CPageGeometry geometry = job.geometry->Page(*job.page);
                CBlockImage sheet;
                sheet.title = platform::text::Utf8ToCp932(job.page->title);
                sheet.width = geometry.pixelWidth;
                sheet.height = geometry.pixelHeight;
                sheet.pixelsPerMetre = pixelsPerMetre;
                sheet.paperWidth = PaperMicrometres(sheet.width, pixelsPerMetre);
                sheet.paperHeight = PaperMicrometres(sheet.height, pixelsPerMetre);
                sheet.scale = static_cast<DWORD>(job.layer->scale);
                sheet.originLatitude = geometry.originLatitude;
                sheet.originLongitude = geometry.originLongitude;
                sheet.method = job.block->method;
                sheet.pixels = job.renderer->Render(*job.page, geometry);
                WriteBlockImageFile(options.out + "/" + kImageFolder + "/" + job.block->code + "/" +
                                        PageImageFile(*job.page),
                                    sheet, NormalColouring());
                const std::lock_guard lock(guard);
                std::printf("page %s %s done\n", job.page->name, job.block->code);
                std::fflush(stdout);
                rendered[job.page] = {geometry, std::move(sheet.pixels)};
            } catch (const std::exception& error) {
                const std::lock_guard lock(guard);
                failure = error.what();
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < options.jobs; ++i)
        threads.emplace_back(worker);
    for (std::thread& thread : threads)
        thread.join();
    if (!failure.empty())
        throw std::runtime_error(failure);

    if (options.work.empty())
        std::filesystem::remove_all(work);

    if (!options.previews.empty()) {
        std::filesystem::create_directories(options.previews);
        for (size_t l = 0; l < plan.layers.size(); ++l) {
            const CLayerPlan& layer = plan.layers[l];
            const std::string path = options.previews + "/layer-" + std::to_string(layer.scale) + ".png";
            if (!Preview(layer, geometries[l], rendered, {plan.defaultLongitude, plan.defaultLatitude}).save(
                    QString::fromStdString(path)))
                throw std::runtime_error("cannot write " + path);
        }
    }
}

void Generate(const Options& options)
{
    const CAtlasPlan& plan = SampleAtlasPlan();
    std::filesystem::create_directories(options.out);
    WritePaletteFile(options.out + "/" + kNormalPaletteFile, NormalColouring());
    WritePaletteFile(options.out + "/" + kNightPaletteFile, NightColouring());
    WriteSheets(plan, options);
    WriteBookDescription(plan, options.out, options.storedRoot);
    WriteInstallation(plan, options.out, options.storedRoot);
    WriteBookArchive(options.out, options.storedRoot);

    const std::uintmax_t size = FolderSize(options.out);
    std::printf("%s: %ju bytes in all\n", options.out.c_str(), size);
    if (size > kBudget)
        throw std::runtime_error("the sample atlas is larger than 25 MB");
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    try {
        Generate(ParseOptions(argc, argv));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kiv_sample_atlas: %s\n", error.what());
        return 1;
    }
}
