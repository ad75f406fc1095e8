/*
 * Reads OLE compound files, which keep a tree of storages and streams in the sectors of one file.
 * Open loads the allocation table, the directory and the mini stream's tables, in that order
 * because each step needs the ones before it. FindChild then looks up an entry, StreamExtent turns
 * it into a checked list of sectors, and ReadStream copies bytes through that list. The checks
 * made while loading and in ExtentOf are what allow lookups and reads to index without testing
 * again. Reads give their own offset, so they share no file position.
 */
#include "compoundfile.h"

#include "storage.h"

#include "platform/files/regularfile.h"

#include <QChar>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::com {
namespace {

constexpr BYTE kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderBytes = 512;
// The list starts at offset 76 and fills the header: 76 + 109 * 4 = 512.
constexpr size_t kHeaderFatSectors = 109;
constexpr size_t kEntryBytes = 128;
constexpr unsigned kMiniSectorShift = 6;
// Streams shorter than this live in the mini stream.
constexpr ULONGLONG kMiniCutoff = 4096;
// Sector numbers from here up are marks, not sectors.
constexpr DWORD kFirstMark = 0xFFFFFFFA;
constexpr DWORD kEndOfChain = 0xFFFFFFFE;
// Stands for a missing sibling or child in the directory.
constexpr DWORD kNoEntry = 0xFFFFFFFF;

// Numbers are put together byte by byte, so neither the host's byte order nor alignment matters.
WORD Little16(const BYTE* bytes) { return static_cast<WORD>(bytes[0] | bytes[1] << 8); }
DWORD Little32(const BYTE* bytes)
{
    // Each byte is widened before its shift; as an int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
           static_cast<DWORD>(bytes[3]) << 24;
}
ULONGLONG Little64(const BYTE* bytes)
{
    return static_cast<ULONGLONG>(Little32(bytes)) | static_cast<ULONGLONG>(Little32(bytes + 4)) << 32;
}

HRESULT OpenError(int error)
{
    switch (error) {
    case ENOENT: return STG_E_FILENOTFOUND;
    case ENOTDIR:
    case ENAMETOOLONG: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENXIO: return STG_E_ACCESSDENIED;
    default: return STG_E_READFAULT;
    }
}

// A read-only descriptor of a plain file, closed with the object unless
// handed on.
class ReadOnlyFd {
public:
    explicit ReadOnlyFd(const std::string& path) : m_fd(platform::files::OpenRegularFile(path, O_RDONLY)) {}
    ~ReadOnlyFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadOnlyFd(const ReadOnlyFd&) = delete;
    ReadOnlyFd& operator=(const ReadOnlyFd&) = delete;

    // S_OK and the file's length, or why it cannot be read.
    HRESULT Check(ULONGLONG& length) const
    {
        struct stat info {};
        // Relies on errno as the constructor's open left it, so Check must come directly after
        // construction.
        if (m_fd < 0)
            return OpenError(errno);
        if (::fstat(m_fd, &info) != 0)
            return STG_E_READFAULT;
        length = static_cast<ULONGLONG>(info.st_size);
        return S_OK;
    }
    int Get() const { return m_fd; }
    // The caller must close the descriptor from now on; the destructor finds -1 and leaves it
    // alone.
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Succeeds only with all count bytes. pread may deliver fewer, so the loop asks for the rest, and
// an end of file before that is a read fault.
HRESULT ReadAt(int fd, ULONGLONG offset, BYTE* buffer, size_t count)
{
    while (count > 0) {
        const ssize_t got = ::pread(fd, buffer, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return STG_E_READFAULT;
        buffer += got;
        offset += static_cast<ULONGLONG>(got);
        count -= static_cast<size_t>(got);
    }
    return S_OK;
}

// The sectors of a chain through table from first. With a count, exactly
// that many: a chain that ends sooner is damaged, what follows is not looked
// at. Without, up to the end-of-chain mark. A sector outside the limit or
// met twice (a loop) is damage, so the walk always ends.
HRESULT FollowChain(const std::vector<DWORD>& table, size_t limit, DWORD first, std::optional<size_t> count,
                    std::vector<DWORD>& chain)
{
    chain.clear();
    // Keeps every index into table in range, even when the table covers fewer sectors than the
    // file has.
    limit = std::min(limit, table.size());
    // A chain without repeats cannot be longer than the limit, so a larger count is refused before
    // memory is reserved for it.
    if (count && *count > limit)
        return STG_E_DOCFILECORRUPT;
    chain.reserve(count.value_or(0));
    std::vector<bool> seen(limit);
    // With first 5, count 3, table[5] = 6 and table[6] = 9 the chain is 5, 6, 9, and the value of
    // table[9] is not judged. A count of 0 gives an empty chain whatever first is.
    for (DWORD sector = first; !count || chain.size() < *count; sector = table[sector]) {
        if (!count && sector == kEndOfChain)
            break;
        if (sector >= limit || seen[sector])
            return STG_E_DOCFILECORRUPT;
        seen[sector] = true;
        chain.push_back(sector);
    }
    return S_OK;
}

// Names are ordered by length first, then by their characters in upper
// case, one UTF-16 unit at a time: the order the directory's trees keep.
int CompareNames(std::u16string_view a, std::u16string_view b)
{
    // So "b" comes before "aa".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        const char32_t upperA = QChar::toUpper(static_cast<char32_t>(a[i]));
        const char32_t upperB = QChar::toUpper(static_cast<char32_t>(b[i]));
        if (upperA != upperB)
            return upperA < upperB ? -1 : 1;
    }
    return 0;
}

} // namespace

CompoundFile::~CompoundFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// S_FALSE means a readable file that is too short or starts with other bytes. It is a success
// code, so callers must compare with S_OK.
HRESULT CompoundFile::HasSignature(const std::string& nativePath)
{
    ReadOnlyFd fd(nativePath);
    ULONGLONG length = 0;
    if (HRESULT hr = fd.Check(length); FAILED(hr))
        return hr;
    BYTE header[sizeof kSignature];
    if (length < kHeaderBytes)
        return S_FALSE;
    if (HRESULT hr = ReadAt(fd.Get(), 0, header, sizeof header); FAILED(hr))
        return hr;
    return std::memcmp(header, kSignature, sizeof kSignature) == 0 ? S_OK : S_FALSE;
}

HRESULT CompoundFile::Open(const std::string& nativePath, std::shared_ptr<const CompoundFile>& file)
{
    ReadOnlyFd fd(nativePath);
    ULONGLONG length = 0;
    if (HRESULT hr = fd.Check(length); FAILED(hr))
        return hr;
    std::shared_ptr<CompoundFile> opened(new (std::nothrow) CompoundFile);
    if (!opened)
        return STG_E_INSUFFICIENTMEMORY;
    opened->m_fileSize = length;
    // The new object owns the descriptor before Load runs, so a failed load closes it through the
    // destructor.
    opened->m_fd = fd.Release();
    try {
        if (HRESULT hr = opened->Load(); FAILED(hr))
            return hr;
    } catch (const std::bad_alloc&) {
        // The tables are sized from numbers in the file, so running out of memory is reported like
        // other failures and does not leave as an exception.
        return STG_E_INSUFFICIENTMEMORY;
    }
    // The caller's pointer changes only after a complete load.
    file = std::move(opened);
    return S_OK;
}

HRESULT CompoundFile::Load()
{
    BYTE header[kHeaderBytes];
    // Too short a file and a wrong signature both give the code that the storage functions use for
    // an existing file that is not a storage.
    if (m_fileSize < kHeaderBytes)
        return STG_E_FILEALREADYEXISTS;
    if (HRESULT hr = ReadAt(m_fd, 0, header, sizeof header); FAILED(hr))
        return hr;
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0)
        return STG_E_FILEALREADYEXISTS;

    const WORD major = Little16(header + 26);
    m_sectorShift = Little16(header + 30);
    // Sectors are 512 bytes (shift 9) in version 3 and 4096 bytes (shift 12) in version 4; other
    // pairs are refused.
    const bool knownSectors = (major == 3 && m_sectorShift == 9) || (major == 4 && m_sectorShift == 12);
    if (!knownSectors || Little16(header + 28) != 0xFFFE || Little16(header + 32) != kMiniSectorShift ||
        Little32(header + 56) != kMiniCutoff)
        return STG_E_INVALIDHEADER;
    // Version 3 sizes are 32 bits; writers have left garbage in the high half.
    m_ignoreSizeHighPart = major == 3;
    // The header takes up a whole sector, even one of 4096 bytes. A file of 1536 bytes with
    // 512-byte sectors has 1535 >> 9 = 2 sectors after it.
    if (m_fileSize < SectorSize())
        return STG_E_DOCFILECORRUPT;
    // The sectors after the header whose first byte is in the file.
    m_sectorCount = static_cast<DWORD>(std::min<ULONGLONG>((m_fileSize - 1) >> m_sectorShift, kFirstMark));

    std::vector<DWORD> fatSectors;
    HRESULT hr = ReadFatSectorList(header, fatSectors);
    if (SUCCEEDED(hr))
        hr = ReadTable(fatSectors, m_fat);
    if (SUCCEEDED(hr))
        hr = ReadDirectory(Little32(header + 48));
    if (SUCCEEDED(hr))
        hr = CheckTree();
    // The root entry's data is the mini stream itself. It lies in ordinary sectors even when it is
    // shorter than the cutoff, hence false.
    if (SUCCEEDED(hr) && m_entries[kRootEntry].size > 0)
        hr = ExtentOf(m_entries[kRootEntry], false, m_miniStream);
    std::vector<DWORD> miniFatSectors;
    if (SUCCEEDED(hr))
        hr = FollowChain(m_fat, m_sectorCount, Little32(header + 60), Little32(header + 64), miniFatSectors);
    if (SUCCEEDED(hr))
        hr = ReadTable(miniFatSectors, m_miniFat);
    return hr;
}

// The sectors of the allocation table: the first 109 are listed in the
// header, the rest in a chain of extension sectors, each ending with the
// number of the next.
HRESULT CompoundFile::ReadFatSectorList(const BYTE* header, std::vector<DWORD>& list) const
{
    const DWORD count = Little32(header + 44);
    const DWORD extensionSectors = Little32(header + 72);
    // Both counts come from the file; bounding them by its sectors also bounds the reservation
    // below.
    if (count > m_sectorCount || extensionSectors > m_sectorCount)
        return STG_E_DOCFILECORRUPT;
    list.reserve(count);
    for (size_t i = 0; i < kHeaderFatSectors && list.size() < count; ++i)
        list.push_back(Little32(header + 76 + 4 * i));

    // The last number of an extension sector is the link: 512 bytes hold 127 table sectors and the
    // next extension sector.
    const size_t perSector = SectorSize() / 4 - 1;
    std::vector<BYTE> sector(SectorSize());
    std::vector<bool> seen(m_sectorCount);
    DWORD next = Little32(header + 68);
    for (DWORD n = 0; n < extensionSectors && list.size() < count; ++n) {
        if (next >= m_sectorCount || seen[next])
            return STG_E_DOCFILECORRUPT;
        seen[next] = true;
        if (HRESULT hr = ReadSector(next, sector.data()); FAILED(hr))
            return hr;
        for (size_t i = 0; i < perSector && list.size() < count; ++i)
            list.push_back(Little32(sector.data() + 4 * i));
        next = Little32(sector.data() + 4 * perSector);
    }
    // Fewer sectors than the header promised would leave the table with a gap at its end.
    return list.size() == count ? S_OK : STG_E_DOCFILECORRUPT;
}

// Joins the given sectors into one array in which table[s] is the successor of sector s. With
// 512-byte sectors, the entry for sector 130 is number 2 of the second table sector.
HRESULT CompoundFile::ReadTable(const std::vector<DWORD>& sectors, std::vector<DWORD>& table) const
{
    const size_t perSector = SectorSize() / 4;
    std::vector<BYTE> bytes(SectorSize());
    table.resize(sectors.size() * perSector);
    for (size_t n = 0; n < sectors.size(); ++n) {
        if (HRESULT hr = ReadSector(sectors[n], bytes.data()); FAILED(hr))
            return hr;
        for (size_t i = 0; i < perSector; ++i)
            table[n * perSector + i] = Little32(bytes.data() + 4 * i);
    }
    return S_OK;
}

HRESULT CompoundFile::ReadDirectory(DWORD firstSector)
{
    std::vector<DWORD> chain;
    // No length is taken from the header here, so the chain runs to its end mark.
    if (HRESULT hr = FollowChain(m_fat, m_sectorCount, firstSector, std::nullopt, chain); FAILED(hr))
        return hr;
    const size_t perSector = SectorSize() / kEntryBytes;
    std::vector<BYTE> bytes(SectorSize());
    m_entries.resize(chain.size() * perSector);
    for (size_t n = 0; n < chain.size(); ++n) {
        if (HRESULT hr = ReadSector(chain[n], bytes.data()); FAILED(hr))
            return hr;
        for (size_t i = 0; i < perSector; ++i) {
            const BYTE* raw = bytes.data() + i * kEntryBytes;
            Entry& entry = m_entries[n * perSector + i];
            // The name's length in bytes counts its terminating zero; a
            // length the field cannot hold leaves the name empty.
            const WORD nameBytes = Little16(raw + 64);
            // A length of 10 gives four characters, the fifth being the zero; the smallest length
            // accepted, 4, gives one.
            if (nameBytes % 2 == 0 && nameBytes >= 4 && nameBytes <= 64)
                for (size_t c = 0; c + 1 < nameBytes / 2u; ++c)
                    entry.name.push_back(static_cast<char16_t>(Little16(raw + 2 * c)));
            entry.type = raw[66];
            entry.left = Little32(raw + 68);
            entry.right = Little32(raw + 72);
            entry.child = Little32(raw + 76);
            entry.start = Little32(raw + 116);
            entry.size = m_ignoreSizeHighPart ? Little32(raw + 120) : Little64(raw + 120);
        }
    }
    // Also ensures that the root entry exists, which CheckTree and Load index without a test.
    return !m_entries.empty() && m_entries[kRootEntry].type == typeRoot ? S_OK : STG_E_DOCFILECORRUPT;
}

// Every entry reachable from the root must be a named storage or stream,
// reached once: a loop or an entry shared by two trees is damage, so that a
// lookup always ends.
HRESULT CompoundFile::CheckTree() const
{
    std::vector<bool> seen(m_entries.size());
    // Marked beforehand, so that a link back to the root counts as a loop.
    seen[kRootEntry] = true;
    // An explicit stack replaces recursion, so a tree that is one long chain cannot exhaust the
    // call stack.
    std::vector<DWORD> pending{m_entries[kRootEntry].child};
    while (!pending.empty()) {
        const DWORD id = pending.back();
        pending.pop_back();
        if (id == kNoEntry)
            continue;
        if (id >= m_entries.size() || seen[id])
            return STG_E_DOCFILECORRUPT;
        seen[id] = true;
        const Entry& entry = m_entries[id];
        if ((entry.type != typeStorage && entry.type != typeStream) || entry.name.empty())
            return STG_E_DOCFILECORRUPT;
        pending.push_back(entry.left);
        pending.push_back(entry.right);
        // The child field of a stream is not followed, so its value does not matter.
        if (entry.type == typeStorage)
            pending.push_back(entry.child);
    }
    return S_OK;
}

// Searches the storage's binary tree, smaller names to the left, ignoring case. The storage must
// be the root or a storage entry reached from it, since CheckTree has checked only those child
// links and they are followed here without a range test.
HRESULT CompoundFile::FindChild(DWORD storage, std::u16string_view name, EntryType type, DWORD& found) const
{
    for (DWORD id = m_entries[storage].child; id != kNoEntry;) {
        const Entry& entry = m_entries[id];
        const int order = CompareNames(name, entry.name);
        if (order == 0) {
            // An entry of the right name but the other type ends the search as not found.
            if (entry.type != type)
                break;
            found = id;
            return S_OK;
        }
        id = order < 0 ? entry.left : entry.right;
    }
    return STG_E_FILENOTFOUND;
}

HRESULT CompoundFile::StreamExtent(DWORD entry, CompoundExtent& extent) const
{
    try {
        // The size alone decides where the data lies: 4095 bytes are in the mini stream, 4096 in
        // ordinary sectors.
        return ExtentOf(m_entries[entry], m_entries[entry].size < kMiniCutoff, extent);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

HRESULT CompoundFile::ExtentOf(const Entry& entry, bool mini, CompoundExtent& extent) const
{
    const unsigned shift = mini ? kMiniSectorShift : m_sectorShift;
    const ULONGLONG unit = 1ULL << shift;
    const ULONGLONG limit = mini ? m_miniStream.size : m_fileSize;
    // Rounds up without adding to the size, which could wrap for a damaged entry. In mini sectors
    // of 64 bytes, 130 bytes make 2 + 1 = 3.
    const ULONGLONG count = (entry.size >> shift) + ((entry.size & (unit - 1)) != 0);
    const size_t sectorLimit = mini ? static_cast<size_t>((m_miniStream.size + unit - 1) >> shift) : m_sectorCount;
    extent.size = entry.size;
    extent.mini = mini;
    // Comes before the chain is followed, and also keeps the products in the loop below small
    // enough not to overflow.
    if (count > sectorLimit)
        return STG_E_DOCFILECORRUPT;
    if (HRESULT hr = FollowChain(mini ? m_miniFat : m_fat, sectorLimit, entry.start, count, extent.sectors);
        FAILED(hr))
        return hr;
    // Each sector must hold what the stream's size asks of it.
    for (size_t i = 0; i < extent.sectors.size(); ++i) {
        // The last sector needs to hold only the remainder: 130 bytes in mini sectors ask for 64,
        // 64 and 2.
        const ULONGLONG needed = std::min(unit, entry.size - i * unit);
        const ULONGLONG start = mini ? static_cast<ULONGLONG>(extent.sectors[i]) << shift
                                     : SectorOffset(extent.sectors[i]);
        if (start + needed > limit)
            return STG_E_DOCFILECORRUPT;
    }
    return S_OK;
}

HRESULT CompoundFile::ReadStream(const CompoundExtent& extent, ULONGLONG position, BYTE* buffer, ULONG count,
                                 ULONG& read) const
{
    read = 0;
    // Reading at or past the end succeeds with nothing read.
    if (position >= extent.size)
        return S_OK;
    ULONGLONG remaining = std::min<ULONGLONG>(count, extent.size - position);
    const unsigned shift = extent.mini ? kMiniSectorShift : m_sectorShift;
    const ULONGLONG unit = 1ULL << shift;
    while (remaining > 0) {
        // Each round stays within one sector: at position 100 with 64-byte units, within is 36,
        // the piece is at most 28 bytes and the sector is the second of the extent.
        const ULONGLONG within = position & (unit - 1);
        const ULONGLONG piece = std::min(remaining, unit - within);
        const DWORD sector = extent.sectors[static_cast<size_t>(position >> shift)];
        ULONGLONG offset;
        if (extent.mini) {
            // A mini sector never crosses a sector of the mini stream.
            const ULONGLONG inMiniStream = (static_cast<ULONGLONG>(sector) << shift) + within;
            // Mini sector 10 with 36 bytes skipped is byte 676 of the mini stream; with 512-byte
            // sectors that is byte 164 of its second sector.
            offset = SectorOffset(m_miniStream.sectors[static_cast<size_t>(inMiniStream >> m_sectorShift)]) +
                     (inMiniStream & (SectorSize() - 1));
        } else {
            offset = SectorOffset(sector) + within;
        }
        // On failure, read still tells how many bytes the earlier rounds copied.
        if (HRESULT hr = ReadAt(m_fd, offset, buffer + read, static_cast<size_t>(piece)); FAILED(hr))
            return hr;
        read += static_cast<ULONG>(piece);
        position += piece;
        remaining -= piece;
    }
    return S_OK;
}

HRESULT CompoundFile::ReadSector(DWORD sector, BYTE* buffer) const
{
    // Tables and directory need the whole sector. The sector count may include a last one that the
    // file holds only in part, so the end is tested as well.
    if (sector >= m_sectorCount || SectorOffset(sector) + SectorSize() > m_fileSize)
        return STG_E_DOCFILECORRUPT;
    return ReadAt(m_fd, SectorOffset(sector), buffer, SectorSize());
}

} // namespace platform::com
