/*
 * Builds a compound file (the OLE structured storage format) in memory and can write such an image
 * to disk. Entries are collected first, each knowing its parent by index. Bytes() then links the
 * siblings into trees, gives every stream its sectors and fills the file from those numbers. The
 * offset helpers read the first-sector members that LayOutSectors sets, so they mean nothing
 * before it has run.
 */
#include "compoundfilewriter.h"

#include <QChar>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <utility>
#include <unistd.h>

namespace {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Table sector numbers that fit in the header: from byte 76, 109 places of 4 bytes end exactly at
// byte 512. Further ones go to extension sectors.
constexpr std::size_t kHeaderPlaces = 109;
constexpr std::size_t kEntryBytes = 128;
constexpr unsigned kMiniShift = 6;
// A stream of 4096 bytes or more gets sectors of its own; a shorter one is packed into the mini
// stream in units of 64 bytes.
constexpr std::uint64_t kMiniCutoff = 4096;
// These three values stand in the allocation table in place of a next-sector number.
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kExtensionSector = 0xFFFFFFFC;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint8_t kTypeStorage = 1;
constexpr std::uint8_t kTypeStream = 2;
constexpr std::uint8_t kTypeRoot = 5;
constexpr std::uint8_t kRed = 0;
constexpr std::uint8_t kBlack = 1;

// Numbers are stored low byte first whatever the host's byte order: 0xFFFE becomes FE FF.
void Put16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Put64(std::uint8_t* at, std::uint64_t value)
{
    Put32(at, static_cast<std::uint32_t>(value));
    Put32(at + 4, static_cast<std::uint32_t>(value >> 32));
}

// Rounds up to whole units of 2^shift bytes: with shift 6, 65 bytes take 2 units and 0 bytes take
// none.
std::uint64_t UnitsFor(std::uint64_t bytes, unsigned shift)
{
    return (bytes + (std::uint64_t{1} << shift) - 1) >> shift;
}

// The format's order of sibling names: the shorter first, then unit by
// unit in upper case.
bool NameBefore(const std::u16string& a, const std::u16string& b)
{
    // Length decides before any letter is compared, so "Z" comes before "AA". Plain alphabetical
    // sorting would give trees in which readers miss names.
    if (a.size() != b.size())
        return a.size() < b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char32_t upperA = QChar::toUpper(static_cast<char32_t>(a[i]));
        const char32_t upperB = QChar::toUpper(static_cast<char32_t>(b[i]));
        if (upperA != upperB)
            return upperA < upperB;
    }
    return false;
}

} // namespace

// Version 4 uses sectors of 4096 bytes, any other value 512. The root is added here so that it is
// entry 0; its parent of -1 keeps it out of every storage's children.
CompoundFileWriter::CompoundFileWriter(int majorVersion)
    : m_majorVersion(majorVersion), m_sectorShift(majorVersion == 4 ? 12 : 9)
{
    Add(-1, u"Root Entry", kTypeRoot, {});
}

// The returned index is what later calls take as parent.
int CompoundFileWriter::AddStorage(int parent, std::u16string name)
{
    return Add(parent, std::move(name), kTypeStorage, {});
}

int CompoundFileWriter::AddStream(int parent, std::u16string name, std::vector<std::uint8_t> bytes)
{
    return Add(parent, std::move(name), kTypeStream, std::move(bytes));
}

int CompoundFileWriter::Add(int parent, std::u16string name, std::uint8_t type, std::vector<std::uint8_t> bytes)
{
    // With the closing zero, 31 units fill the 64 bytes a directory entry has for its name.
    if (name.size() > 31)
        throw std::invalid_argument("a compound file name holds at most 31 units");
    Entry entry;
    entry.name = std::move(name);
    entry.type = type;
    entry.parent = parent;
    entry.bytes = std::move(bytes);
    // An empty stream keeps this end-of-chain mark, since the layout gives it no sectors.
    entry.start = type == kTypeStorage ? 0 : kEndOfChain;
    // The pending free sectors go to the next stream only and are then reset; a storage added in
    // between leaves them waiting.
    if (type == kTypeStream)
        entry.freeBefore = std::exchange(m_freeSectors, 0);
    m_entries.push_back(std::move(entry));
    return static_cast<int>(m_entries.size() - 1);
}

// Plain arithmetic is enough because the directory's sectors are consecutive.
std::size_t CompoundFileWriter::EntryOffset(int entry) const
{
    return SectorOffset(m_firstDirectorySector) + static_cast<std::size_t>(entry) * kEntryBytes;
}

// With 512-byte sectors a table sector holds 128 entries, so the entry of sector 130 is in the
// second table sector, at byte 8.
std::size_t CompoundFileWriter::FatEntryOffset(std::uint32_t sector) const
{
    const std::size_t perSector = SectorSize() / 4;
    return SectorOffset(static_cast<std::uint32_t>(m_firstFatSector + sector / perSector)) + sector % perSector * 4;
}

std::size_t CompoundFileWriter::MiniFatEntryOffset(std::uint32_t miniSector) const
{
    const std::size_t perSector = SectorSize() / 4;
    return SectorOffset(static_cast<std::uint32_t>(m_firstMiniFatSector + miniSector / perSector)) +
           miniSector % perSector * 4;
}

// Each storage's children become a balanced tree in name order; when the
// tree is not full, its deepest level is red and the rest black, so that
// every path holds as many black entries.
void CompoundFileWriter::BuildTrees()
{
    // The root counts as a storage here; only streams have no children.
    for (std::size_t storage = 0; storage < m_entries.size(); ++storage) {
        if (m_entries[storage].type == kTypeStream)
            continue;
        std::vector<int> children;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].parent == static_cast<int>(storage))
                children.push_back(static_cast<int>(i));
        std::sort(children.begin(), children.end(),
                  [this](int a, int b) { return NameBefore(m_entries[a].name, m_entries[b].name); });
        // Depth of the lowest level, counted from 0: five children give 2, seven also give 2.
        int deepest = 0;
        while ((std::size_t{2} << deepest) <= children.size())
            ++deepest;
        // True when the count is one less than a power of two. For 7, 8 & 7 is 0, so all stay
        // black; for 5, 6 & 5 is 4, so the lowest level turns red.
        const bool perfect = ((children.size() + 1) & children.size()) == 0;
        m_entries[storage].child = BuildTree(children, 0, children.size(), 0, deepest, perfect);
    }
}

// Takes the middle sibling as the subtree's top and splits the rest around it. Five siblings put
// position 2 on top, 1 and 4 below it, and 0 and 3 lowest. The result is a directory index, not a
// position among the siblings.
std::uint32_t CompoundFileWriter::BuildTree(const std::vector<int>& siblings, std::size_t begin, std::size_t end,
                                            int depth, int deepest, bool perfect)
{
    if (begin == end)
        return kNoEntry;
    const std::size_t middle = begin + (end - begin) / 2;
    const std::uint32_t left = BuildTree(siblings, begin, middle, depth + 1, deepest, perfect);
    const std::uint32_t right = BuildTree(siblings, middle + 1, end, depth + 1, deepest, perfect);
    Entry& entry = m_entries[static_cast<std::size_t>(siblings[middle])];
    entry.left = left;
    entry.right = right;
    entry.color = !perfect && depth == deepest ? kRed : kBlack;
    return static_cast<std::uint32_t>(siblings[middle]);
}

// Sector numbers in file order: the long streams (each after the free
// sectors asked for before it), the mini stream, the mini stream's table, the directory, the
// allocation table and its extension. Every chain runs through consecutive
// sectors.
void CompoundFileWriter::LayOutSectors(std::vector<std::uint8_t>& miniStream, std::vector<std::uint32_t>& miniFat,
                                       std::vector<std::uint32_t>& fat)
{
    fat.clear();
    // Appends a chain of count units to a table and returns its first number. On a table of 5
    // entries, a count of 3 adds 6, 7 and the end mark, and returns 5. A count of 0 adds nothing.
    const auto chain = [](std::vector<std::uint32_t>& table, std::uint64_t count) {
        if (count == 0)
            return kEndOfChain;
        const auto first = static_cast<std::uint32_t>(table.size());
        for (std::uint64_t i = 0; i < count; ++i)
            table.push_back(i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEndOfChain);
        return first;
    };
    for (Entry& entry : m_entries) {
        if (entry.type != kTypeStream)
            continue;
        entry.size = entry.bytes.size();
        // The gap goes in even when the stream itself is empty or ends up in the mini stream.
        fat.insert(fat.end(), entry.freeBefore, kFreeSector);
        if (entry.size >= kMiniCutoff) {
            entry.start = chain(fat, UnitsFor(entry.size, m_sectorShift));
        } else if (entry.size > 0) {
            // This start is a mini sector number. It matches the data's place only because the
            // mini stream is padded to a full unit after each stream: 100 bytes take 2 entries and
            // 128 bytes.
            entry.start = chain(miniFat, UnitsFor(entry.size, kMiniShift));
            miniStream.insert(miniStream.end(), entry.bytes.begin(), entry.bytes.end());
            miniStream.resize(UnitsFor(miniStream.size(), kMiniShift) << kMiniShift);
        }
    }
    // The root entry holds the mini stream's start and size, so this must wait until all short
    // streams are in.
    Entry& root = m_entries[kRoot];
    root.size = miniStream.size();
    root.start = chain(fat, UnitsFor(miniStream.size(), m_sectorShift));
    m_firstMiniFatSector = chain(fat, UnitsFor(miniFat.size() * 4, m_sectorShift));
    m_firstDirectorySector = chain(fat, UnitsFor(m_entries.size() * kEntryBytes, m_sectorShift));

    // The table also covers its own sectors and those of its extension.
    const std::size_t perSector = SectorSize() / 4;
    std::size_t fatSectors = 0;
    std::size_t extensionSectors = 0;
    // Adding table sectors can itself call for more, so the counts are repeated until they settle.
    // With 128 entries per sector and 128 sectors in use, the first pass gives 1, the second 2 and
    // the third confirms 2.
    for (;;) {
        const std::size_t needed = (fat.size() + fatSectors + extensionSectors + perSector - 1) / perSector;
        // An extension sector loses one place to the link to the next, leaving 127 of 128: 110
        // table sectors need one extension, 237 need two.
        const std::size_t extension =
            needed > kHeaderPlaces ? (needed - kHeaderPlaces + perSector - 2) / (perSector - 1) : 0;
        if (needed == fatSectors && extension == extensionSectors)
            break;
        fatSectors = needed;
        extensionSectors = extension;
    }
    m_firstFatSector = static_cast<std::uint32_t>(fat.size());
    m_fatSectorCount = static_cast<std::uint32_t>(fatSectors);
    fat.insert(fat.end(), fatSectors, kFatSector);
    m_difatSectors.clear();
    for (std::size_t i = 0; i < extensionSectors; ++i)
        m_difatSectors.push_back(static_cast<std::uint32_t>(fat.size() + i));
    fat.insert(fat.end(), extensionSectors, kExtensionSector);
}

// The trees and the layout are worked out anew on each call, so entries may be added between
// calls.
std::vector<std::uint8_t> CompoundFileWriter::Bytes()
{
    BuildTrees();
    std::vector<std::uint8_t> miniStream;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::uint32_t> fat;
    LayOutSectors(miniStream, miniFat, fat);
    const std::size_t perSector = SectorSize() / 4;
    const auto miniFatSectors = static_cast<std::uint32_t>(UnitsFor(miniFat.size() * 4, m_sectorShift));
    const auto directorySectors =
        static_cast<std::uint32_t>(UnitsFor(m_entries.size() * kEntryBytes, m_sectorShift));

    // Starts out all zero, which supplies the padding after streams, the contents of free sectors
    // and the header and entry fields that aren't set.
    std::vector<std::uint8_t> file(SectorOffset(static_cast<std::uint32_t>(fat.size())), 0);
    PutHeader(file, miniFatSectors, directorySectors);
    for (const Entry& entry : m_entries)
        if (entry.type == kTypeStream && entry.size >= kMiniCutoff)
            std::copy(entry.bytes.begin(), entry.bytes.end(), file.begin() + SectorOffset(entry.start));
    if (!miniStream.empty())
        std::copy(miniStream.begin(), miniStream.end(), file.begin() + SectorOffset(m_entries[kRoot].start));
    // Places past the last mini sector are marked free, as a zero would read as a link to mini
    // sector 0.
    for (std::size_t i = 0; i < miniFatSectors * perSector; ++i)
        Put32(file.data() + MiniFatEntryOffset(static_cast<std::uint32_t>(i)),
              i < miniFat.size() ? miniFat[i] : kFreeSector);

    for (std::size_t i = 0; i < directorySectors * SectorSize() / kEntryBytes; ++i) {
        std::uint8_t* at = file.data() + EntryOffset(static_cast<int>(i));
        if (i < m_entries.size()) {
            PutEntry(at, m_entries[i]);
        } else {
            // Unused slots in the last directory sector still need explicit empty links, because 0
            // is the root's index.
            Put32(at + 68, kNoEntry);
            Put32(at + 72, kNoEntry);
            Put32(at + 76, kNoEntry);
        }
    }
    for (std::size_t i = 0; i < m_fatSectorCount * perSector; ++i)
        Put32(file.data() + FatEntryOffset(static_cast<std::uint32_t>(i)), i < fat.size() ? fat[i] : kFreeSector);
    // Each extension sector lists further table sectors and ends with the
    // number of the next extension sector.
    for (std::size_t k = 0; k < m_difatSectors.size(); ++k) {
        std::uint8_t* at = file.data() + SectorOffset(m_difatSectors[k]);
        for (std::size_t i = 0; i + 1 < perSector; ++i) {
            // Continues where the header's list stops: the first extension starts at table sector
            // 109, the second, with 512-byte sectors, at 236.
            const std::size_t place = kHeaderPlaces + k * (perSector - 1) + i;
            Put32(at + 4 * i, place < m_fatSectorCount ? static_cast<std::uint32_t>(m_firstFatSector + place)
                                                       : kFreeSector);
        }
        Put32(at + SectorSize() - 4, k + 1 < m_difatSectors.size() ? m_difatSectors[k + 1] : kEndOfChain);
    }
    return file;
}

void CompoundFileWriter::PutHeader(std::vector<std::uint8_t>& file, std::uint32_t miniFatSectors,
                                   std::uint32_t directorySectors) const
{
    std::uint8_t* header = file.data();
    std::memcpy(header, kSignature, sizeof kSignature);
    Put16(header + 24, 0x003E);
    Put16(header + 26, static_cast<std::uint16_t>(m_majorVersion));
    Put16(header + 28, 0xFFFE);
    Put16(header + 30, static_cast<std::uint16_t>(m_sectorShift));
    Put16(header + 32, kMiniShift);
    // Version 3 leaves this count at zero; only version 4 states it.
    Put32(header + 40, m_majorVersion == 4 ? directorySectors : 0);
    Put32(header + 44, m_fatSectorCount);
    Put32(header + 48, m_firstDirectorySector);
    Put32(header + 56, static_cast<std::uint32_t>(kMiniCutoff));
    Put32(header + 60, m_firstMiniFatSector);
    Put32(header + 64, miniFatSectors);
    Put32(header + 68, m_difatSectors.empty() ? kEndOfChain : m_difatSectors.front());
    Put32(header + 72, static_cast<std::uint32_t>(m_difatSectors.size()));
    for (std::size_t i = 0; i < kHeaderPlaces; ++i)
        Put32(header + 76 + 4 * i,
              i < m_fatSectorCount ? static_cast<std::uint32_t>(m_firstFatSector + i) : kFreeSector);
}

void CompoundFileWriter::PutEntry(std::uint8_t* at, const Entry& entry) const
{
    for (std::size_t i = 0; i < entry.name.size(); ++i)
        Put16(at + 2 * i, entry.name[i]);
    // Length in bytes with the closing zero: "Root Entry" has 10 units and gives 22.
    Put16(at + 64, static_cast<std::uint16_t>((entry.name.size() + 1) * 2));
    at[66] = entry.type;
    at[67] = entry.color;
    Put32(at + 68, entry.left);
    Put32(at + 72, entry.right);
    Put32(at + 76, entry.child);
    // For a stream under 4096 bytes this is a mini sector number; a reader tells the two kinds
    // apart by the size below.
    Put32(at + 116, entry.start);
    Put64(at + 120, entry.size);
}

// Writes the image as a sparse file where the file system allows it: units of 512 zero bytes are
// skipped and read back as zeros.
bool CompoundFileWriter::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    constexpr std::size_t kHoleUnit = 512;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // The length is set first, so the file has its full size even if its last units are skipped.
    bool written = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    for (std::size_t at = 0; written && at < bytes.size(); at += kHoleUnit) {
        const std::size_t length = std::min(kHoleUnit, bytes.size() - at);
        const std::uint8_t* unit = bytes.data() + at;
        if (std::any_of(unit, unit + length, [](std::uint8_t b) { return b != 0; }))
            written = ::pwrite(fd, unit, length, static_cast<off_t>(at)) == static_cast<ssize_t>(length);
    }
    // close comes first in the condition so that the descriptor is released after a failed write
    // too; its own failure also gives false.
    return ::close(fd) == 0 && written;
}
