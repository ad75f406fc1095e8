/*
 * Fetches tile data through two buffers: one filled by a single read over the span of many tiles,
 * one for a tile outside that span. ReadAhead is meant to come first, and Read then serves from
 * its span or falls back to the file. The tracked position saves a seek when reads follow each
 * other, so nothing else may move the file meanwhile.
 */
#include "blrtilereader.h"

#include "platform/core/file.h"

#include <algorithm>

namespace {

// What a read ahead may take beyond the tiles' own data: gaps between them
// cost less to read than another call to the file.
constexpr ULONGLONG kAheadSlack = 64 * 1024;
// Beyond this a read ahead is not worth its memory.
constexpr ULONGLONG kLongestAhead = 16 * 1024 * 1024;

} // namespace

CBlrTileReader::CBlrTileReader(CFile& file, ULONGLONG fileLength, size_t limit)
    : m_file(file), m_nFileLength(fileLength), m_nLimit(limit), m_nPosition(file.GetPosition())
{
}

bool CBlrTileReader::Valid(const CBlrFile::IndexEntry& entry) const
{
    // The offset is tested first, so that the subtraction cannot wrap below zero.
    return entry.size <= m_nLimit && entry.offset <= m_nFileLength && entry.size <= m_nFileLength - entry.offset;
}

bool CBlrTileReader::ReadAt(ULONGLONG offset, size_t size, std::vector<BYTE>& buffer)
{
    // Grows only: the bytes are read over.
    if (buffer.size() < size)
        buffer.resize(size);
    if (m_nPosition != offset)
        m_nPosition = m_file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    size_t done = 0;
    while (done < size) {
        const UINT read = m_file.Read(buffer.data() + done, static_cast<UINT>(size - done));
        if (read == 0)
            break;
        done += read;
    }
    m_nPosition += done;
    return done == size;
}

bool CBlrTileReader::ReadAhead(const std::vector<CBlrFile::IndexEntry>& entries)
{
    // Forgets the old span before m_ahead can be overwritten, so a failed read leaves no stale
    // data to serve.
    m_nAheadSize = 0;
    ULONGLONG first = ~ULONGLONG{0};
    ULONGLONG end = 0;
    ULONGLONG total = 0;
    for (const CBlrFile::IndexEntry& entry : entries) {
        if (!Valid(entry))
            continue;
        first = std::min<ULONGLONG>(first, entry.offset);
        end = std::max<ULONGLONG>(end, ULONGLONG{entry.offset} + entry.size);
        total += entry.size;
    }
    // Two 1000-byte tiles at offsets 5000 and 100000 span 96000 bytes, more than 2 x 2000 + 65536
    // = 69536, so they are left to single reads.
    if (total == 0 || end - first > 2 * total + kAheadSlack || end - first > kLongestAhead ||
        !ReadAt(first, static_cast<size_t>(end - first), m_ahead))
        return false;
    m_nAheadOffset = first;
    m_nAheadSize = static_cast<size_t>(end - first);
    return true;
}

const BYTE* CBlrTileReader::Read(const CBlrFile::IndexEntry& entry)
{
    if (!Valid(entry))
        return nullptr;
    if (entry.offset >= m_nAheadOffset && ULONGLONG{entry.offset} + entry.size <= m_nAheadOffset + m_nAheadSize)
        return m_ahead.data() + (entry.offset - m_nAheadOffset);
    return ReadAt(entry.offset, entry.size, m_single) ? m_single.data() : nullptr;
}
