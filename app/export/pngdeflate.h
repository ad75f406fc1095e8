#pragma once
// The image data of an indexed PNG packed as a zlib stream (RFC 1950 and
// 1951). A map piece is mostly flat colour: nearly every byte repeats the
// one before it or the one above it. Only those two distances are searched,
// a few word compares a byte where a general packer walks hash chains, and
// each block gets Huffman codes made for its own symbols, so that a piece
// of fine detail stays small too. Any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

// Packs the rows of width bytes, the top one at top and each next one stride
// bytes on (negative for a bottom-up bitmap), each behind filter byte 0
// (none). Rows longer than the deflate window are searched for runs only.
std::vector<std::uint8_t> PackPngRows(const std::uint8_t* top, std::ptrdiff_t stride, size_t width, size_t height);
