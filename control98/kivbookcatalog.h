#pragma once
// A catalogue of the map control's areas, by area code ("KIV1010"): the
// areas installed on the machine, read from the registry, or the user
// areas that hosts add at run time. It opens an area's book on its first
// opening and deletes it at its last closing.
// Owned by the book shelf; user-interface thread only.

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"

#include <map>
#include <memory>

class CKivBook;
class CKivBookInfo;

namespace control98 {

class CKivBookEntry;

class CKivBookCatalog {
public:
    // Empty.
    CKivBookCatalog();
    // The installed areas: each subkey of the installation key (below
    // HKEY_LOCAL_MACHINE) whose name, lower-cased, holds "kv", in ascending
    // byte order, names in its value group the value with the area's INI
    // file; the subkey "kv101-xyz" is the area "KIV1010". An area whose
    // value, settings or book cannot be read is left out; without the key
    // the catalogue is empty.
    CKivBookCatalog(const char* installationKey, const char* valueGroup, const char* valueName);
    ~CKivBookCatalog();
    CKivBookCatalog(const CKivBookCatalog&) = delete;
    CKivBookCatalog& operator=(const CKivBookCatalog&) = delete;

    // Appends every code in catalogue order.
    void CopyNames(CStringArray& names) const;
    // The entry filed under exactly this code (codes are kept in upper
    // case), or null.
    CKivBookEntry* Lookup(const CString& code) const;
    // The entry's book information, or null for an unknown code.
    CKivBookInfo* GetEntryData(const CString& code) const;
    // The area's book, loaded from its cache at the first opening; each
    // opening counts. Null for an unknown code or a book that could not be
    // loaded, which is not counted, so that the next opening tries again.
    CKivBook* OpenBook(const CString& code);
    // Counts one opening off and deletes the book with the last one; FALSE
    // for an unknown code or an area that is not open.
    BOOL CloseBook(const CString& code);
    // Files the area of the INI file under the upper-cased code: in place
    // of an area already filed under it, keeping its place in the order,
    // else as the last. Refused (FALSE) while the area filed under the code
    // is open. Raises what LoadBookInfo and CKivBookEntry raise, leaving the
    // catalogue as it was.
    BOOL AddEntry(const CString& code, const char* iniFile);
    // Takes the area of the upper-cased code out of the catalogue; FALSE for
    // an unknown code, and while its book is open.
    BOOL RemoveEntry(const CString& code);

private:
    void File(const CString& code, std::unique_ptr<CKivBookEntry> entry);

    CStringArray m_names;  // codes in catalogue order, each once
    std::map<CString, std::unique_ptr<CKivBookEntry>> m_entries;
};

} // namespace control98
