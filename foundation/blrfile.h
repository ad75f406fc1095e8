#pragma once
// A block image file: one map sheet of 256 colours cut into a grid of
// equally sized tiles, each compressed on its own, so that a view reads and
// draws only the tiles it shows.
//
// Layout (unsigned 32-bit little-endian integers): "KORU" "KIVB"; a 36-byte
// header (tile width at offset 12, tile height at 16, columns at 20, rows at
// 24, compression method at 32, pixels per metre at 36); the file's own
// palette, which drawing never uses; a 300-byte info block (paper width and
// height in micrometres at 1328 and 1332); from 1368 the tile index, rows
// from the top, one (offset, size) pair per tile; the tiles' data where the
// index says. A tile holds tile width x tile height palette indices, rows
// bottom-up.
//
// Owned by its page; one thread at a time.

#include "kivfile.h"

#include <cstddef>
#include <memory>

class CDC;
class CFile;
struct BITMAPINFO;
struct PALETTEENTRY;
struct RECT;

class CBlrFile : public CKivFile {
    DECLARE_SERIAL(CBlrFile)
public:
    struct IndexEntry {
        DWORD offset;
        DWORD size;
    };

    // What DrawBlock returns.
    enum DrawResult { drawn = 1, tilesUnreadable = 2 };

    CBlrFile();
    // Raises what Open raises.
    explicit CBlrFile(LPCTSTR path);
    ~CBlrFile() override;

    // Reads the header, the info block and the index and takes the sheet's
    // size from the paper size and resolution; returns 1. A file that cannot
    // be opened raises the file exception of the open; one that is not a
    // block image file, or whose header cannot be right, raises the file
    // exception with cause generic. A failed Open changes nothing.
    BOOL Open(LPCTSTR path) override;
    // m_strAltPath when m_bUseAltPath is set and the file lies on a CD-ROM.
    CString GetPath() const override;

    // Reads the front matter and the index of an open file (see Open).
    void ReadHeader(CFile& file);
    // The header of an 8-bit tile bitmap with the 256 given colours.
    void GetBitmapInfo(BITMAPINFO& info, const PALETTEENTRY* entries) const;

    // Draws the source part of the sheet (sheet pixels; the whole sheet when
    // NULL) into the destination rectangle of the device context (the whole
    // sheet's size at the origin when NULL), with the palette or else
    // m_pPalette (black without either). Only tiles the clip region shows
    // are drawn, their data read in as few reads as lie close together; each
    // tile drawn is taken out of the clip region, and drawing stops once
    // nothing is left to draw. The leftmost pixel column of the sheet is
    // never drawn.
    //
    // A tile whose data lies outside the file or is larger than any tile can
    // be, whose method the format does not have, or whose data does not
    // decode to all its pixels (overwritten or cut short) is left undrawn
    // and in the clip region, so that what lies beneath can fill it; the
    // result is then tilesUnreadable instead of drawn. A file that cannot be
    // opened, or whose header cannot be right, raises the file exception
    // with the reason in its text; a stretch that fails, the resource
    // exception.
    //
    // With m_bViaDibSection the module's tile cache keeps what drawing a tile
    // made: the next drawing of the same bytes decodes nothing, and makes
    // the tile's picture in the palette's colours, which later drawings only
    // copy. Without it the tiles are decoded and stretched straight into the
    // context every time. Either way every tile drawn is read from the file.
    virtual int DrawBlock(CDC* pDC, CPalette* pPalette, const RECT* pDest, const RECT* pSource);

    // The page image record of the book archive: the base record, the magic,
    // the header, the info block, the index, m_bHatch and m_crHatch. An
    // index longer than what the archive holds raises the archive exception.
    void Serialize(CArchive& ar) override;

    DWORD GetTileWidth() const;
    DWORD GetTileHeight() const;
    DWORD GetColumns() const;
    DWORD GetRows() const;
    DWORD GetMethod() const;
    DWORD GetPixelsPerMetre() const;
    // The unsigned 32-bit field of the info block at a file offset
    // (CBlrLayout): the sheet's origin, paper size, scale and rotation.
    DWORD GetInfoField(size_t fileOffset) const;

    CString m_strAux;
    CString m_strAltPath;
    BOOL m_bUseAltPath = FALSE;
    BYTE m_magic[8] = {};
    BYTE m_header[36] = {};
    BYTE m_info[300] = {};
    std::unique_ptr<IndexEntry[]> m_pIndex;  // rows x columns entries
    BOOL m_bHatch = FALSE;
    COLORREF m_crHatch = 0;
    BOOL m_bViaDibSection = TRUE;  // see DrawBlock
};
