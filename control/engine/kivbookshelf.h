#pragma once
// The second-edition control's shelf of map books, which every map control
// of a process shares through the control module: the environment INI file
// the registry names, the palettes its palette list names, the catalogue of
// the books installed below the registry key, and the user's catalogue of
// books added at run time. Owned by the control module; user-interface
// thread only.

#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <memory>
#include <vector>

class CKivBook;
class CKivBookInfo;
class CKivPaletteFile;

namespace vstrnct2 {

class CKivBookCatalog;

class CKivBookShelf : public CObject {
public:
    // Reads the environment INI path from the value of the key (below
    // HKEY_LOCAL_MACHINE, with "\subKey" when one is given), loads the
    // environment and builds the installed catalogue from the book subkeys
    // of that key; the user's catalogue starts empty. A missing registry
    // value, environment file, palette list or palette raises its exception.
    CKivBookShelf(const char* keyPath, const char* group, const char* valueName, const char* subKey = nullptr);
    ~CKivBookShelf() override;
    CKivBookShelf(const CKivBookShelf&) = delete;
    CKivBookShelf& operator=(const CKivBookShelf&) = delete;

    // Opens the environment INI file (which makes it of version "2.2"),
    // keeps its path, reads the palette list's path ("blrpalettelist",
    // required) and loads the palettes (foundation/palettelist.h).
    void LoadEnvironment(const char* iniPath);
    // LoadEnvironment again on the INI file kept.
    void LoadPaletteList();
    int GetPaletteCount() const { return static_cast<int>(m_palettes.size()); }

    // The description from the installed catalogue, else the user's.
    CKivBookInfo* GetEntryData(const char* code) const;
    // In the catalogue that knows the code, the installed one first; null
    // or FALSE when neither does.
    CKivBook* OpenBook(const char* code);
    BOOL CloseBook(const char* code);
    // The user's catalogue's AddEntry and RemoveEntry.
    BOOL AddBook(const char* code, const char* iniPath);
    BOOL RemoveBook(const char* code);

    CString m_strIniPath;
    CString m_strPaletteList;
    std::vector<std::unique_ptr<CKivPaletteFile>> m_palettes;  // in list order
    std::unique_ptr<CKivBookCatalog> m_pInstalled;
    std::unique_ptr<CKivBookCatalog> m_pAdded;  // the user's

private:
    CKivBookCatalog* CatalogueOf(const char* code) const;
};

} // namespace vstrnct2
