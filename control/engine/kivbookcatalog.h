#pragma once
// A second-edition catalogue of map books by area code ("KIV900"): the
// books installed below a registry key, or the user's books added at run
// time. A book is loaded at its first open and freed at its last close.
// An entry is never filed without a description, and a code stands once:
// filing it again replaces its entry, except while that entry's book is
// open, which would leave its users with a freed book.
// Owned by the book shelf (or, while merging installations, by the control
// module); user-interface thread only.

#include "foundation/kivbookentries.h"

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"

#include <map>
#include <memory>

class CKivBook;
class CKivBookInfo;

namespace vstrnct2 {

class CKivCatalogEntry;

class CKivBookCatalog : public CKivBookEntries<CKivBookCatalog, CKivCatalogEntry> {
public:
    CKivBookCatalog();
    ~CKivBookCatalog();
    CKivBookCatalog(const CKivBookCatalog&) = delete;
    CKivBookCatalog& operator=(const CKivBookCatalog&) = delete;

    // Files every book announced below the key (HKEY_LOCAL_MACHINE), in the
    // order the registry lists them: each subkey whose name holds "kv",
    // without regard to case, names in its subkey "group" the book's INI
    // file in "valueName"; "KV101-Kanto" files its book as "KIV1010". A
    // book that cannot be read is left out; without the key none is filed.
    void Build(const char* keyPath, const char* group, const char* valueName);
    // Files the book of the INI file under the upper-cased code; FALSE,
    // filing nothing, when its description cannot be read (the CD-ROM
    // request declined included) or the book filed under the code is open.
    // Raises what the book's settings raise after its description was read.
    BOOL AddEntry(const char* code, const char* iniPath);
    // Takes the code's entry out; FALSE for an unknown code, and while its
    // book is open.
    BOOL RemoveEntry(const char* code);
    // Files the other catalogue's entry of the code here, as AddEntry files
    // a book; FALSE, leaving both as they were, where AddEntry would refuse.
    BOOL MoveEntry(CKivBookCatalog& from, const char* code);

    // The book's data root; null for an unknown code.
    const CString* GetEntryPath(const char* code) const;

    // CKivCatalogEntry::ChangeDrive; FALSE for an unknown code.
    BOOL ChangeDrive(const char* code, const char* drive);
    // Whether the user moved the book to another drive; FALSE for an unknown code.
    BOOL GetDriveChanged(const char* code) const;

    // The description of the book of the INI file, from its archive or else
    // built from its text description, after which its archive is written
    // (foundation/kivbookarchiveload.h); the CD-ROM request is the
    // control's message 639. Raises CINIFileException (cause 7 when the user
    // declines to insert the CD-ROM) and what building the book raises.
    static std::unique_ptr<CKivBookInfo> LoadBook(const char* iniPath);
    // The whole book, from its archive or its text description. What it
    // raises passes on; anything but an archive's exception is first
    // reported as "KivBook Serial in Exception" on the standard output.
    static std::unique_ptr<CKivBook> LoadBookFile(const char* iniPath);

private:
    void RemoveName(const CString& code);
};

} // namespace vstrnct2

extern template class CKivBookEntries<vstrnct2::CKivBookCatalog, vstrnct2::CKivCatalogEntry>;
