/*
 * Prepares memory contexts for off-screen drawing and turns their bitmaps into packed DIBs. Create
 * and CreateDIB select a new bitmap through SelectNew, which notes the replaced one under the
 * context's handle. BitmapToDib reads the pixels and, by way of SelectReplacedBack, uses up that
 * note.
 */
#include "memorybitmap.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dibits.h"
#include "platform/gdi/palette.h"

#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);

// Writes the low byte first whatever the machine's byte order, and needs no alignment: the file
// header's fields at offsets 2 and 10 are not on 4-byte boundaries.
void PutLittle(BYTE* at, DWORD value, int count)
{
    for (int i = 0; i < count; ++i)
        at[i] = static_cast<BYTE>(value >> (8 * i));
}

// Four bytes a colour: 2, 16 or 256 entries.
int ColorTableBytes(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
    }
}

} // namespace

CBitmap* CMemoryBitmap::SelectNew(CDC* pMemDC, CBitmap* pBitmap)
{
    // Selecting again into the same context before the put-back overwrites the note, and the first
    // replaced bitmap is then forgotten.
    m_replacedBitmaps[pMemDC->GetSafeHdc()] = pMemDC->SelectObject(pBitmap);
    return pBitmap;
}

void CMemoryBitmap::SelectReplacedBack(CDC* pDC)
{
    const auto found = m_replacedBitmaps.find(pDC->GetSafeHdc());
    if (found == m_replacedBitmaps.end())
        return;
    if (found->second)
        pDC->SelectObject(found->second);
    // Erased even when no bitmap was noted, so a second call for this context does nothing.
    m_replacedBitmaps.erase(found);
}

CBitmap* CMemoryBitmap::Create(CDC* pRefDC, CDC* pMemDC, const CRect& rect)
{
    if (!pRefDC || !pMemDC || !pMemDC->CreateCompatibleDC(pRefDC))
        return nullptr;
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateCompatibleBitmap(pRefDC, rect.Width(), rect.Height()))
        return nullptr;
    // From here the caller must delete the bitmap; on the failures above, unique_ptr does.
    return SelectNew(pMemDC, bitmap.release());
}

CBitmap* CMemoryBitmap::CreateDIB(CDC* pRefDC, CDC* pMemDC, const CRect& rect, CPalette* pPalette)
{
    if (!pMemDC || !pPalette || !pPalette->IsCreated() || !pMemDC->CreateCompatibleDC(pRefDC))
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = kInfoHeaderSize;
    info.bmiHeader.biWidth = rect.Width();
    info.bmiHeader.biHeight = rect.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biCompression = BI_RGB;
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateDIBSection(pRefDC, &info, DIB_RGB_COLORS))
        return nullptr;
    // Selected before the colours are set, because SetDIBColorTable works on the section currently
    // selected in the context.
    SelectNew(pMemDC, bitmap.get());
    // Zeroed, so a palette with fewer than 256 entries leaves the rest of the table black.
    PALETTEENTRY entries[256]{};
    pPalette->GetPaletteEntries(0, 256, entries);
    RGBQUAD colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    SetDIBColorTable(pMemDC, 0, 256, colors);
    return bitmap.release();
}

HGLOBAL CMemoryBitmap::BitmapToDib(CDC* pDC, CBitmap* pBitmap, const CRect& rect, CPalette* pPalette, int,
                                   BOOL bFileHeader)
{
    if (!pDC)
        return 0;
    BITMAP described{};
    if (!pBitmap || !pBitmap->GetBitmap(&described)) {
        SelectReplacedBack(pDC);
        return 0;
    }
    int bitsPerPixel = described.bmPlanes * described.bmBitsPixel;
    if (bitsPerPixel == 16 || bitsPerPixel == 32)
        bitsPerPixel = 24;
    m_nColorTableSize = ColorTableBytes(bitsPerPixel);

    CPalette* oldPalette = pPalette ? pDC->SelectPalette(pPalette, FALSE) : nullptr;
    if (pPalette)
        pDC->RealizePalette();
    // Exits from here on go through finish, which restores the palette and then the replaced
    // bitmap, on success and failure alike.
    auto finish = [&](HGLOBAL result) {
        if (pPalette)
            pDC->SelectPalette(oldPalette, FALSE);
        SelectReplacedBack(pDC);
        return result;
    };

    BITMAPINFO info{};
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = kInfoHeaderSize;
    header.biWidth = rect.Width();
    header.biHeight = rect.Height();
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    // Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, 16 bytes.
    const size_t rowBytes = (size_t{static_cast<DWORD>(header.biWidth)} * bitsPerPixel + 31) / 32 * 4;
    // With no buffer for the bits this call only fills in the header, including biSizeImage; if
    // that stays 0, the size is computed from the rows.
    GetDIBits(pDC, pBitmap, 0, static_cast<UINT>(header.biHeight), nullptr, &info, DIB_RGB_COLORS);
    if (header.biSizeImage == 0) {
        header.biSizeImage = static_cast<DWORD>(rowBytes * static_cast<size_t>(header.biHeight));
        header.biCompression = BI_RGB;
    }
    const size_t fileHeader = bFileHeader ? kFileHeaderSize : 0;
    const size_t bitsOffset = kInfoHeaderSize + static_cast<size_t>(m_nColorTableSize);
    const size_t total = fileHeader + bitsOffset + header.biSizeImage;
    // Refuses an empty or inverted rectangle before allocating; the total must also fit the file
    // header's 4-byte size field.
    if (header.biWidth <= 0 || header.biHeight <= 0 || total > std::numeric_limits<DWORD>::max())
        return finish(0);
    // GHND zeroes the block, which leaves the file header's bytes 6 to 9, not written below, at 0.
    const HGLOBAL block = GlobalAlloc(GHND, total);
    if (!block)
        return finish(0);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    BYTE* dib = bytes + fileHeader;
    // Anything but the full number of rows counts as failure, and the block is freed here since
    // the caller gets no handle.
    if (GetDIBits(pDC, pBitmap, 0, static_cast<UINT>(header.biHeight), dib + bitsOffset, &info, DIB_RGB_COLORS) !=
        header.biHeight) {
        GlobalUnlock(block);
        GlobalFree(block);
        return finish(0);
    }
    std::memcpy(dib, &header, kInfoHeaderSize);
    std::memcpy(dib + kInfoHeaderSize, info.bmiColors, static_cast<size_t>(m_nColorTableSize));
    if (bFileHeader) {
        bytes[0] = 'B';
        bytes[1] = 'M';
        PutLittle(bytes + 2, static_cast<DWORD>(total), 4);
        // Where the pixels start, counted from the start of the file: 14 + 40 + 1024 = 1078 for an
        // 8-bit bitmap, 54 for a 24-bit one.
        PutLittle(bytes + 10, static_cast<DWORD>(kFileHeaderSize + bitsOffset), 4);
    }
    GlobalUnlock(block);
    return finish(block);
}
