#pragma once
// The map control module's record of the map areas a machine has: the
// installed areas from the registry, the user areas that hosts add at run
// time, and the palettes the installation's INI file lists. The engine and
// the automation objects open and release the areas' books through it.
// Built once by the module's shared data and deleted when the module ends;
// user-interface thread only.

#include "foundation/kivownedlist.h"
#include "foundation/kivpalettefile.h"

#include "platform/core/cstring.h"

#include <memory>

class CKivBook;
class CKivBookInfo;

namespace control98 {

class CKivBookCatalog;

class CKivBookShelf {
public:
    // Reads the installation's INI file from the value of the installation
    // key (and subkey, when one is given) below HKEY_LOCAL_MACHINE, then its
    // palette list and the installed areas; the user areas start empty.
    // Never raises: what cannot be read is left out.
    CKivBookShelf(const char* installationKey, const char* valueGroup, const char* valueName,
                  const char* subkey = nullptr);
    ~CKivBookShelf();
    CKivBookShelf(const CKivBookShelf&) = delete;
    CKivBookShelf& operator=(const CKivBookShelf&) = delete;

    // The area's book information from the installed areas, else from the
    // user areas; null when neither holds the code.
    CKivBookInfo* GetEntryData(const CString& code) const;
    // As the catalogue's, in the installed areas when they hold the code,
    // else in the user areas; null or FALSE when neither does.
    CKivBook* OpenBook(const CString& code);
    BOOL CloseBook(const CString& code);
    // The user areas' AddEntry and RemoveEntry.
    BOOL AddBook(const CString& code, const char* iniFile);
    BOOL RemoveBook(const CString& code);

    const CKivOwnedList<CKivPaletteFile>& GetPaletteList() const { return m_paletteList; }

    CString m_strIniFile;           // the installation's INI file, or empty
    CString m_strPaletteListFile;   // its "blrpalettelist", as a path
    CKivOwnedList<CKivPaletteFile> m_paletteList;
    std::unique_ptr<CKivBookCatalog> m_pInstalled;
    std::unique_ptr<CKivBookCatalog> m_pUser;

private:
    // The palette list read as the program reads it (foundation/
    // palettelist.h), but that a line without both words, and a palette
    // file that cannot be read, are left out.
    void ReadPaletteList();
    CKivBookCatalog& CatalogueOf(const CString& code) const;
};

} // namespace control98
