// Fuzz target for the icon strips of direction marks: after two bytes that
// choose how it is drawn, the input is a BMP file. The loader reads it; a
// bitmap it takes must open, be made whole and draw alike by both forms of
// StretchDIBits (the bytes' sizes given, or vouched for as the old
// platform's callers did). Then a direction icon is made of the file and
// drawn, plain or highlighted. Any input must end in a refused file or in
// pictures, never in an access outside the bytes, an allocation beyond the
// checked sizes, a hang or a leak (run it under the sanitizers).
//
// Without libFuzzer (KIV_LIBFUZZER) the program drives itself
// (support/fuzzdriver.h) from strips in every form the loader takes. The
// two leading bytes put the BMP file's 32-bit fields on the 4-byte
// boundaries where the driver's mutations set edge values.

#include "support/bmpbytes.h"
#include "support/fuzzdriver.h"

#include "app/overlays/dibfile.h"
#include "app/overlays/mapiconmark.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/packeddib.h"
#include "platform/win/globalmemory.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Draws the loaded bitmap both ways with a source rectangle and a stretch
// the choices give; a difference between the two is a fault.
void DrawBothWays(const BYTE* dib, std::uint8_t choice)
{
    platform::gdi::CDibPixels pixels;
    if (!pixels.OpenPacked(dib, GlobalSize(GlobalHandle(dib))) || pixels.ToImage().isNull())
        std::abort();
    const int srcWidth = 1 + choice % 5 % pixels.Width();
    const int srcHeight = 1 + choice / 5 % 7 % pixels.Height();
    const int xSrc = (pixels.Width() - srcWidth) / (1 + choice % 3);
    const int ySrc = (pixels.Height() - srcHeight) / (1 + choice % 2);
    const int destWidth = 1 + choice % 40;
    const int destHeight = 1 + choice / 8 % 30;
    QImage given(40, 30, QImage::Format_RGB32);
    given.fill(0xFF204060u);
    QImage vouched = given;
    CDC givenDC(&given);
    CDC vouchedDC(&vouched);
    const int rows = givenDC.StretchDIBits(-2, 3, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, pixels,
                                           SRCCOPY);
    const int vouchedRows =
        vouchedDC.StretchDIBits(-2, 3, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight,
                                dib + pixels.Layout().bitsOffset, reinterpret_cast<const BITMAPINFO*>(dib),
                                DIB_RGB_COLORS, SRCCOPY);
    if (rows != srcHeight || vouchedRows != rows || given != vouched)
        std::abort();
}

std::vector<std::uint8_t> Seed(std::uint8_t first, std::uint8_t second, const std::string& file)
{
    std::vector<std::uint8_t> seed{first, second};
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
}

// A 64 x 32 strip of 8-bit or 4-bit runs: two rows of each colour.
std::string RunLengthFile(bool fourBits)
{
    ByteWriter dib;
    ByteWriter runs;
    for (int row = 0; row < 32; ++row) {
        const std::uint8_t index = static_cast<std::uint8_t>(row / 2 % 4);
        runs.u8(32).u8(fourBits ? static_cast<std::uint8_t>(index << 4 | 4) : index);
        runs.u8(0).u8(row % 5 == 0 ? 3 : 0);  // now and then indices one by one
        if (row % 5 == 0)
            runs.u8(1).u8(2).u8(3).u8(0);
        runs.u8(0).u8(0);
    }
    runs.u8(0).u8(2).u8(4).u8(1).u8(0).u8(1);  // a jump, then the end
    dib.u32(40).i32(64).i32(32).u16(1).u16(fourBits ? 4 : 8).u32(fourBits ? 2 : 1);
    dib.u32(static_cast<std::uint32_t>(runs.bytes().size())).i32(0).i32(0).u32(5).u32(0);
    dib.u32(0xFFFFFF).u32(0xFF0000).u32(0x00FF00).u32(0x0000FF).u32(0);
    dib.bytes().insert(dib.bytes().end(), runs.bytes().begin(), runs.bytes().end());
    return bmptest::BmpFile(dib.bytes(), 40 + 20);
}

// A 33 x 32 strip of 16 bits with 5-6-5 masks.
std::string MaskedFile()
{
    ByteWriter dib;
    dib.u32(40).i32(33).i32(-32).u16(1).u16(16).u32(3).u32(0).i32(0).i32(0).u32(0).u32(0);
    dib.u32(0xF800).u32(0x07E0).u32(0x001F);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 33; ++x)
            dib.u16(static_cast<std::uint16_t>(x * 1987 + y * 31));
        dib.u16(0);
    }
    return bmptest::BmpFile(dib.bytes(), 40 + 12);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Drawing a highlighted image asks the application for its colours.
    static int argc = 1;
    static char name[] = "fuzz_bmpstrip";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("kiv-fuzz-" + std::to_string(::getpid()) + "-strip.bmp")).string();
    if (size < 2)
        return 0;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
    if (BYTE* dib = LoadBmpFile(path.c_str())) {
        DrawBothWays(dib, data[1]);
        const HGLOBAL block = GlobalHandle(dib);
        GlobalUnlock(block);
        GlobalFree(block);
    }
    CMapIconMark mark(CLatLong(35, 139), path.c_str(), data[0] % 9);
    mark.SetDirection(data[1] * 360.0 / 256);
    mark.SetHighlighted(data[0] >> 7);
    QImage canvas(64, 64, QImage::Format_RGB32);
    canvas.fill(0xFF808080u);
    CDC dc(&canvas);
    mark.DrawAt(&dc, CPoint(32, 32));
    return 0;
}

#ifndef KIV_LIBFUZZER
int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    std::uint8_t choice = 0;
    for (const bmptest::DibForm& form : bmptest::EveryForm()) {
        choice = static_cast<std::uint8_t>(choice + 37);
        seeds.push_back(Seed(static_cast<std::uint8_t>(2 + choice % 3), choice, bmptest::StripFile(form)));
    }
    seeds.push_back(Seed(2, 64, RunLengthFile(false)));
    seeds.push_back(Seed(0x81, 200, RunLengthFile(true)));
    seeds.push_back(Seed(1, 99, MaskedFile()));
    return RunFuzzDriver(argc, argv, seeds, 2604u);
}
#endif
