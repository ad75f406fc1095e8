#include "blrfile.h"

#include "blrdecode.h"
#include "blrlayout.h"
#include "blrtilecache.h"
#include "blrtilereader.h"
#include "kivfrontmatter.h"

#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/core/rect.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/rgn.h"
#include "platform/text/cp932.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CBlrFile, CKivFile, 1)

namespace {

// The most output any method makes of one byte of input (deflate's limit;
// methods 2 and 3 make at most 124 and 17): no tile can hold more pixels than
// this many times the bytes its file has for tile data.
constexpr ULONGLONG kLargestExpansion = 1032;
// Tiles are cut so that a view reads only what it shows; a side longer than
// this cannot be right.
constexpr DWORD kLongestTileSide = 8192;

DWORD Field(const BYTE* header, size_t fileOffset)
{
    return LittleEndian32(header + (fileOffset - CKivFrontMatter::kHeaderOffset));
}

// The pixels of the sheet's side whose paper size the info block holds at
// the offset; -1 when it does not fit.
LONGLONG SidePixels(const BYTE* info, size_t fileOffset, DWORD pixelsPerMetre)
{
    return CBlrLayout::SheetPixels(LittleEndian32(info + (fileOffset - CKivFrontMatter::kInfoOffset)), pixelsPerMetre);
}

using platform::text::Cp932Literal;

const char* IndexPastTheEndText()
{
    return Cp932Literal("ファイルが途中で切れています: タイルの索引がファイルの終わりを越えています").c_str();
}

// What keeps a header from describing a sheet in a file of the given
// length, checked before anything is allocated from it (CP932); null when
// nothing does. Tile rows are stored without padding, which only an 8-bit
// bitmap whose width is a multiple of 4 has.
const char* HeaderProblem(const BYTE* header, ULONGLONG fileLength)
{
    const DWORD tileWidth = Field(header, CBlrLayout::kTileWidthOffset);
    const DWORD tileHeight = Field(header, CBlrLayout::kTileHeightOffset);
    const ULONGLONG tiles =
        ULONGLONG{Field(header, CBlrLayout::kColumnsOffset)} * Field(header, CBlrLayout::kRowsOffset);
    if (tileWidth == 0 || tileHeight == 0 || tileWidth % 4 != 0 || tileWidth > kLongestTileSide ||
        tileHeight > kLongestTileSide)
        return Cp932Literal("ヘッダが正しくありません: タイルの大きさがありえない値です").c_str();
    if (fileLength < CKivFrontMatter::kSize)
        return CKivFrontMatter::TooShortText();
    if (tiles > (fileLength - CKivFrontMatter::kSize) / CBlrLayout::kIndexEntrySize)
        return IndexPastTheEndText();
    const ULONGLONG dataBytes = fileLength - CKivFrontMatter::kSize - tiles * CBlrLayout::kIndexEntrySize;
    if (ULONGLONG{tileWidth} * tileHeight > kLargestExpansion * dataBytes)
        return Cp932Literal("ファイルが途中で切れています: タイルの大きさに対してデータが足りません").c_str();
    return nullptr;
}

// A sheet whose header cannot be right is refused with the reason.
void CheckHeader(const BYTE* header, ULONGLONG fileLength, const CString& path)
{
    if (const char* problem = HeaderProblem(header, fileLength))
        throw CFileException(CFileException::generic, -1, path, problem);
}

std::unique_ptr<CBlrFile::IndexEntry[]> ParseIndex(const BYTE* bytes, size_t count)
{
    auto index = std::make_unique<CBlrFile::IndexEntry[]>(count);
    for (size_t i = 0; i < count; ++i) {
        const BYTE* const entry = bytes + i * CBlrLayout::kIndexEntrySize;
        index[i] = {LittleEndian32(entry), LittleEndian32(entry + 4)};
    }
    return index;
}

LONGLONG CeilDiv(LONGLONG value, LONGLONG divisor) { return (value + divisor - 1) / divisor; }

// The tile's pixels in the colours (0x00RRGGBB), rows turned to run from
// the top, as a bitmap a memory context can draw from.
std::shared_ptr<CBitmap> ExpandTile(CDC* pDC, const BYTE* pixels, int width, int height,
                                    const CBlrTileCache::Colours& colours)
{
    auto picture = std::make_shared<CBitmap>();
    if (!picture->CreateCompatibleBitmap(pDC, width, height))
        throw CResourceException();
    QImage& image = *picture->GetImage();
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const BYTE* in = pixels + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
            out[x] = 0xFF000000u | colours[in[x]];
    }
    return picture;
}

// Gives the device context its stretch mode back however drawing ends.
class CStretchModeScope {
public:
    CStretchModeScope(CDC* pDC, int mode) : m_pDC(pDC), m_nOldMode(pDC->SetStretchBltMode(mode)) {}
    ~CStretchModeScope() { m_pDC->SetStretchBltMode(m_nOldMode); }
    CStretchModeScope(const CStretchModeScope&) = delete;
    CStretchModeScope& operator=(const CStretchModeScope&) = delete;

private:
    CDC* m_pDC;
    int m_nOldMode;
};

} // namespace

CBlrFile::CBlrFile() = default;

CBlrFile::CBlrFile(LPCTSTR path)
{
    Open(path);
}

CBlrFile::~CBlrFile() = default;

DWORD CBlrFile::GetTileWidth() const { return Field(m_header, CBlrLayout::kTileWidthOffset); }
DWORD CBlrFile::GetTileHeight() const { return Field(m_header, CBlrLayout::kTileHeightOffset); }
DWORD CBlrFile::GetColumns() const { return Field(m_header, CBlrLayout::kColumnsOffset); }
DWORD CBlrFile::GetRows() const { return Field(m_header, CBlrLayout::kRowsOffset); }
DWORD CBlrFile::GetMethod() const { return Field(m_header, CBlrLayout::kMethodOffset); }
DWORD CBlrFile::GetPixelsPerMetre() const { return Field(m_header, CBlrLayout::kPixelsPerMetreOffset); }

DWORD CBlrFile::GetInfoField(size_t fileOffset) const
{
    return LittleEndian32(m_info + (fileOffset - CKivFrontMatter::kInfoOffset));
}

BOOL CBlrFile::Open(LPCTSTR path)
{
    CFile file(path, CFile::modeRead | CFile::shareDenyNone);
    ReadHeader(file);
    file.Close();
    // ReadHeader made sure that both fit.
    m_nWidth = static_cast<LONG>(SidePixels(m_info, CBlrLayout::kPaperWidthOffset, GetPixelsPerMetre()));
    m_nHeight = static_cast<LONG>(SidePixels(m_info, CBlrLayout::kPaperHeightOffset, GetPixelsPerMetre()));
    m_strPath = path;
    return TRUE;
}

void CBlrFile::ReadHeader(CFile& file)
{
    CKivFrontMatter front;
    front.Read(file, "KIVB");
    const ULONGLONG fileLength = file.GetLength();
    const DWORD pixelsPerMetre = Field(front.header, CBlrLayout::kPixelsPerMetreOffset);
    CheckHeader(front.header, fileLength, file.GetFilePath());
    if (SidePixels(front.info, CBlrLayout::kPaperWidthOffset, pixelsPerMetre) < 0 ||
        SidePixels(front.info, CBlrLayout::kPaperHeightOffset, pixelsPerMetre) < 0)
        throw CFileException(CFileException::generic, -1, file.GetFilePath(),
                             Cp932Literal("ヘッダが正しくありません: この解像度ではありえない用紙サイズです").c_str());
    const size_t count = static_cast<size_t>(ULONGLONG{Field(front.header, CBlrLayout::kColumnsOffset)} *
                                             Field(front.header, CBlrLayout::kRowsOffset));
    std::vector<BYTE> bytes(count * CBlrLayout::kIndexEntrySize);
    if (file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
        throw CFileException(CFileException::generic, -1, file.GetFilePath(), IndexPastTheEndText());
    m_pIndex = ParseIndex(bytes.data(), count);
    std::memcpy(m_magic, front.magic, sizeof m_magic);
    std::memcpy(m_header, front.header, sizeof m_header);
    std::memcpy(m_info, front.info, sizeof m_info);
}

CString CBlrFile::GetPath() const
{
    if (m_bUseAltPath && GetDriveKind() == 1)
        return m_strAltPath;
    return m_strPath;
}

void CBlrFile::GetBitmapInfo(BITMAPINFO& info, const PALETTEENTRY* entries) const
{
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = static_cast<LONG>(GetTileWidth());
    header.biHeight = static_cast<LONG>(GetTileHeight());
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biSizeImage = GetTileWidth() * GetTileHeight();
    header.biXPelsPerMeter = static_cast<LONG>(GetPixelsPerMetre());
    header.biYPelsPerMeter = static_cast<LONG>(GetPixelsPerMetre());
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    for (int i = 0; i < 256; ++i)
        info.bmiColors[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
}

int CBlrFile::DrawBlock(CDC* pDC, CPalette* pPalette, const RECT* pDest, const RECT* pSource)
{
    const CRect sheet(0, 0, m_nWidth, m_nHeight);
    const CRect dest = pDest ? CRect(*pDest) : sheet;
    const CRect source = pSource ? CRect(*pSource) : sheet;
    if (!pPalette)
        pPalette = m_pPalette.get();
    PALETTEENTRY entries[256] = {};
    if (pPalette)
        pPalette->GetPaletteEntries(0, 256, entries);
    BITMAPINFO info;
    GetBitmapInfo(info, entries);

    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    const CStretchModeScope stretchMode(pDC, COLORONCOLOR);

    const CString path = GetPath();
    CFile file(path, CFile::modeRead | CFile::shareDenyNone);
    // The header may come from a book archive written for another file.
    const ULONGLONG fileLength = file.GetLength();
    CheckHeader(m_header, fileLength, path);
    CBlrTileCache::Colours colours;
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = DWORD{entries[i].peRed} << 16 | DWORD{entries[i].peGreen} << 8 | entries[i].peBlue;
    const int colouring = m_bViaDibSection ? CBlrTileCache::Get().ColouringOf(colours) : 0;
    const LONGLONG tileWidth = GetTileWidth();
    const LONGLONG tileHeight = GetTileHeight();
    const size_t tileBytes = static_cast<size_t>(tileWidth * tileHeight);
    // Method 3 spends 9 bytes on 8 bytes it could not compress.
    CBlrTileReader reader(file, fileLength, 2 * tileBytes + 64);
    std::vector<BYTE> decoded(tileBytes);

    const LONGLONG destWidth = LONGLONG{dest.right} - dest.left;
    const LONGLONG destHeight = LONGLONG{dest.bottom} - dest.top;
    const LONGLONG sourceWidth = LONGLONG{source.right} - source.left;
    const LONGLONG sourceHeight = LONGLONG{source.bottom} - source.top;
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return drawn;
    const LONGLONG drawnWidth = CeilDiv(destWidth * tileWidth, sourceWidth);
    const LONGLONG drawnHeight = CeilDiv(destHeight * tileHeight, sourceHeight);
    // Tiles beyond the source rectangle have nothing to draw.
    const LONGLONG columns = std::min<LONGLONG>(GetColumns(), CeilDiv(sourceWidth, tileWidth));
    const LONGLONG rows = std::min<LONGLONG>(GetRows(), CeilDiv(sourceHeight, tileHeight));

    // A tile of the row to draw: where it goes, and the part of the sheet's
    // tile it shows (DIB rows count from the bottom, and the sheet's first
    // column is never drawn).
    struct Shown {
        CRect tile;
        int srcX;
        int srcY;
        int srcWidth;
        int srcHeight;
        IndexEntry entry;
    };
    // Which tiles show is known before any is drawn: tiles never overlap,
    // so drawing one takes nothing from another.
    std::vector<Shown> shown;
    std::vector<LONGLONG> rowStarts;  // where each row's tiles begin in shown
    for (LONGLONG r = 0; r < rows; ++r) {
        rowStarts.push_back(static_cast<LONGLONG>(shown.size()));
        for (LONGLONG q = 0; q < columns; ++q) {
            // Products stay below 2^64: q x tile width < source width.
            const LONG x0 = dest.left + static_cast<LONG>(static_cast<ULONGLONG>(destWidth) *
                                                          static_cast<ULONGLONG>(q * tileWidth) /
                                                          static_cast<ULONGLONG>(sourceWidth));
            const LONG y0 = dest.top + static_cast<LONG>(static_cast<ULONGLONG>(destHeight) *
                                                         static_cast<ULONGLONG>(r * tileHeight) /
                                                         static_cast<ULONGLONG>(sourceHeight));
            const LONG x1 = x0 + drawnWidth >= dest.right - 1 ? dest.right : static_cast<LONG>(x0 + drawnWidth);
            const LONG y1 = y0 + drawnHeight >= dest.bottom - 1 ? dest.bottom : static_cast<LONG>(y0 + drawnHeight);
            const CRect tile(x0, y0, x1, y1);
            if (!pDC->RectVisible(&tile))
                continue;
            const LONGLONG sx0 = q * tileWidth + source.left;
            const LONGLONG sy0 = r * tileHeight + source.top;
            const LONGLONG sx1 = std::min<LONGLONG>((q + 1) * tileWidth + source.left, source.right);
            const LONGLONG sy1 = std::min<LONGLONG>((r + 1) * tileHeight + source.top, source.bottom);
            const int srcX = q == 0 ? 1 : 0;
            const int srcWidth = static_cast<int>(sx1 - sx0) - srcX;
            if (srcWidth <= 0)
                continue;
            shown.push_back({tile, srcX, static_cast<int>(sy0 + tileHeight - sy1), srcWidth,
                             static_cast<int>(sy1 - sy0), m_pIndex[static_cast<size_t>(r * GetColumns() + q)]});
        }
    }
    rowStarts.push_back(static_cast<LONGLONG>(shown.size()));
    const auto entriesOf = [&](LONGLONG first, LONGLONG last) {
        std::vector<IndexEntry> entries;
        for (LONGLONG i = first; i < last; ++i)
            entries.push_back(shown[static_cast<size_t>(i)].entry);
        return entries;
    };
    // One read for every tile shown when they lie close together, else
    // one for each row's.
    const bool allAhead = reader.ReadAhead(entriesOf(0, rowStarts.back()));

    CBrush hatch;
    if (m_bHatch)
        hatch.CreateHatchBrush(HS_BDIAGONAL, m_crHatch);
    int result = drawn;
    for (size_t row = 0; row + 1 < rowStarts.size(); ++row) {
        if (!allAhead)
            reader.ReadAhead(entriesOf(rowStarts[row], rowStarts[row + 1]));
        for (LONGLONG i = rowStarts[row]; i < rowStarts[row + 1]; ++i) {
            const Shown& part = shown[static_cast<size_t>(i)];
            const CRect& tile = part.tile;
            const BYTE* const data = reader.Read(part.entry);
            // Decodes the data into the buffer; false when it does not give
            // every pixel of the tile (the data was overwritten or cut), so
            // that a damaged tile is never drawn as sea.
            const auto decode = [&](std::vector<BYTE>& pixels) {
                const std::optional<size_t> written =
                    DecodeTile(GetMethod(), data, part.entry.size, pixels.data(), tileBytes);
                return written == tileBytes;
            };
            const auto stretch = [&](const BYTE* pixels) {
                if (!pDC->StretchDIBits(tile.left, tile.top, tile.Width(), tile.Height(), part.srcX, part.srcY,
                                        part.srcWidth, part.srcHeight, pixels, &info, DIB_RGB_COLORS, SRCCOPY))
                    throw CResourceException();
            };
            if (!data) {
                result = tilesUnreadable;
                continue;
            }

            if (m_bViaDibSection) {
                // Drawn the first time straight from the pixels decoded,
                // which are kept; the second time the tile's picture is
                // made, and from then on only copied.
                const CBlrTileCache::Tile key{data, part.entry.size, GetMethod(), GetTileWidth(), GetTileHeight()};
                CBlrTileCache::Found found = CBlrTileCache::Get().Find(key, colouring);
                if (!found.picture && found.pixels) {
                    found.picture = ExpandTile(pDC, found.pixels->data(), static_cast<int>(tileWidth),
                                               static_cast<int>(tileHeight), colours);
                    CBlrTileCache::Get().AddPicture(key, colouring, found.picture);
                }
                if (found.picture) {
                    CBitmap* const oldBitmap = memDC.SelectObject(found.picture.get());
                    // Rows of the picture count from the top.
                    const int top = static_cast<int>(tileHeight) - part.srcY - part.srcHeight;
                    const BOOL copied = pDC->StretchBlt(tile.left, tile.top, tile.Width(), tile.Height(), &memDC,
                                                        part.srcX, top, part.srcWidth, part.srcHeight, SRCCOPY);
                    memDC.SelectObject(oldBitmap);
                    if (!copied)
                        throw CResourceException();
                } else {
                    auto pixels = std::make_shared<CBlrTileCache::Pixels>(tileBytes);
                    if (!decode(*pixels)) {
                        result = tilesUnreadable;
                        continue;
                    }
                    stretch(pixels->data());
                    CBlrTileCache::Get().AddPixels(key, std::move(pixels));
                }
            } else {
                if (!decode(decoded)) {
                    result = tilesUnreadable;
                    continue;
                }
                stretch(decoded.data());
            }

            if (m_bHatch) {
                // Only the lines are merged in: the map stays visible between
                // them. They begin at the sheet's corner, so that they move
                // with the map when the window scrolls its picture.
                const CPoint oldOrigin = pDC->SetBrushOrg(dest.left, dest.top);
                CBrush* const oldBrush = pDC->SelectObject(&hatch);
                CGdiObject* const oldPen = pDC->SelectStockObject(NULL_PEN);
                const int oldDrawMode = pDC->SetROP2(R2_MERGEPEN);
                const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
                pDC->Rectangle(&tile);
                pDC->SetBkMode(oldBkMode);
                pDC->SetROP2(oldDrawMode);
                pDC->SelectObject(oldPen);
                pDC->SelectObject(oldBrush);
                pDC->SetBrushOrg(oldOrigin.x, oldOrigin.y);
            }

            if (pDC->ExcludeClipRect(&tile) == NULLREGION)
                return result;
        }
    }
    return result;
}

void CBlrFile::Serialize(CArchive& ar)
{
    CKivFile::Serialize(ar);
    const size_t count = static_cast<size_t>(ULONGLONG{GetColumns()} * GetRows());
    if (ar.IsStoring()) {
        ar.Write(m_magic, sizeof m_magic);
        ar.Write(m_header, sizeof m_header);
        ar.Write(m_info, sizeof m_info);
        for (size_t i = 0; i < count; ++i)
            ar << m_pIndex[i].offset << m_pIndex[i].size;
        ar << static_cast<LONG>(m_bHatch) << m_crHatch;
        return;
    }

    const CString archiveName = ar.GetFile() ? ar.GetFile()->GetFilePath() : CString();
    const auto readExactly = [&](void* buffer, size_t size) {
        if (ar.Read(buffer, static_cast<UINT>(size)) != size)
            throw CArchiveException(CArchiveException::endOfFile, archiveName);
    };
    BYTE magic[sizeof m_magic];
    BYTE header[sizeof m_header];
    BYTE info[sizeof m_info];
    readExactly(magic, sizeof magic);
    readExactly(header, sizeof header);
    readExactly(info, sizeof info);
    // The index is read in pieces, so that a count the archive cannot hold
    // fails at its end instead of allocating for it first.
    const ULONGLONG entries =
        ULONGLONG{Field(header, CBlrLayout::kColumnsOffset)} * Field(header, CBlrLayout::kRowsOffset);
    if (entries > SIZE_MAX / CBlrLayout::kIndexEntrySize)
        throw CArchiveException(CArchiveException::endOfFile, archiveName);
    std::vector<BYTE> bytes;
    for (size_t left = static_cast<size_t>(entries) * CBlrLayout::kIndexEntrySize; left > 0;) {
        const size_t piece = std::min<size_t>(left, 64 * 1024);
        bytes.resize(bytes.size() + piece);
        readExactly(bytes.data() + bytes.size() - piece, piece);
        left -= piece;
    }
    LONG hatch = 0;
    COLORREF hatchColor = 0;
    ar >> hatch >> hatchColor;
    m_pIndex = ParseIndex(bytes.data(), static_cast<size_t>(entries));
    std::memcpy(m_magic, magic, sizeof magic);
    std::memcpy(m_header, header, sizeof header);
    std::memcpy(m_info, info, sizeof info);
    m_bHatch = hatch;
    m_crHatch = hatchColor;
}
