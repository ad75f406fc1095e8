#include "pngfile.h"

#include "pngdeflate.h"

#include "app/overlays/dibfile.h"
#include "platform/files/atomicfile.h"

#include <zlib.h>

#include <cstring>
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
    // The bitmap's rows run bottom-up, padded to 4 bytes; trying the row
    // filters gains nothing on indexes.
    const auto stride = static_cast<std::ptrdiff_t>((width + 3) & ~3);
    const std::vector<BYTE> packed =
        PackPngRows(DibBits(dib) + stride * (height - 1), -stride, static_cast<size_t>(width), static_cast<size_t>(height));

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

    // Whole or not at all, and only where no pipe or device stands.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    return platform::files::WriteFileAtomically(nativePath, bytes) == 0 ? TRUE : FALSE;
}
