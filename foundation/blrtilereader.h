#pragma once
// Reads the stored data of a block image file's tiles for drawing. A
// sheet's tiles lie one after another in the file, row by row, so the tiles
// a drawing shows are read with one read, or one a row.
// Lives for one drawing, on the drawing's thread.

#include "blrfile.h"

#include <cstddef>
#include <vector>

class CFile;

class CBlrTileReader {
public:
    // limit: the most data a tile can have.
    CBlrTileReader(CFile& file, ULONGLONG fileLength, size_t limit);

    // Reads in one go what the data of the entries spans, when it lies close
    // together (the entries that Read would refuse left out); false, and
    // nothing read ahead, otherwise.
    bool ReadAhead(const std::vector<CBlrFile::IndexEntry>& entries);
    // The entry's data, of entry.size bytes, from what was read ahead or
    // read now; valid until the next call. Null when the index places it
    // outside the file or makes it larger than the limit, or the file ends
    // before it.
    const BYTE* Read(const CBlrFile::IndexEntry& entry);

private:
    bool Valid(const CBlrFile::IndexEntry& entry) const;
    // Reads the bytes at the offset into the buffer; false when the file
    // ends before.
    bool ReadAt(ULONGLONG offset, size_t size, std::vector<BYTE>& buffer);

    CFile& m_file;
    ULONGLONG m_nFileLength;
    size_t m_nLimit;
    ULONGLONG m_nPosition;  // where the file stands
    ULONGLONG m_nAheadOffset = 0;
    size_t m_nAheadSize = 0;  // of m_ahead, which may be larger
    std::vector<BYTE> m_ahead;
    std::vector<BYTE> m_single;
};
