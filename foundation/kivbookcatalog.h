#pragma once
// The catalogue of map books: each book's description, known from the start,
// and its whole model, loaded when a view first opens the book by its area
// code ("KIV30") and freed when the last view closes it.
//
// A book's description comes from its archive ("Kivbook.srl") when it has
// one that can be read; else the book is built from its text description,
// its archive written beside its INI file for the next start (in place of
// a damaged one), and only the description kept (kivbookarchiveload.h).
// Books whose data lie on a CD-ROM ask for the disc through the message box
// (platform/win/messagebox.h), which tests answer.
//
// The shelf owns its catalogues; a catalogue owns its entries, an entry its
// description and open book. User-interface thread only.

#include "kivbookentries.h"

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <map>
#include <memory>

class CContentsSettings;
class CKivBook;
class CKivBookInfo;

class CKivCatalogEntry : public CObject {
public:
    // Takes the description; opens the book's contents settings (raising
    // what they raise) and finds the CD-ROM root.
    CKivCatalogEntry(std::unique_ptr<CKivBookInfo> info, const char* iniPath);
    ~CKivCatalogEntry() override;

    std::unique_ptr<CKivBookInfo> m_pInfo;
    std::unique_ptr<CKivBook> m_pBook;  // null while m_nRefs is 0
    CString m_strIniPath;
    LONG m_nRefs = 0;  // opens not yet closed
    std::unique_ptr<CContentsSettings> m_pContents;
    // The root ("Q:\") of the CD-ROM drive that holds the book's images, or
    // empty when they lie on no CD-ROM.
    CString m_strCdRoot;
};

class CKivBookCatalog : public CKivBookEntries<CKivBookCatalog, CKivCatalogEntry> {
public:
    CKivBookCatalog();
    ~CKivBookCatalog();
    CKivBookCatalog(const CKivBookCatalog&) = delete;
    CKivBookCatalog& operator=(const CKivBookCatalog&) = delete;

    // Files every book announced below the key (HKEY_LOCAL_MACHINE): each
    // subkey whose name holds "kv", without regard to case, whose subkey
    // "group" names the book's INI file in "valueName". A subkey
    // "KV101-Kanto" files its book as "KIV1010". A book that cannot be read
    // is left out, with the reason on standard error; the others stay.
    void Build(const char* keyPath, const char* group, const char* valueName);
    // Files the book under the upper-cased code; FALSE, filing nothing, when
    // its description cannot be read or a book of that code is open.
    BOOL AddEntry(const char* code, const char* iniPath);

    // The description of the book of the INI file, from its archive or else
    // built from its text description, after which its archive is written.
    // Raises CINIFileException (cause 7 when the user declines to insert the
    // CD-ROM) and what building the book raises; a damaged archive only
    // makes it build the book.
    static std::unique_ptr<CKivBookInfo> LoadBook(const char* iniPath);
    // The whole book, from its archive; from its text description when it
    // has no archive or its archive cannot be read, a damaged one being
    // replaced.
    static std::unique_ptr<CKivBook> LoadBookFile(const char* iniPath);

    using CKivBookEntries::m_entries;
    using CKivBookEntries::m_names;

private:
    using CKivBookEntries::Find;
};

extern template class CKivBookEntries<CKivBookCatalog, CKivCatalogEntry>;
