#pragma once
// Building the library's 24-bit DIBs: header, then bottom-up rows of blue,
// green, red padded to 4 bytes. Internal to the photo library.

#include "photolibrary.h"

namespace platform::photo {

// Bytes a padded row of that many pixels takes.
inline std::size_t DibRowBytes(std::uint32_t width) { return (std::size_t{width} * 3 + 3) & ~std::size_t{3}; }

// A zero-filled DIB of that size with its header written; false when the
// size is beyond the library's cap or the memory cannot be had.
bool AllocateDib(PhotoDib& dib, std::uint32_t width, std::uint32_t height);

// Row y from the top of the DIB, for writing pixels.
std::uint8_t* DibRow(PhotoDib& dib, std::uint32_t height, std::uint32_t y);

} // namespace platform::photo
