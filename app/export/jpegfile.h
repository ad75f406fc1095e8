#pragma once
// The program's JPEG loader, for the JPEG files that the photo library
// cannot open (no EXIF data) and for the geographic dictionary's pictures:
// a whole file decoded into rows of red, green, blue, and the row
// functions that turn them into the rows of a 24-bit DIB (bottom-up, blue
// first, padded to 4 bytes). Failures are told in message boxes.
// User-interface thread only.

#include "platform/core/wintypes.h"

#include <memory>

// The decoded picture of width x height x 3 bytes, rows from the top, each
// pixel red, green, blue; the caller deletes it with delete[]. NULL on any
// failure, with width and height 0; *pStatus (when given) then says why:
// 1002 memory, 1003 a picture of neither one nor three components (CMYK),
// 1 a file that could not be opened or decoded, which the loader has told
// the user of already.
BYTE* JpegFile(const char* lpszPath, int& width, int& height, int* pStatus = nullptr);
// 1 with the picture's size from the file's header, else 0.
int GetJpegImageSize(const char* lpszPath, int& width, int& height);

// Copies width pixels of three bytes into row nRow of the picture.
void CopyRgbRow(const BYTE* row, int width, BYTE* picture, int nRow);
// Writes each grey byte three times into row nRow of the picture.
void GreyToRgbRow(const BYTE* row, int width, BYTE* picture, int nRow);
// Swaps the first and third byte of every pixel; 0 for a null picture.
int SwapRedBlue(BYTE* picture, int width, int height);
// A new block of rowLength x height bytes, each row's 3 x width bytes at
// the start of its padded row; NULL for a null picture.
BYTE* MakeDibRows(const BYTE* picture, int width, int height, int& rowLength);
// Turns the rows upside down; 0 for null bits.
int FlipRows(BYTE* bits, int rowLength, int height);

// A JPEG file as the bits of a 24-bit DIB, the way every picture owner
// decodes one for display: rows bottom-up, blue first, padded.
struct JpegDibBits {
    std::unique_ptr<BYTE[]> bits;
    int width = 0;
    int height = 0;
    int rowLength = 0;
    int status = 0;  // as JpegFile's, when there are no bits
};
JpegDibBits DecodeJpegPicture(const char* lpszPath);
