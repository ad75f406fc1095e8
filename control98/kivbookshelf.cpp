#include "kivbookshelf.h"

#include "kivbookcatalog.h"
#include "kivsettings.h"

#include "foundation/inifile.h"
#include "foundation/stringids.h"

#include "platform/core/stdiofile.h"

#include <algorithm>
#include <cstdio>

namespace control98 {

namespace {

constexpr UINT kLineSize = 256;

CString FolderOf(const CString& path)
{
    return path.Left(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
}

} // namespace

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
    m_strPaletteListFile = ReadEnvironPath(CINIFile(m_strIniFile), IDS_KEY_BLRPALETTELIST);
    m_paletteList.DeleteAll();
    CStdioFile list(m_strPaletteListFile, CFile::modeRead | CFile::typeText);
    const CString folder = FolderOf(m_strPaletteListFile);
    char line[kLineSize];
    char name[kLineSize];
    char file[kLineSize];
    while (list.ReadString(line, sizeof line)) {
        if (line[0] == '#' || std::sscanf(line, "%255s %255s", name, file) != 2)
            continue;
        try {
            auto palette = std::make_unique<CKivPaletteFile>(folder + file, name);
            m_paletteList.AddTail(palette.release());
        } catch (const CException&) {
            // One palette that cannot be read leaves the others.
        }
    }
}

CKivBookCatalog& CKivBookShelf::CatalogueOf(const CString& code) const
{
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
