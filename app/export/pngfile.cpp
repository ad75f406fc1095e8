#include "pngfile.h"

#include "app/overlays/dibfile.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

constexpr int kColours = 256;

void AppendUint32(std::vector<BYTE>& out, uLong value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<BYTE>(value >> shift));
}

// A chunk: its length, type, data and the CRC of type and data.
void AppendChunk(std::vector<BYTE>& out, std::string_view type, const BYTE* data, size_t size)
{
    AppendUint32(out, static_cast<uLong>(size));
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + size);
    AppendUint32(out, crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start)));
}

// The rows top-down, each behind filter byte 0 (none), packed by zlib. A
// map of few flat colours is mostly runs: run-length matching at the
// fastest level packs it almost as well as a full search, in a fraction of
// the time, and trying the row filters gains nothing on indexes.
bool Deflate(const BYTE* bits, int width, int height, std::vector<BYTE>& packed)
{
    const size_t stride = static_cast<size_t>((width + 3) & ~3);
    const size_t rowBytes = static_cast<size_t>(width) + 1;
    std::vector<BYTE> raw(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {  // the bitmap's rows run bottom-up
        BYTE* row = raw.data() + rowBytes * static_cast<size_t>(y);
        row[0] = 0;
        std::memcpy(row + 1, bits + static_cast<size_t>(height - 1 - y) * stride, static_cast<size_t>(width));
    }
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return false;
    packed.resize(deflateBound(&stream, static_cast<uLong>(raw.size())));
    stream.next_in = raw.data();
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

} // namespace

BOOL WriteDibAsPng(const void* dib, const std::string& nativePath)
{
    if (!dib || DibHeaderSize(dib) < 40)
        return FALSE;
    const auto* header = static_cast<const BYTE*>(dib);
    WORD bitCount = 0;
    std::memcpy(&bitCount, header + 14, sizeof bitCount);
    const int width = DibWidth(dib);
    const int height = DibHeight(dib);
    if (bitCount != 8 || width <= 0 || height <= 0)
        return FALSE;
    std::vector<BYTE> packed;
    if (!Deflate(DibBits(dib), width, height, packed))
        return FALSE;

    std::vector<BYTE> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(packed.size() + 1024);
    std::vector<BYTE> imageHeader;
    AppendUint32(imageHeader, static_cast<uLong>(width));
    AppendUint32(imageHeader, static_cast<uLong>(height));
    // 8 bits an index into the palette; deflate, no interlace.
    imageHeader.insert(imageHeader.end(), {8, 3, 0, 0, 0});
    AppendChunk(png, "IHDR", imageHeader.data(), imageHeader.size());
    // The whole table, so that every index has its colour; the bitmap's
    // quads are blue, green, red.
    const int colours = DibNumColors(dib);
    const BYTE* table = DibColorTable(dib);
    BYTE palette[kColours * 3] = {};
    for (int i = 0; i < colours && i < kColours; ++i) {
        palette[i * 3] = table[i * 4 + 2];
        palette[i * 3 + 1] = table[i * 4 + 1];
        palette[i * 3 + 2] = table[i * 4];
    }
    AppendChunk(png, "PLTE", palette, sizeof palette);
    AppendChunk(png, "IDAT", packed.data(), packed.size());
    AppendChunk(png, "IEND", nullptr, 0);

    // A temporary file of the export's own: one that fails is removed.
    std::FILE* file = std::fopen(nativePath.c_str(), "wb");
    if (!file)
        return FALSE;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (std::fclose(file) == 0 && written)
        return TRUE;
    std::error_code error;
    std::filesystem::remove(nativePath, error);
    return FALSE;
}
