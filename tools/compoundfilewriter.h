#pragma once
// Writes compound files (storages and streams in one file) from the
// format's byte layout: version 3 with 512-byte sectors or version 4 with
// 4,096-byte sectors; streams shorter than 4,096 bytes in the mini stream,
// longer ones in sectors of their own; the allocation table extended
// through extension sectors when it outgrows the header's 109 places; each
// storage's children in a red-black tree ordered as the format orders
// names. For test fixtures and the tools that make data files; it shares
// nothing with the system's reader. One thread at a time.
//
// After Bytes(), the offsets of what was laid out can be asked for, so that
// a test can damage a file at a known place.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CompoundFileWriter {
public:
    static constexpr int kRoot = 0;
    static constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
    static constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

    explicit CompoundFileWriter(int majorVersion = 3);

    // A storage or a stream (at most 31 UTF-16 units of name) inside the
    // storage parent (kRoot or a number AddStorage gave); the number of its
    // directory entry.
    int AddStorage(int parent, std::u16string name);
    int AddStream(int parent, std::u16string name, std::vector<std::uint8_t> bytes);
    // Leaves that many free sectors before the sectors of the next stream
    // added, so that a small file reaches far into the allocation table.
    // Their bytes are zero, and WriteFile leaves them out as a hole.
    void LeaveFreeSectors(std::uint32_t count) { m_freeSectors = count; }

    std::vector<std::uint8_t> Bytes();
    // Writes the bytes to the native path, each 512 bytes of zeros as a
    // hole. False when the file cannot be written.
    static bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

    std::size_t SectorSize() const { return std::size_t{1} << m_sectorShift; }
    std::size_t SectorOffset(std::uint32_t sector) const { return (sector + std::size_t{1}) << m_sectorShift; }
    std::size_t EntryOffset(int entry) const;
    // A stream's first sector (of the file, or of the mini stream for a
    // short stream).
    std::uint32_t StartSector(int entry) const { return m_entries[static_cast<std::size_t>(entry)].start; }
    std::size_t FatEntryOffset(std::uint32_t sector) const;
    std::size_t MiniFatEntryOffset(std::uint32_t miniSector) const;
    // The extension sectors of the allocation table, in chain order.
    const std::vector<std::uint32_t>& ExtensionSectors() const { return m_difatSectors; }

private:
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0;
        int parent = -1;
        std::uint32_t freeBefore = 0;
        std::vector<std::uint8_t> bytes;
        std::uint8_t color = 1;
        std::uint32_t left = kNoEntry;
        std::uint32_t right = kNoEntry;
        std::uint32_t child = kNoEntry;
        std::uint32_t start = kEndOfChain;
        std::uint64_t size = 0;
    };

    int Add(int parent, std::u16string name, std::uint8_t type, std::vector<std::uint8_t> bytes);
    void BuildTrees();
    std::uint32_t BuildTree(const std::vector<int>& siblings, std::size_t begin, std::size_t end, int depth,
                            int deepest, bool perfect);
    void LayOutSectors(std::vector<std::uint8_t>& miniStream, std::vector<std::uint32_t>& miniFat,
                       std::vector<std::uint32_t>& fat);
    void PutHeader(std::vector<std::uint8_t>& file, std::uint32_t miniFatSectors,
                   std::uint32_t directorySectors) const;
    void PutEntry(std::uint8_t* at, const Entry& entry) const;

    int m_majorVersion;
    unsigned m_sectorShift;
    std::uint32_t m_freeSectors = 0;
    std::vector<Entry> m_entries;
    // Each table or list of the layout lies in consecutive sectors from here.
    std::uint32_t m_firstFatSector = 0;
    std::uint32_t m_fatSectorCount = 0;
    std::uint32_t m_firstMiniFatSector = kEndOfChain;
    std::uint32_t m_firstDirectorySector = 0;
    std::vector<std::uint32_t> m_difatSectors;
};
