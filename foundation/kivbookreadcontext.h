#pragma once
// What one read of a book archive knows beyond the bytes in front of it: the
// format its first word announced, which every record of the model consults
// (format-1 archives lack fields that the reader must then fill in), and
// which objects the book has already taken as its own.
//
// A context is bound to one archive for its life, so two reads never share
// one; the model's Serialize finds it through the archive. It lives on the
// stack of the code that reads the archive, on that code's thread.

#include "platform/core/wintypes.h"

#include <optional>
#include <unordered_set>

class CArchive;
class CFile;
class CObject;

class CKivBookReadContext {
public:
    enum Format { format1 = 0, format2 = 2 };

    CKivBookReadContext(const CArchive& ar, int format);
    ~CKivBookReadContext();
    CKivBookReadContext(const CKivBookReadContext&) = delete;
    CKivBookReadContext& operator=(const CKivBookReadContext&) = delete;

    // The context bound to the archive, or null.
    static CKivBookReadContext* Find(const CArchive& ar);

    int GetFormat() const { return m_nFormat; }

    // Takes an object read from one of the model's lists into the book. A
    // null object, or one the archive hands out a second time (it would have
    // two owners), raises the archive exception.
    void Claim(const CObject* object);

private:
    const CArchive& m_archive;
    int m_nFormat;
    std::unordered_set<const CObject*> m_claimed;
    CKivBookReadContext* m_pOuter;
};

// The context a Serialize of the model reads with: the one the caller bound
// to the archive, or else one of format 2 (what the writer writes) for as
// long as this object lives.
class CKivBookReadScope {
public:
    explicit CKivBookReadScope(const CArchive& ar);
    CKivBookReadScope(const CKivBookReadScope&) = delete;
    CKivBookReadScope& operator=(const CKivBookReadScope&) = delete;

    CKivBookReadContext& operator*() const { return *m_pContext; }
    CKivBookReadContext* operator->() const { return m_pContext; }

private:
    std::optional<CKivBookReadContext> m_own;
    CKivBookReadContext* m_pContext;
};

// The format of the book archive that begins at the file's position: format
// 2 when its first 32-bit word is -1, format 1 otherwise. The position is
// left where it was. A file too short to hold the word raises the archive
// exception naming the file.
int ReadKivBookFormat(CFile& file);

// Raises the archive exception (end of file) unless the archive still holds
// the given number of bytes: checked before anything is allocated for a
// count read from the archive. Up to 4 KB (what the archive buffers anyway)
// pass unchecked; a read beyond the end fails on its own.
void RequireArchiveBytes(CArchive& ar, ULONGLONG bytes);

// Raises the archive exception with the cause, naming the archive's file.
[[noreturn]] void ThrowArchiveException(const CArchive& ar, int cause);
