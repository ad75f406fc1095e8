/*
 * Keeps the installed areas by code, each with its book information loaded on filing and its whole
 * book only while it is open. The constructor fills the catalog from the registry, AddEntry and
 * RemoveEntry change it later, and OpenBook and CloseBook count a book's users. The map and the
 * name list hold the same codes, which File and RemoveEntry keep in step.
 */
#include "kivbookcatalog.h"

#include "kivbookcache.h"
#include "kivbookentry.h"

#include "foundation/bookkeys.h"
#include "foundation/inifile.h"
#include "foundation/kivbook.h"

#include <algorithm>
#include <vector>

namespace control98 {

namespace {

// The subkeys of the installation key that name areas, in ascending byte
// order, whatever order the registry lists them in.
std::vector<CString> AreaSubkeys(const char* installationKey)
{
    std::vector<CString> subkeys = BookSubkeys(installationKey);
    std::stable_sort(subkeys.begin(), subkeys.end());
    return subkeys;
}

} // namespace

CKivBookCatalog::CKivBookCatalog() = default;

CKivBookCatalog::CKivBookCatalog(const char* installationKey, const char* valueGroup, const char* valueName)
{
    for (const CString& subkey : AreaSubkeys(installationKey)) {
        // The try lies inside the loop, and File comes last in it, so an area that fails to load
        // leaves no code behind.
        try {
            CString path;
            path.Format("%s\\%s\\%s", installationKey, subkey.GetString(), valueGroup);
            CString iniFile;
            ReadRegistryString(path, valueName, iniFile);
            auto entry = std::make_unique<CKivBookEntry>(LoadBookInfo(iniFile), iniFile);
            File(AreaCode(subkey), std::move(entry));
        } catch (const CException&) {
            // The area cannot be used here; the others can.
        }
    }
}

CKivBookCatalog::~CKivBookCatalog() = default;

void CKivBookCatalog::File(const CString& code, std::unique_ptr<CKivBookEntry> entry)
{
    // Indexing creates an empty slot for a new code, so null marks a first filing. A replaced
    // entry keeps its place in the name list and is not listed twice.
    std::unique_ptr<CKivBookEntry>& filed = m_entries[code];
    if (!filed)
        m_names.Add(code);
    filed = std::move(entry);
}

void CKivBookCatalog::CopyNames(CStringArray& names) const
{
    for (const CString& code : m_names)
        names.Add(code);
}

CKivBookEntry* CKivBookCatalog::Lookup(const CString& code) const
{
    const auto found = m_entries.find(code);
    return found == m_entries.end() ? nullptr : found->second.get();
}

CKivBookInfo* CKivBookCatalog::GetEntryData(const CString& code) const
{
    const CKivBookEntry* entry = Lookup(code);
    return entry ? entry->m_pBookInfo.get() : nullptr;
}

CKivBook* CKivBookCatalog::OpenBook(const CString& code)
{
    CKivBookEntry* entry = Lookup(code);
    if (!entry)
        return nullptr;
    // Only the first user loads the book. A failed load leaves the count at 0, so the next call
    // tries again.
    if (entry->m_nRefs == 0) {
        entry->m_pBook = LoadBook(entry->m_strIniFile);
        if (!entry->m_pBook)
            return nullptr;
    }
    ++entry->m_nRefs;
    return entry->m_pBook.get();
}

BOOL CKivBookCatalog::CloseBook(const CString& code)
{
    CKivBookEntry* entry = Lookup(code);
    if (!entry || entry->m_nRefs == 0)
        return FALSE;
    // After two opens the first close leaves the count at 1 and the second frees the book;
    // pointers from OpenBook are invalid from then on.
    if (--entry->m_nRefs == 0)
        entry->m_pBook.reset();
    return TRUE;
}

BOOL CKivBookCatalog::AddEntry(const CString& code, const char* iniFile)
{
    CString upper = code;
    upper.MakeUpper();
    const CKivBookEntry* filed = Lookup(upper);
    // Filing over an open entry would destroy the book its users still point to.
    if (filed && filed->m_nRefs > 0)
        return FALSE;
    // Loaded before filing, so an exception from here reaches the caller with the earlier entry
    // still in place.
    auto entry = std::make_unique<CKivBookEntry>(LoadBookInfo(iniFile), iniFile);
    File(upper, std::move(entry));
    return TRUE;
}

BOOL CKivBookCatalog::RemoveEntry(const CString& code)
{
    CString upper = code;
    upper.MakeUpper();
    const auto found = m_entries.find(upper);
    if (found == m_entries.end() || found->second->m_nRefs > 0)
        return FALSE;
    m_entries.erase(found);
    // Runs downwards because RemoveAt shifts the later names, which have been checked already.
    for (int i = m_names.GetUpperBound(); i >= 0; --i)
        if (m_names[i] == upper)
            m_names.RemoveAt(i);
    return TRUE;
}

} // namespace control98
