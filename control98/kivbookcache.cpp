#include "kivbookcache.h"

#include "kivsettings.h"

#include "foundation/drivekind.h"
#include "foundation/kivbook.h"
#include "foundation/kivbookreadcontext.h"
#include "foundation/stringids.h"

#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"
#include "platform/win/messagebox.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

namespace control98 {

namespace {

constexpr int kCacheBufferSize = 4096;

// The cache open for reading in the format its first word announces.
class CCacheReader {
public:
    explicit CCacheReader(const char* path)
        : m_file(path, CFile::modeRead | CFile::shareDenyWrite),
          m_format(ReadKivBookFormat(m_file)),
          m_archive(&m_file, CArchive::load, kCacheBufferSize),
          m_context(m_archive, m_format)
    {
    }

    bool IsCurrentFormat() const { return m_format == CKivBookReadContext::format2; }
    // The book information alone, or the whole book.
    template <typename Record>
    std::unique_ptr<Record> Read()
    {
        return std::make_unique<Record>(m_archive);
    }

private:
    CFile m_file;
    int m_format;
    CArchive m_archive;
    CKivBookReadContext m_context;
};

// Asks for the area's CD-ROM as long as its data folder is missing.
void AwaitDataFolder(const CKivSettings& settings)
{
    if (settings.GetBlrDriveType() != KIV_DRIVE_CDROM)
        return;
    const CString folder = settings.GetBlrPath();
    if (IsDirectory(folder))
        return;
    CString title;
    settings.GetString(IDS_SEC_KIVBOOK, IDS_KEY_TITLE, title, TRUE);
    CString prompt;
    prompt.LoadString(IDS_INSERT_CDROM_RETRY);
    CString text;
    text.Format(prompt, title.GetString());
    while (!IsDirectory(folder)) {
        if (MessageBox(0, text, nullptr, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY)
            throw CINIFileException(CINIFileException::userCancelled, settings.GetDirectory());
    }
}

// Writes the book to the area's cache file, whole or not at all, and
// records it in the INI file; returns the cache's path.
CString WriteCache(CKivBook& book, CKivSettings& settings)
{
    CString name;
    name.LoadString(IDS_SERIALFILE_NAME);
    const CString path = settings.GetDirectory() + name;
    CMemFile memory;
    CArchive ar(&memory, CArchive::store, kCacheBufferSize);
    book.Serialize(ar);
    ar.Close();
    const std::vector<BYTE> bytes = memory.GetBytes();
    const std::string native = platform::files::NativePath(path.str());
    const int error = native.empty() ? ENOENT
                                     : platform::files::WriteFileAtomically(
                                           native, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                                    bytes.size()));
    if (error != 0)
        throw CFileException(CFileException::ErrnoToCause(error), error, path);
    settings.SetSerialFile(path);
    return path;
}

} // namespace

std::unique_ptr<CKivBookInfo> LoadBookInfo(const char* iniFile)
{
    CKivSettings settings(iniFile);
    const CString oldCache = settings.m_strSerialFile;
    CFileStatus status;
    if (!oldCache.IsEmpty() && !CFile::GetStatus(oldCache, status))
        settings.SetSerialFile("");

    std::unique_ptr<CKivBook> book;
    const bool cached = !settings.m_strSerialFile.IsEmpty();
    if (cached) {
        CCacheReader reader(oldCache);
        if (reader.IsCurrentFormat())
            return reader.Read<CKivBookInfo>();
        book = reader.Read<CKivBook>();
    } else {
        AwaitDataFolder(settings);
        book = std::make_unique<CKivBook>(settings, nullptr);
    }

    const CString cache = WriteCache(*book, settings);
    // An old cache goes only once the new one is in place, and not when the
    // new one took its name.
    if (cached && platform::files::NativePath(oldCache.str()) != platform::files::NativePath(cache.str())) {
        try {
            CFile::Remove(oldCache);
        } catch (const CFileException&) {
            // A stale file that the INI file no longer names does no harm.
        }
    }
    return std::make_unique<CKivBookInfo>(static_cast<const CKivBookInfo&>(*book));
}

std::unique_ptr<CKivBook> LoadBook(const char* iniFile)
{
    try {
        const CKivSettings settings(iniFile);
        if (settings.m_strSerialFile.IsEmpty())
            return nullptr;
        CCacheReader reader(settings.m_strSerialFile);
        return reader.Read<CKivBook>();
    } catch (const CException&) {
        std::fputs("KivBook Serial in Exception\n", stdout);
        std::fflush(stdout);
        return nullptr;
    }
}

} // namespace control98
