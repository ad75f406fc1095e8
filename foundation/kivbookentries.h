#pragma once
// The entries of a catalogue of map books, by upper-case area code in the
// order filed, and the opening and closing of their books: what the
// program's catalogue and the second-edition control's have in common.
// Entry holds m_strIniPath, m_pInfo (the description), m_pBook (the book
// while open) and m_nRefs (opens not yet closed); Catalogue, the deriving
// catalogue, loads a whole book with its static LoadBookFile(iniPath).
// Each catalogue instantiates this once, in its own source file, where the
// book and its entry are complete. User-interface thread only.

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"

#include <map>
#include <memory>

class CKivBook;
class CKivBookInfo;

template <class Catalogue, class Entry>
class CKivBookEntries {
public:
    int GetCount() const { return static_cast<int>(m_names.GetSize()); }
    // Appends every code, in the order the books were filed.
    void CopyNames(CStringArray& names) const;
    // FALSE and empty for an index out of range.
    BOOL GetName(int index, CString& name) const;
    // Null for an unknown code, as are the readers below: the book's INI
    // path, its description and its open book.
    const CString* GetEntryInfo(const char* code) const;
    CKivBookInfo* GetEntryData(const char* code) const;
    CKivBook* Lookup(const char* code) const;
    // The code's entry, or null; codes are looked up without regard to case.
    Entry* Find(const char* code) const;

    // The book, loaded at the first open; null for an unknown code. A book
    // that cannot be loaded raises what loading raised and stays closed.
    CKivBook* OpenBook(const char* code);
    // FALSE for an unknown code or a book not open; the last close frees it.
    BOOL CloseBook(const char* code);

protected:
    static CString Upper(const char* code)
    {
        CString upper(code);
        upper.MakeUpper();
        return upper;
    }
    // A code filed again replaces its entry, unless that entry's book is
    // open, which would leave its users with a freed book.
    BOOL File(const CString& code, std::unique_ptr<Entry> entry);

    CStringArray m_names;  // upper-case codes in the order filed, each once
    std::map<CString, std::unique_ptr<Entry>> m_entries;  // by upper-case code
};

template <class Catalogue, class Entry>
BOOL CKivBookEntries<Catalogue, Entry>::File(const CString& code, std::unique_ptr<Entry> entry)
{
    const auto found = m_entries.find(code);
    if (found == m_entries.end()) {
        m_entries.emplace(code, std::move(entry));
        m_names.Add(code);
        return TRUE;
    }
    if (found->second->m_nRefs > 0)
        return FALSE;
    found->second = std::move(entry);
    return TRUE;
}

template <class Catalogue, class Entry>
void CKivBookEntries<Catalogue, Entry>::CopyNames(CStringArray& names) const
{
    for (const CString& name : m_names)
        names.Add(name);
}

template <class Catalogue, class Entry>
BOOL CKivBookEntries<Catalogue, Entry>::GetName(int index, CString& name) const
{
    if (index < 0 || index >= m_names.GetSize()) {
        name.Empty();
        return FALSE;
    }
    name = m_names[index];
    return TRUE;
}

template <class Catalogue, class Entry>
Entry* CKivBookEntries<Catalogue, Entry>::Find(const char* code) const
{
    const auto found = m_entries.find(Upper(code));
    return found == m_entries.end() ? nullptr : found->second.get();
}

template <class Catalogue, class Entry>
const CString* CKivBookEntries<Catalogue, Entry>::GetEntryInfo(const char* code) const
{
    const Entry* entry = Find(code);
    return entry ? &entry->m_strIniPath : nullptr;
}

template <class Catalogue, class Entry>
CKivBookInfo* CKivBookEntries<Catalogue, Entry>::GetEntryData(const char* code) const
{
    const Entry* entry = Find(code);
    return entry ? entry->m_pInfo.get() : nullptr;
}

template <class Catalogue, class Entry>
CKivBook* CKivBookEntries<Catalogue, Entry>::Lookup(const char* code) const
{
    const Entry* entry = Find(code);
    return entry ? entry->m_pBook.get() : nullptr;
}

template <class Catalogue, class Entry>
CKivBook* CKivBookEntries<Catalogue, Entry>::OpenBook(const char* code)
{
    Entry* entry = Find(code);
    if (!entry)
        return nullptr;
    if (entry->m_nRefs == 0)
        entry->m_pBook = Catalogue::LoadBookFile(entry->m_strIniPath);
    ++entry->m_nRefs;
    return entry->m_pBook.get();
}

template <class Catalogue, class Entry>
BOOL CKivBookEntries<Catalogue, Entry>::CloseBook(const char* code)
{
    Entry* entry = Find(code);
    if (!entry || entry->m_nRefs == 0)
        return FALSE;
    if (--entry->m_nRefs == 0)
        entry->m_pBook.reset();
    return TRUE;
}
