/*
 * Runs a file object on a C stdio stream, translating line ends in text mode and turning stream
 * errors into exceptions. Open maps the name to a native path, opens the stream and records both
 * the stream and its descriptor. Reading, writing and seeking need a successful Open first, while
 * Close, Abort and Flush also accept a closed object. A process-wide test setting, guarded by a
 * mutex, is looked up at Open and checked before reads to make them fail on purpose.
 */
#include "stdiofile.h"

#include "platform/files/drives.h"
#include "platform/files/nativepath.h"
#include "platform/files/regularfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

// One setting for the whole process; the lock keeps path and offset consistent with each other. An
// empty path means no failure is set.
struct CReadFailure {
    std::mutex lock;
    std::string nativePath;
    long long offset = -1;
};

CReadFailure& ReadFailure()
{
    static CReadFailure failure;
    return failure;
}

// The offset from which reads of the file fail; -1 for a file that reads.
long long FailingOffsetOf(const std::string& nativePath)
{
    CReadFailure& failure = ReadFailure();
    const std::lock_guard guard(failure.lock);
    if (failure.nativePath.empty())
        return -1;
    std::error_code ignored;
    // The stored path is canonical too, so a route through a symbolic link or ".." still matches.
    // If resolving fails, the result is an empty path, which cannot equal the stored one.
    return std::filesystem::weakly_canonical(nativePath, ignored) == failure.nativePath ? failure.offset : -1;
}

const char* FopenMode(UINT flags)
{
    // Appending takes both flags. In the "a" modes each write goes to the end of the file,
    // wherever Seek has moved.
    bool append = (flags & CFile::modeCreate) && (flags & CFile::modeNoTruncate);
    switch (flags & 3) {
    case CFile::modeWrite: return append ? "ab" : "wb";
    case CFile::modeReadWrite:
        if (append)
            return "a+b";
        // "w+b" creates or empties the file, while "r+b" needs an existing one.
        return (flags & CFile::modeCreate) ? "w+b" : "r+b";
    default: return "rb";
    }
}

} // namespace

CStdioFile::CStdioFile(const char* fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CStdioFile::~CStdioFile()
{
    if (m_pStream)
        std::fclose(m_pStream);
    // The base destructor runs next and must not find a descriptor that fclose has already closed.
    m_hFile = hFileNull;
}

BOOL CStdioFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    if (m_pStream)
        Abort();
    m_strFileName = fileName;
    m_bText = !(openFlags & typeBinary);
    std::string native = platform::files::NativePath(m_strFileName.view());
    // An empty native path for a non-empty name means that the drive has no mapping.
    if (native.empty() && !m_strFileName.IsEmpty()) {
        if (error)
            *error = platform::files::UnmappedDriveException(fileName);
        return FALSE;
    }
    FILE* stream = platform::files::OpenRegularStream(native, FopenMode(openFlags));
    if (!stream) {
        if (error)
            *error = CFileException(CFileException::ErrnoToCause(errno), errno, fileName);
        return FALSE;
    }
    m_pStream = stream;
    m_hFile = fileno(stream);
    // Looked up once per Open, so a changed setting applies to files opened afterwards.
    m_nFailReadsAt = FailingOffsetOf(native);
    return TRUE;
}

void CStdioFile::FailReadIfDue() const
{
    // Only the position before the read counts: with offset 100, a read starting at 99 proceeds
    // and one starting at 100 throws.
    if (m_nFailReadsAt >= 0 && std::ftell(m_pStream) >= m_nFailReadsAt)
        ThrowErrno(EIO);
}

void CStdioFile::Close()
{
    if (!m_pStream)
        return;
    // The members are cleared before fclose because the stream is gone even when fclose fails. The
    // object is then already closed when the exception leaves, and the destructor does not close
    // it twice.
    FILE* stream = m_pStream;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    if (std::fclose(stream) != 0)
        ThrowErrno(errno);
}

// Ignores the result of fclose, so unlike Close it does not report a failed final flush.
void CStdioFile::Abort()
{
    if (m_pStream)
        std::fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    FailReadIfDue();
    size_t n = std::fread(buffer, 1, count, m_pStream);
    // A short count alone is just the end of the file; ferror tells it from a failure.
    if (n < count && std::ferror(m_pStream))
        ThrowErrno(errno);
    return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    if (std::fwrite(buffer, 1, count, m_pStream) != count)
        ThrowErrno(errno);
}

LONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // from indexes the table, so it is range-checked first. On a stream open for both, C requires
    // a seek or flush when switching from writing to reading.
    if (from > end || std::fseek(m_pStream, offset, whence[from]) != 0)
        throw CFileException(CFileException::badSeek, errno, m_strFileName);
    return std::ftell(m_pStream);
}

ULONGLONG CStdioFile::GetPosition() const
{
    long position = std::ftell(m_pStream);
    if (position < 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CStdioFile::GetLength() const
{
    // Pushes buffered output to the file before the base class determines the length.
    std::fflush(m_pStream);
    return CFile::GetLength();
}

void CStdioFile::Flush()
{
    if (m_pStream && std::fflush(m_pStream) != 0)
        ThrowErrno(errno);
}

void CStdioFile::WriteString(const char* text)
{
    if (!m_bText) {
        Write(text, static_cast<UINT>(std::strlen(text)));
        return;
    }
    for (const char* p = text; *p; ++p) {
        // "a\nb" is written as a, CR, LF, b. A CR already in the text is written as it stands, so
        // callers pass a bare '\n'.
        if (*p == '\n' && std::fputc('\r', m_pStream) == EOF)
            ThrowErrno(errno);
        if (std::fputc(*p, m_pStream) == EOF)
            ThrowErrno(errno);
    }
}

char* CStdioFile::ReadString(char* buffer, UINT maxCount, UINT* pRead)
{
    if (pRead)
        *pRead = 0;
    if (maxCount == 0)
        return nullptr;
    UINT n = 0;
    // Leaves room for the closing NUL; with maxCount 1 nothing is read and the result is null.
    while (n + 1 < maxCount) {
        FailReadIfDue();
        int ch = std::fgetc(m_pStream);
        if (ch == EOF)
            break;
        // CR LF becomes a single '\n', so "a\r\n" returns 2 bytes. A lone CR is kept, and the byte
        // read after it is pushed back.
        if (m_bText && ch == '\r') {
            int next = std::fgetc(m_pStream);
            if (next == '\n')
                ch = '\n';
            else if (next != EOF)
                std::ungetc(next, m_pStream);
        }
        buffer[n++] = static_cast<char>(ch);
        if (ch == '\n')
            break;
    }
    if (std::ferror(m_pStream))
        ThrowErrno(errno);
    buffer[n] = '\0';
    if (pRead)
        *pRead = n;
    return n == 0 ? nullptr : buffer;
}

BOOL CStdioFile::ReadString(CString& line)
{
    std::string text;
    // Tells an empty line, which consumes a '\n', from the end of the file. A last line without
    // '\n' also returns TRUE.
    bool any = false;
    for (int ch; (FailReadIfDue(), ch = std::fgetc(m_pStream)) != EOF;) {
        any = true;
        if (ch == '\n')
            break;
        text += static_cast<char>(ch);
    }
    if (std::ferror(m_pStream))
        ThrowErrno(errno);
    if (m_bText && !text.empty() && text.back() == '\r')
        text.pop_back();
    line = CString(std::move(text));
    return any ? TRUE : FALSE;
}

namespace platform::files::testing {

void FailReadsOf(const std::string& nativePath, long long offset)
{
    CReadFailure& failure = ReadFailure();
    const std::lock_guard guard(failure.lock);
    std::error_code ignored;
    failure.nativePath = nativePath.empty() ? std::string() : std::filesystem::weakly_canonical(nativePath, ignored).string();
    failure.offset = offset;
}

} // namespace platform::files::testing
