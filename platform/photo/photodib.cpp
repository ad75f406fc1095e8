/*
 * Lays out 24-bit DIBs in one byte buffer, the 40-byte header first and the padded rows after it.
 * AllocateDib writes the width that DibRow reads back to find a row, so the header must be in
 * place before rows are asked for.
 */
#include "photodib.h"

#include <cstring>
#include <new>

namespace platform::photo {

namespace {

void PutLittle(std::uint8_t* at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

std::size_t DibByteCount(std::uint32_t width, std::uint32_t height)
{
    // Multiplied in 64 bits, as the product of two 32-bit sizes could wrap and pass the cap.
    if (std::uint64_t{width} * height > kMaxPicturePixels)
        return 0;
    // For 5 x 2 pixels, 15 bytes pad to 16 a row, and 32 + 40 gives 72.
    return DibRowBytes(width) * height + 40;
}

bool AllocateDib(PhotoDib& dib, std::uint32_t width, std::uint32_t height)
{
    const std::size_t bytes = DibByteCount(width, height);
    if (bytes == 0)
        return false;
    try {
        dib.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // BITMAPINFOHEADER: size, width, height, one plane, 24 bits, the rest 0.
    PutLittle(&dib[0], 40, 4);
    PutLittle(&dib[4], width, 4);
    PutLittle(&dib[8], height, 4);
    PutLittle(&dib[12], 1, 2);
    PutLittle(&dib[14], 24, 2);
    return true;
}

std::uint8_t* DibRow(PhotoDib& dib, std::uint32_t height, std::uint32_t y)
{
    const std::uint32_t width = dib[4] | dib[5] << 8 | dib[6] << 16 | std::uint32_t{dib[7]} << 24;
    // Row 0 is stored last: with height 3 it lies two rows behind the header.
    return dib.data() + 40 + DibRowBytes(width) * (height - 1 - y);
}

} // namespace platform::photo
