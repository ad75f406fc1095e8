/*
 * Resolves where the map data lies and answers which book a code stands for. Construction runs as
 * a chain: the registry gives the INI path, the INI the palette list, and the list the palettes;
 * then the installed catalogue is built and an empty one is set up for AddBook. Lookups ask the
 * installed catalogue first, so it hides an added book of the same code.
 */
#include "kivbookshelf.h"

#include "environsettings.h"
#include "kivbookcatalog.h"
#include "kivpalettefile.h"
#include "palettelist.h"
#include "stringids.h"

CKivBookShelf::CKivBookShelf(const char* keyPath, const char* group, const char* valueName, const char* subKey)
{
    CString path(keyPath);
    if (subKey && *subKey)
        path += CString("\\") + subKey;
    ReadRegistryString(path, valueName, m_strIniPath);
    LoadEnvironment(m_strIniPath);
    m_pInstalled = std::make_unique<CKivBookCatalog>();
    m_pInstalled->Build(path, group, valueName);
    m_pAdded = std::make_unique<CKivBookCatalog>();
}

CKivBookShelf::~CKivBookShelf() = default;

void CKivBookShelf::LoadEnvironment(const char* iniPath)
{
    const CEnvironSettings environment(iniPath);
    environment.GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPALETTELIST, m_strPaletteList, FALSE);
    ReadPaletteList();
}

void CKivBookShelf::ReadPaletteList()
{
    // Emptied before the read, because a throw skips the assignment and would leave the old
    // palettes in place.
    m_palettes.clear();
    m_palettes = ::ReadPaletteList(m_strPaletteList);
}

CKivBookInfo* CKivBookShelf::GetEntryData(const char* code) const
{
    if (CKivBookInfo* info = m_pInstalled->GetEntryData(code))
        return info;
    return m_pAdded->GetEntryData(code);
}

BOOL CKivBookShelf::AddBook(const char* code, const char* iniPath)
{
    return m_pAdded->AddEntry(code, iniPath);
}

BOOL CKivBookShelf::IsAddedBook(const char* code) const
{
    return !m_pInstalled->GetEntryInfo(code) && m_pAdded->GetEntryInfo(code);
}
