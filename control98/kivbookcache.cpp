/*
 * Loads an area's book information or whole book by reading its settings and giving the shared
 * archive loader the cache's path and a callback that records a new one. LoadBookInfo lets
 * exceptions through to its caller; LoadBook turns a CException into null.
 */
#include "kivbookcache.h"

#include "kivsettings.h"

#include "foundation/kivbook.h"
#include "foundation/kivbookarchiveload.h"

#include <cstdio>

namespace control98 {

std::unique_ptr<CKivBookInfo> LoadBookInfo(const char* iniFile)
{
    CKivSettings settings(iniFile);
    return LoadBookInfoThroughArchive(settings, iniFile, settings.m_strSerialFile,
                                      [&settings](const char* path) { settings.SetSerialFile(path); });
}

std::unique_ptr<CKivBook> LoadBook(const char* iniFile)
{
    try {
        CKivSettings settings(iniFile);
        return LoadBookThroughArchive(settings, iniFile, settings.m_strSerialFile,
                                      [&settings](const char* path) { settings.SetSerialFile(path); });
    } catch (const CException&) {
        std::fputs("KivBook Serial in Exception\n", stdout);
        std::fflush(stdout);
        return nullptr;
    }
}

} // namespace control98
