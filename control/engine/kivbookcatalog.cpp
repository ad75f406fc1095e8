/*
 * Keeps map books by area code and reads their descriptions and contents through the archive
 * loaders. Build and AddEntry load a description, wrap it in an entry and pass it to File;
 * MoveEntry passes on an entry taken from another catalogue. A code stands both as a key of
 * m_entries and in m_names, so the removals here update the two together.
 */
#include "kivbookcatalog.h"

#include "kivbooksettings.h"
#include "kivcatalogentry.h"

#include "foundation/bookkeys.h"
#include "foundation/kivbook.h"
#include "foundation/kivbookarchiveload.h"

#include <cstdio>

namespace vstrnct2 {

namespace {

// A book's entry, or null when it has no description to file.
std::unique_ptr<CKivCatalogEntry> NewEntry(const char* iniPath)
{
    std::unique_ptr<CKivBookInfo> info = CKivBookCatalog::LoadBook(iniPath);
    if (!info)
        return nullptr;
    return std::make_unique<CKivCatalogEntry>(std::move(info), iniPath);
}

} // namespace

CKivBookCatalog::CKivBookCatalog() = default;
// Defined here, where the entry type is complete, because the header only declares it.
CKivBookCatalog::~CKivBookCatalog() = default;

void CKivBookCatalog::Build(const char* keyPath, const char* group, const char* valueName)
{
    for (const CString& subkey : BookSubkeys(keyPath)) {
        // The try lies inside the loop, so an exception from the registry, the description or the
        // settings costs just that one book.
        try {
            CString iniPath;
            ReadRegistryString(CString(keyPath) + "\\" + subkey + "\\" + group, valueName, iniPath);
            if (std::unique_ptr<CKivCatalogEntry> entry = NewEntry(iniPath))
                File(AreaCode(subkey), std::move(entry));
        } catch (...) {
            // The book cannot be used here; the others can.
        }
    }
}

BOOL CKivBookCatalog::AddEntry(const char* code, const char* iniPath)
{
    std::unique_ptr<CKivBookInfo> info;
    try {
        info = LoadBook(iniPath);
    } catch (...) {
        return FALSE;
    }
    if (!info)
        return FALSE;
    return File(Upper(code), std::make_unique<CKivCatalogEntry>(std::move(info), iniPath));
}

BOOL CKivBookCatalog::RemoveEntry(const char* code)
{
    const CString upper = Upper(code);
    const auto found = m_entries.find(upper);
    // The entry owns its open book, so erasing it while opens are counted would free the book
    // under its users.
    if (found == m_entries.end() || found->second->m_nRefs > 0)
        return FALSE;
    m_entries.erase(found);
    RemoveName(upper);
    return TRUE;
}

void CKivBookCatalog::RemoveName(const CString& code)
{
    for (int i = 0; i < m_names.GetSize(); ++i) {
        if (m_names[i] == code) {
            m_names.RemoveAt(i);
            return;
        }
    }
}

BOOL CKivBookCatalog::MoveEntry(CKivBookCatalog& from, const char* code)
{
    const CString upper = Upper(code);
    const auto moving = from.m_entries.find(upper);
    if (moving == from.m_entries.end() || moving->second->m_nRefs > 0)
        return FALSE;
    // Checked before anything is taken out: once the entry has left the other catalogue, a refusal
    // by File could no longer leave both as they were.
    const CKivCatalogEntry* filed = Find(upper);
    if (filed && filed->m_nRefs > 0)
        return FALSE;
    std::unique_ptr<CKivCatalogEntry> entry = std::move(moving->second);
    from.m_entries.erase(moving);
    from.RemoveName(upper);
    return File(upper, std::move(entry));
}



const CString* CKivBookCatalog::GetEntryPath(const char* code) const
{
    const CKivCatalogEntry* entry = Find(code);
    // The pointer leads into the entry and lasts no longer than it. A known book without a CD-ROM
    // root gives an empty string, not null.
    return entry ? &entry->m_strDataRoot : nullptr;
}



BOOL CKivBookCatalog::ChangeDrive(const char* code, const char* drive)
{
    CKivCatalogEntry* entry = Find(code);
    return entry ? entry->ChangeDrive(drive) : FALSE;
}

BOOL CKivBookCatalog::GetDriveChanged(const char* code) const
{
    const CKivCatalogEntry* entry = Find(code);
    return entry ? entry->m_bDriveChanged : FALSE;
}

std::unique_ptr<CKivBookInfo> CKivBookCatalog::LoadBook(const char* iniPath)
{
    CKivBookSettings settings(iniPath);
    // The callback also writes the archive path to the INI file, so the separate settings that an
    // entry opens afterwards can read it from there.
    return LoadBookInfoThroughArchive(settings, iniPath, settings.m_strSerialFile,
                                      [&settings](const char* path) { settings.SetSerialFile(path); });
}

std::unique_ptr<CKivBook> CKivBookCatalog::LoadBookFile(const char* iniPath)
{
    try {
        CKivBookSettings settings(iniPath);
        return LoadBookThroughArchive(settings, iniPath, settings.m_strSerialFile,
                                      [&settings](const char* path) { settings.SetSerialFile(path); });
    } catch (const CArchiveException&) {
        // Caught first so that an archive's exception skips the report below.
        throw;
    } catch (...) {
        std::fputs("KivBook Serial in Exception\n", stdout);
        std::fflush(stdout);
        throw;
    }
}

} // namespace vstrnct2

// The one instantiation of the base class for these types, matching the extern declaration in the
// header.
template class CKivBookEntries<vstrnct2::CKivBookCatalog, vstrnct2::CKivCatalogEntry>;
