/*
 * Joins the palettes and two book catalogues, and sends each request by area code to the catalogue
 * that has it. The constructor loads the environment before it builds the installed catalogue, so
 * a failure there raises before a book is filed. Adding and removing touch only the user's
 * catalogue.
 */
#include "kivbookshelf.h"

#include "kivbookcatalog.h"

#include "foundation/environsettings.h"
#include "foundation/kivbook.h"
#include "foundation/kivpalettefile.h"
#include "foundation/palettelist.h"
#include "foundation/stringids.h"

namespace vstrnct2 {

CKivBookShelf::CKivBookShelf(const char* keyPath, const char* group, const char* valueName, const char* subKey)
{
    CString path(keyPath);
    if (subKey && *subKey)
        path += CString("\\") + subKey;
    CString iniPath;
    ReadRegistryString(path, valueName, iniPath);
    LoadEnvironment(iniPath);
    m_pInstalled = std::make_unique<CKivBookCatalog>();
    m_pInstalled->Build(path, group, valueName);
    m_pAdded = std::make_unique<CKivBookCatalog>();
}

CKivBookShelf::~CKivBookShelf() = default;

void CKivBookShelf::LoadEnvironment(const char* iniPath)
{
    m_strIniPath = iniPath;
    const CEnvironSettings environment(m_strIniPath);
    environment.GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPALETTELIST, m_strPaletteList, FALSE);
    // The old palettes are freed before the new list is read, so pointers to them end here, and a
    // read that raises leaves the shelf with none.
    m_palettes.clear();
    m_palettes = ReadPaletteList(m_strPaletteList);
}

void CKivBookShelf::LoadPaletteList()
{
    // Passes a copy, because LoadEnvironment assigns its argument to m_strIniPath itself.
    LoadEnvironment(CString(m_strIniPath));
}

CKivBookCatalog* CKivBookShelf::CatalogueOf(const char* code) const
{
    // A code filed in both catalogues means the installed book, for closing as for opening.
    if (m_pInstalled->Find(code))
        return m_pInstalled.get();
    return m_pAdded->Find(code) ? m_pAdded.get() : nullptr;
}

CKivBookInfo* CKivBookShelf::GetEntryData(const char* code) const
{
    const CKivBookCatalog* catalogue = CatalogueOf(code);
    return catalogue ? catalogue->GetEntryData(code) : nullptr;
}

CKivBook* CKivBookShelf::OpenBook(const char* code)
{
    CKivBookCatalog* catalogue = CatalogueOf(code);
    return catalogue ? catalogue->OpenBook(code) : nullptr;
}

BOOL CKivBookShelf::CloseBook(const char* code)
{
    CKivBookCatalog* catalogue = CatalogueOf(code);
    return catalogue ? catalogue->CloseBook(code) : FALSE;
}

BOOL CKivBookShelf::AddBook(const char* code, const char* iniPath)
{
    return m_pAdded->AddEntry(code, iniPath);
}

BOOL CKivBookShelf::RemoveBook(const char* code)
{
    return m_pAdded->RemoveEntry(code);
}

} // namespace vstrnct2
