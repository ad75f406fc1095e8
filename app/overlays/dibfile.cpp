/*
 * Reads the parts of a packed DIB by byte offset and loads a BMP file into such a block. The
 * header size decides where the other fields lie; masks, colour table and rows follow it in that
 * order, so each locating function builds on the one before. The accessors take no length and
 * check none: the caller must pass a complete header.
 */
#include "dibfile.h"

#include "platform/files/nativepath.h"
#include "platform/files/wholefile.h"
#include "platform/gdi/packeddib.h"
#include "platform/win/globalmemory.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr size_t kFileHeaderSize = 14;
// No picture of this system comes near it; a larger size field is damage.
constexpr size_t kLargestFile = size_t{1} << 30;

// Lowest byte first, read singly so that the address needs no alignment: 36 04 (hex) gives 0x0436,
// 1078.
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

// The colour masks that follow a 40-byte header (up to 52 bytes) with bit
// fields come before the colour table.
size_t MaskBytes(const void* dib)
{
    const DWORD headerSize = DibHeaderSize(dib);
    const WORD bits = BitCount(dib);
    // Three masks of four bytes. Headers of 52 bytes or more hold the masks themselves, so nothing
    // is added for them.
    return headerSize >= 40 && headerSize < 52 && Little(Bytes(dib) + 16, 4) == BI_BITFIELDS &&
                   (bits == 16 || bits == 32)
               ? 12
               : 0;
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
    // The colour count occupies bytes 32 to 35, so a shorter header has none to read. Zero means
    // the full table for the bit depth.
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

const BYTE* DibColorTable(const void* dib) { return Bytes(dib) + DibHeaderSize(dib) + MaskBytes(dib); }

// With a 40-byte header, 8 bits and a full table, the rows start at 40 + 1024 = 1064.
const BYTE* DibBits(const void* dib) { return DibColorTable(dib) + DibPaletteSize(dib); }

BYTE* LoadBmpFile(const CString& fileName)
{
    std::string file;
    if (platform::files::ReadWholeFile(platform::files::NativePath(fileName.GetString()), file, kLargestFile) != 0 ||
        file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M')
        return nullptr;
    const auto* bytes = reinterpret_cast<const BYTE*>(file.data());
    const size_t sizeField = Little(bytes + 2, 4);
    // The size field may be smaller than the file, and bytes beyond it are ignored. 18 bytes are
    // the least that hold the file header and the DIB's own size field.
    if (sizeField > file.size() || sizeField < kFileHeaderSize + 4)
        return nullptr;
    // The rows are taken from where the file header puts them; the bitmap
    // is drawn whole, so what cannot be drawn is refused here.
    const QByteArray packed = platform::gdi::PackedDibOfBmpFile(bytes, sizeField);
    const std::optional<platform::gdi::DibLayout> layout =
        platform::gdi::ReadPackedDibLayout(packed.constData(), static_cast<size_t>(packed.size()));
    if (!layout || layout->Pixels() > platform::gdi::kMaxDibPixels)
        return nullptr;
    const auto dataSize = static_cast<size_t>(packed.size());
    const BYTE* data = reinterpret_cast<const BYTE*>(packed.constData());
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dataSize);
    if (!block)
        return nullptr;
    auto* dib = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(dib, data, dataSize);
    // The block is returned still locked and belongs to the caller, who gets its handle back from
    // the pointer with GlobalHandle to unlock and free it.
    return dib;
}
