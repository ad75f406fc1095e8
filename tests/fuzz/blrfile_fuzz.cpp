// Fuzz target for block image files: the three tile decoders, the header
// and index reader, the page image record of the book archive, and drawing
// a sheet. Any input must end in a result or the framework's exceptions,
// never in an access outside a buffer (run it under the sanitizers).
//
// Without libFuzzer (KIV_LIBFUZZER) the program drives itself
// (support/fuzzdriver.h) from valid sheets of each method.

#include "foundation/blrdecode.h"
#include "foundation/blrfile.h"
#include "foundation/kivfrontmatter.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "support/blrexercise.h"
#include "support/fuzzdriver.h"
#include "support/kivfiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A valid sheet of each method, for mutations to start from and for
// archive records to point at.
Bytes SeedSheet(std::uint32_t method)
{
    BlrSheet sheet;
    sheet.columns = 3;
    sheet.rows = 2;
    sheet.method = method;
    sheet.paperWidth = 2400;
    sheet.paperHeight = 800;
    for (std::uint8_t tile = 0; tile < 6; ++tile) {
        Bytes pixels(32);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(tile * 16 + i % 5);
        sheet.tiles.push_back(StoredTile(method, pixels));
    }
    return BlrFileBytes(sheet);
}

std::string ScratchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / ("kiv-fuzz-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Decoders(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kCapacity = 64 * 64;
    const auto output = std::make_unique<BYTE[]>(kCapacity);
    for (DWORD method : {2u, 3u, 4u})
        DecodeTile(method, data, size, output.get(), kCapacity);
}

void HeaderFromMemory(const std::uint8_t* data, std::size_t size)
{
    Bytes copy(data, data + size);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CBlrFile sheet;
    try {
        sheet.ReadHeader(file);
    } catch (const CFileException&) {
    }
}

// The bytes as a page image record; a record that loads is drawn over a
// valid sheet, whose length its header must fit.
void ArchiveRecord(const std::uint8_t* data, std::size_t size, std::uint32_t variant)
{
    static const std::string seed = [] {
        const std::string path = ScratchPath("seed.blr");
        const Bytes bytes = SeedSheet(3);
        WriteFile(path, bytes.data(), bytes.size());
        return path;
    }();
    Bytes copy(data, data + size);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CBlrFile sheet;
    try {
        CArchive ar(&file, CArchive::load);
        sheet.Serialize(ar);
    } catch (const CArchiveException&) {
        return;
    }
    sheet.m_strPath = seed.c_str();
    sheet.m_nWidth = static_cast<LONG>(variant % 64);
    sheet.m_nHeight = static_cast<LONG>(variant / 64 % 32);
    QImage image(48, 24, QImage::Format_RGB32);
    CDC dc(&image);
    try {
        sheet.DrawBlock(&dc, nullptr, nullptr, nullptr);
    } catch (const CFileException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = ScratchPath("input.blr");
    const std::uint32_t variant = size >= 4 ? LittleEndian32(data + size - 4) : 0;
    Decoders(data, size);
    HeaderFromMemory(data, size);
    WriteFile(path, data, size);
    ExerciseBlockImageFile(path, variant);
    ArchiveRecord(data, size, variant);
    return 0;
}

#ifndef KIV_LIBFUZZER
int main(int argc, char** argv)
{
    return RunFuzzDriver(argc, argv, {SeedSheet(2), SeedSheet(3), SeedSheet(4)}, 1102u);
}
#endif
