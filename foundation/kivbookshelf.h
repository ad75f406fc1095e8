#pragma once
// The program's shelf of map books: the environment INI file the registry
// names, the map palettes its palette list names, the catalogue of the
// books installed (announced in the registry) and the catalogue of books
// added while the program runs. Built once at start-up, while the wait
// dialog shows, and kept until exit; it owns its palettes and catalogues.
// User-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <memory>
#include <vector>

class CKivBookCatalog;
class CKivBookInfo;
class CKivPaletteFile;

class CKivBookShelf : public CObject {
public:
    // Reads the environment INI path from the value of the key (below
    // HKEY_LOCAL_MACHINE, with "\subKey" when one is given), loads the
    // environment and builds the installed catalogue from the key's book
    // subkeys, whose subkey "group" holds the same value. A missing
    // registry value, environment file, palette list or palette raises its
    // exception to the caller.
    CKivBookShelf(const char* keyPath, const char* group, const char* valueName, const char* subKey = nullptr);
    ~CKivBookShelf() override;
    CKivBookShelf(const CKivBookShelf&) = delete;
    CKivBookShelf& operator=(const CKivBookShelf&) = delete;

    // Reads the palette list's path ("blrpalettelist", required) from the
    // environment and loads the palettes.
    void LoadEnvironment(const char* iniPath);
    // The palettes of m_strPaletteList (palettelist.h), in place of those
    // loaded before; none are left when it raises.
    void ReadPaletteList();

    // The description from the installed catalogue, else the added one.
    CKivBookInfo* GetEntryData(const char* code) const;
    BOOL AddBook(const char* code, const char* iniPath);
    // TRUE for a book added at run time that is not installed.
    BOOL IsAddedBook(const char* code) const;

    CString m_strIniPath;
    CString m_strPaletteList;
    std::vector<std::unique_ptr<CKivPaletteFile>> m_palettes;  // in list order
    std::unique_ptr<CKivBookCatalog> m_pInstalled;
    std::unique_ptr<CKivBookCatalog> m_pAdded;
};
