#include "kivbookcache.h"

#include "kivsettings.h"

#include "foundation/kivbook.h"
#include "foundation/kivbookarchivefile.h"
#include "foundation/kivbookdescription.h"
#include "foundation/stringids.h"

#include "platform/core/file.h"

#include <cstdio>

namespace control98 {

namespace {

// Writes the book to the area's cache file, whole or not at all, and
// records it in the INI file; returns the cache's path.
CString WriteCache(CKivBook& book, CKivSettings& settings)
{
    CString name;
    name.LoadString(IDS_SERIALFILE_NAME);
    const CString path = settings.GetDirectory() + name;
    if (!WriteBookArchive(book, path))
        throw CFileException(CFileException::generic, -1, path);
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
        CKivBookArchiveReader reader(oldCache);
        if (reader.IsCurrentFormat())
            return reader.Read<CKivBookInfo>();
        book = reader.Read<CKivBook>();
    } else {
        book = BuildBookAwaitingDisc(settings, iniFile);
    }

    const CString cache = WriteCache(*book, settings);
    // An old cache goes only once the new one is in place, and not when the
    // new one took its name.
    if (cached && !SameFile(oldCache, cache)) {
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
        CKivBookArchiveReader reader(settings.m_strSerialFile);
        return reader.Read<CKivBook>();
    } catch (const CException&) {
        std::fputs("KivBook Serial in Exception\n", stdout);
        std::fflush(stdout);
        return nullptr;
    }
}

} // namespace control98
