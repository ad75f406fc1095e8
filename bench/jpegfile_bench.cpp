// The program's JPEG loader on a 4,000 x 3,000 photograph against libjpeg
// decoding the same file to red-green-blue rows, in the same run.
//
// Ratio to read off: BM_JpegFile / BM_LibjpegToRgb (time).

#include "app/export/jpegfile.h"

#include "support/photofixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// A picture with detail everywhere, so that decoding does real work.
const std::string& PhotoPath()
{
    // The static runs the lambda once, at the first call; both benchmarks and the removal in main
    // then get the same path.
    static const std::string path = [] {
        const std::string file = "/tmp/kiv-jpegfile-bench-" + std::to_string(::getpid()) + ".jpg";
        // The casts keep the low eight bits, so the colours wrap round again and again across the
        // picture. At x = 100, y = 50 the pixel is (750, 86, 312) cut to (238, 86, 56).
        const std::string bytes = photofixtures::EncodeJpeg(4000, 3000, JCS_RGB, [](int x, int y, std::uint8_t* s) {
            photofixtures::SolidRgb(s, static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(x ^ y),
                                    static_cast<std::uint8_t>((x * y) >> 4));
        }, 90);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }();
    return path;
}

void BM_JpegFile(benchmark::State& state)
{
    for (auto _ : state) {
        int width = 0, height = 0;
        // The caller owns the returned array, so releasing it is part of each timed iteration.
        // Null means the file was not decoded.
        std::unique_ptr<BYTE[]> picture(JpegFile(PhotoPath().c_str(), width, height));
        if (!picture)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(picture.get());
    }
}

void BM_LibjpegToRgb(benchmark::State& state)
{
    for (auto _ : state) {
        std::FILE* file = std::fopen(PhotoPath().c_str(), "rb");
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        // The error manager must be in place before the decoder is created, since creating it can
        // already report errors. The standard one ends the process on a fatal error.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        // Reading the header sets the default output colours, so this choice has to come after it
        // and before decompression starts.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        // The output size is known only once decompression has started: here 4000 * 3000 * 3 =
        // 36,000,000 bytes.
        std::vector<std::uint8_t> picture(std::size_t{info.output_width} * info.output_height * 3);
        // Each read moves output_scanline on by the rows delivered, which both places the next row
        // and ends the loop. All rows must be read before jpeg_finish_decompress.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = picture.data() + std::size_t{info.output_scanline} * info.output_width * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        benchmark::DoNotOptimize(picture.data());
    }
}

BENCHMARK(BM_LibjpegToRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(PhotoPath().c_str());
    return 0;
}
