/*
 * Gathers two catalogues and a palette list when the shelf is built, then answers by area code.
 * Opening, closing and information requests go through CatalogueOf, which prefers the installed
 * catalogue, while adding and removing touch the user catalogue alone. Palettes are read before
 * the catalogues and in their own try block, so trouble there leaves the areas available.
 */
#include "kivbookshelf.h"

#include "kivbookcatalog.h"
#include "kivsettings.h"

#include "foundation/inifile.h"
#include "foundation/palettelist.h"
#include "foundation/stringids.h"

namespace control98 {

CKivBookShelf::CKivBookShelf(const char* installationKey, const char* valueGroup, const char* valueName,
                             const char* subkey)
{
    CString key = installationKey;
    if (subkey && *subkey)
        key += CString("\\") + subkey;
    try {
        ReadRegistryString(key, valueName, m_strIniFile);
        ReadPaletteList();
    } catch (const CException&) {
        // Without its INI file or palette list the installation has no palettes.
    }
    m_pInstalled = std::make_unique<CKivBookCatalog>(installationKey, valueGroup, valueName);
    m_pUser = std::make_unique<CKivBookCatalog>();
}

CKivBookShelf::~CKivBookShelf() = default;

void CKivBookShelf::ReadPaletteList()
{
    CINIFile(m_strIniFile).GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPALETTELIST, m_strPaletteListFile, TRUE);
    m_paletteList.DeleteAll();
    // Each palette is released from its unique_ptr into the list, which owns it from then on.
    for (std::unique_ptr<CKivPaletteFile>& palette :
         ::ReadPaletteList(m_strPaletteListFile, PaletteListFaults::leaveOut))
        m_paletteList.AddTail(palette.release());
}

CKivBookCatalog& CKivBookShelf::CatalogueOf(const CString& code) const
{
    // A code in neither catalogue ends at the user one, whose own lookup then answers null or
    // FALSE; a code in both reaches the installed area.
    return m_pInstalled->Lookup(code) ? *m_pInstalled : *m_pUser;
}

CKivBookInfo* CKivBookShelf::GetEntryData(const CString& code) const
{
    return CatalogueOf(code).GetEntryData(code);
}

CKivBook* CKivBookShelf::OpenBook(const CString& code)
{
    return CatalogueOf(code).OpenBook(code);
}

BOOL CKivBookShelf::CloseBook(const CString& code)
{
    return CatalogueOf(code).CloseBook(code);
}

BOOL CKivBookShelf::AddBook(const CString& code, const char* iniFile)
{
    return m_pUser->AddEntry(code, iniFile);
}

BOOL CKivBookShelf::RemoveBook(const CString& code)
{
    return m_pUser->RemoveEntry(code);
}

} // namespace control98
