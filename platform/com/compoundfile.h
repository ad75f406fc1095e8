#pragma once
// The compound file format as the storage objects (storage.h) read it: the
// header, the sector allocation table and its extension, the mini stream
// with its own table, and the directory of storages and streams. Open
// checks the whole structure, so that a damaged file is refused before
// anything is read from it, and every size is held against the file's
// length before memory is taken for it. An opened file never changes;
// storage and stream objects share it, from any thread.

#include "comtypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::com {

// Where a stream's bytes lie: its sectors in order, of the file or (for a
// stream shorter than the cut-off) of the mini stream.
struct CompoundExtent {
    ULONGLONG size = 0;
    bool mini = false;
    std::vector<DWORD> sectors;
};

class CompoundFile {
public:
    enum EntryType : BYTE { typeStorage = 1, typeStream = 2, typeRoot = 5 };
    static constexpr DWORD kRootEntry = 0;

    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;
    ~CompoundFile();

    // S_OK when the file begins with the format's signature, S_FALSE when
    // it does not (or is shorter than a header).
    static HRESULT HasSignature(const std::string& nativePath);
    static HRESULT Open(const std::string& nativePath, std::shared_ptr<const CompoundFile>& file);

    // The child of the storage entry with the name, compared as the format
    // orders names, and of the type; STG_E_FILENOTFOUND when there is none.
    HRESULT FindChild(DWORD storage, std::u16string_view name, EntryType type, DWORD& found) const;
    // The sectors of a stream entry, each checked to lie in the file (or in
    // the mini stream) as far as the stream's size needs it.
    HRESULT StreamExtent(DWORD entry, CompoundExtent& extent) const;
    // Up to count bytes of the stream from position; fewer only at its end.
    HRESULT ReadStream(const CompoundExtent& extent, ULONGLONG position, BYTE* buffer, ULONG count,
                       ULONG& read) const;

private:
    struct Entry {
        std::u16string name;
        BYTE type = 0;
        DWORD left = 0;
        DWORD right = 0;
        DWORD child = 0;
        DWORD start = 0;
        ULONGLONG size = 0;
    };

    CompoundFile() = default;

    HRESULT Load();
    HRESULT ReadFatSectorList(const BYTE* header, std::vector<DWORD>& list) const;
    HRESULT ReadTable(const std::vector<DWORD>& sectors, std::vector<DWORD>& table) const;
    HRESULT ReadDirectory(DWORD firstSector);
    HRESULT CheckTree() const;
    HRESULT ExtentOf(const Entry& entry, bool mini, CompoundExtent& extent) const;
    HRESULT ReadSector(DWORD sector, BYTE* buffer) const;
    ULONGLONG SectorOffset(DWORD sector) const { return static_cast<ULONGLONG>(sector + 1ULL) << m_sectorShift; }
    DWORD SectorSize() const { return 1U << m_sectorShift; }

    int m_fd = -1;
    ULONGLONG m_fileSize = 0;
    unsigned m_sectorShift = 9;
    DWORD m_sectorCount = 0;
    bool m_ignoreSizeHighPart = true;
    std::vector<DWORD> m_fat;
    std::vector<DWORD> m_miniFat;
    std::vector<Entry> m_entries;
    CompoundExtent m_miniStream;
};

} // namespace platform::com
