#include "dibfile.h"

#include "platform/files/nativepath.h"
#include "platform/files/wholefile.h"
#include "platform/win/globalmemory.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr size_t kFileHeaderSize = 14;
// Compressions a bitmap may name; the size of any other is unknown.
constexpr DWORD kRgb = 0;
constexpr DWORD kRle8 = 1;
constexpr DWORD kRle4 = 2;
constexpr DWORD kBitFields = 3;
// No picture of this system comes near it; a larger size field is damage.
constexpr size_t kLargestFile = size_t{1} << 30;

DWORD Little(const BYTE* at, int count)
{
    DWORD value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

const BYTE* Bytes(const void* dib) { return static_cast<const BYTE*>(dib); }

WORD BitCount(const void* dib)
{
    return static_cast<WORD>(Little(Bytes(dib) + (DibHeaderSize(dib) == kCoreHeaderSize ? 10 : 14), 2));
}

// Whether the colour table and rows of the packed bitmap lie inside its
// size bytes (its header, at least 12 or 16 bytes, already does).
bool FitsInside(const BYTE* dib, size_t size)
{
    const DWORD headerSize = DibHeaderSize(dib);
    const bool core = headerSize == kCoreHeaderSize;
    const WORD bits = BitCount(dib);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    const long long width = core ? Little(dib + 4, 2) : static_cast<std::int32_t>(Little(dib + 4, 4));
    long long height = core ? Little(dib + 6, 2) : static_cast<std::int32_t>(Little(dib + 8, 4));
    if (height < 0)
        height = -height;
    if (width <= 0 || height == 0)
        return false;
    const DWORD compression = core || headerSize < 20 ? 0 : Little(dib + 16, 4);
    const size_t table = headerSize + size_t{DibPaletteSize(dib)};
    if (table > size)
        return false;
    const unsigned long long rows = (static_cast<unsigned long long>(width) * bits + 31) / 32 * 4 *
                                    static_cast<unsigned long long>(height);
    unsigned long long image = 0;
    switch (compression) {
    case kRgb: image = rows; break;
    case kRle8:
    case kRle4:
        if (bits == (compression == kRle8 ? 8 : 4) && headerSize >= 24)
            image = Little(dib + 20, 4);
        break;
    case kBitFields:
        if (bits == 16 || bits == 32)
            image = rows + (headerSize == 40 ? 12 : 0);  // the three colour masks
        break;
    default: break;
    }
    return image > 0 && image <= size - table;
}

} // namespace

DWORD DibHeaderSize(const void* dib) { return Little(Bytes(dib), 4); }

WORD DibWidth(const void* dib) { return static_cast<WORD>(Little(Bytes(dib) + 4, 2)); }

WORD DibHeight(const void* dib)
{
    return static_cast<WORD>(Little(Bytes(dib) + (DibHeaderSize(dib) == kCoreHeaderSize ? 6 : 8), 2));
}

WORD DibNumColors(const void* dib)
{
    if (DibHeaderSize(dib) != kCoreHeaderSize && DibHeaderSize(dib) >= 36) {
        const DWORD used = Little(Bytes(dib) + 32, 4);
        if (used != 0)
            return static_cast<WORD>(used);
    }
    switch (BitCount(dib)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

WORD DibPaletteSize(const void* dib)
{
    return static_cast<WORD>(DibNumColors(dib) * (DibHeaderSize(dib) == kCoreHeaderSize ? 3 : 4));
}

const BYTE* DibColorTable(const void* dib) { return Bytes(dib) + DibHeaderSize(dib); }

const BYTE* DibBits(const void* dib) { return DibColorTable(dib) + DibPaletteSize(dib); }

BYTE* LoadBmpFile(const CString& fileName)
{
    std::string file;
    if (platform::files::ReadWholeFile(platform::files::NativePath(fileName.GetString()), file, kLargestFile) != 0 ||
        file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M')
        return nullptr;
    const auto* bytes = reinterpret_cast<const BYTE*>(file.data());
    const size_t sizeField = Little(bytes + 2, 4);
    if (sizeField > file.size() || sizeField < kFileHeaderSize + 4)
        return nullptr;
    const size_t dataSize = sizeField - kFileHeaderSize;
    const BYTE* data = bytes + kFileHeaderSize;
    const DWORD headerSize = Little(data, 4);
    if ((headerSize != kCoreHeaderSize && headerSize < 16) || headerSize > dataSize || !FitsInside(data, dataSize))
        return nullptr;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dataSize);
    if (!block)
        return nullptr;
    auto* dib = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(dib, data, dataSize);
    return dib;
}
