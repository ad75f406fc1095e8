#include "kivbookreadcontext.h"

#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace {

// The innermost context of this thread; each links to the one it hides.
thread_local CKivBookReadContext* t_pInnermost = nullptr;

constexpr DWORD kFormat2Marker = 0xFFFFFFFF;

// No more than the archive's own read buffer: a count this small is taken
// without asking the file, which would cost two system calls per page.
constexpr ULONGLONG kUncheckedBytes = 4096;

} // namespace

CKivBookReadContext::CKivBookReadContext(const CArchive& ar, int format)
    : m_archive(ar), m_nFormat(format), m_pOuter(t_pInnermost)
{
    t_pInnermost = this;
}

CKivBookReadContext::~CKivBookReadContext()
{
    for (CKivBookReadContext** link = &t_pInnermost; *link; link = &(*link)->m_pOuter) {
        if (*link == this) {
            *link = m_pOuter;
            break;
        }
    }
}

CKivBookReadContext* CKivBookReadContext::Find(const CArchive& ar)
{
    for (CKivBookReadContext* context = t_pInnermost; context; context = context->m_pOuter)
        if (&context->m_archive == &ar)
            return context;
    return nullptr;
}

void CKivBookReadContext::Claim(const CObject* object)
{
    if (!object || !m_claimed.insert(object).second)
        ThrowArchiveException(m_archive, CArchiveException::badIndex);
}

CKivBookReadScope::CKivBookReadScope(const CArchive& ar) : m_pContext(CKivBookReadContext::Find(ar))
{
    if (!m_pContext)
        m_pContext = &m_own.emplace(ar, CKivBookReadContext::format2);
}

int ReadKivBookFormat(CFile& file)
{
    const ULONGLONG position = file.GetPosition();
    BYTE word[4] = {};
    const UINT got = file.Read(word, sizeof word);
    file.Seek(static_cast<LONGLONG>(position), CFile::begin);
    if (got != sizeof word)
        throw CArchiveException(CArchiveException::endOfFile, file.GetFilePath());
    const DWORD value = word[0] | DWORD{word[1]} << 8 | DWORD{word[2]} << 16 | DWORD{word[3]} << 24;
    return value == kFormat2Marker ? CKivBookReadContext::format2 : CKivBookReadContext::format1;
}

void RequireArchiveBytes(CArchive& ar, ULONGLONG bytes)
{
    if (bytes <= kUncheckedBytes)
        return;
    CFile* file = ar.GetFile();
    if (!file)
        ThrowArchiveException(ar, CArchiveException::endOfFile);
    // What the file holds beyond its position is a lower bound (the archive
    // may have read ahead); only when that is not enough is the read-ahead
    // given back to count exactly.
    if (file->GetLength() - file->GetPosition() >= bytes)
        return;
    ar.Flush();
    if (file->GetLength() - file->GetPosition() < bytes)
        ThrowArchiveException(ar, CArchiveException::endOfFile);
}

void ThrowArchiveException(const CArchive& ar, int cause)
{
    throw CArchiveException(cause, ar.GetFile() ? ar.GetFile()->GetFilePath().GetString() : nullptr);
}
