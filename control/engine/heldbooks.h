#pragma once
// Books a caller opens by area code through the control module for the
// length of one operation, each let go when the holder ends, on the shelf
// it was opened on. A host may build the shared data afresh from inside an
// event the operation fires (a change of SpecUse): the old shelf then
// freed these books with itself, and letting go of their codes on the new
// shelf would take the reference of whoever opened that area there, the
// engine among them. Owned by the operation; user-interface thread only.

#include "platform/core/cstring.h"

#include <vector>

class CKivBook;

namespace vstrnct2 {

class CKivBookSource;

class CHeldBooks {
public:
    explicit CHeldBooks(CKivBookSource& module) : m_module(module) {}
    ~CHeldBooks() { ReleaseAll(); }
    CHeldBooks(const CHeldBooks&) = delete;
    CHeldBooks& operator=(const CHeldBooks&) = delete;

    // The area's book on the current shelf, one open counted and held; null,
    // holding nothing, when it cannot be opened there.
    CKivBook* Open(const char* code);
    // Lets go of every book held, unless their shelf has gone.
    void ReleaseAll();

private:
    CKivBookSource& m_module;
    unsigned m_nShelf = 0;  // the shelf serial the books were opened on
    std::vector<CString> m_codes;
};

} // namespace vstrnct2
