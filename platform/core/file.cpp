/*
 * Implements binary file access twice behind the same virtual members: CFile over a POSIX
 * descriptor, CMemFile over a byte buffer. CFile::Open turns the stored path into a native one and
 * keeps the descriptor in m_hFile, whose kernel offset is the position that Read, Write and Seek
 * share. System call failures in the throwing members become a CFileException carrying both cause
 * and errno. CMemFile tracks position, length and capacity itself and never sets m_hFile, so the
 * base destructor has nothing to close for it.
 */
#include "file.h"

#include "platform/files/drives.h"
#include "platform/files/nativepath.h"
#include "platform/files/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only the access mode, modeCreate and modeNoTruncate have an effect here; share, inherit and type
// flags are not translated. For example, modeCreate with modeWrite (0x1001) gives O_WRONLY,
// O_CREAT and O_TRUNC. modeNoTruncate matters only together with modeCreate.
int OpenFlagsToPosix(UINT flags)
{
    int posix = 0;
    switch (flags & 3) {
    case CFile::modeWrite: posix |= O_WRONLY; break;
    case CFile::modeReadWrite: posix |= O_RDWR; break;
    default: posix |= O_RDONLY; break;
    }
    if (flags & CFile::modeCreate) {
        posix |= O_CREAT;
        if (!(flags & CFile::modeNoTruncate))
            posix |= O_TRUNC;
    }
    return posix;
}

// readOnly reflects the owner's write bit, not whether this process may write. A folder with mode
// 0555 yields 0x11.
BYTE AttributesOf(const struct stat& info)
{
    BYTE attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= CFile::directory;
    if (!(info.st_mode & S_IWUSR))
        attributes |= CFile::readOnly;
    return attributes;
}

} // namespace

CFile::CFile(const char* fileName, UINT openFlags)
{
    // No destructor runs when a constructor throws; nothing leaks, because a failed Open leaves
    // m_hFile at hFileNull.
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // The result of close is dropped, as a destructor must not throw. Call Close first to learn of
    // a late write error.
    if (m_hFile != hFileNull)
        ::close(m_hFile);
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    // Reopening drops the earlier file through Abort, so an error in closing it goes unreported.
    if (m_hFile != hFileNull)
        Abort();
    m_strFileName = fileName;
    std::string native = platform::files::NativePath(m_strFileName.view());
    // An empty native path for a name that is not empty means its drive is not mapped. This is
    // told apart here, since no system call has set errno yet.
    if (native.empty() && !m_strFileName.IsEmpty()) {
        if (error)
            *error = platform::files::UnmappedDriveException(fileName);
        return FALSE;
    }
    const int fd = platform::files::OpenRegularFile(native, OpenFlagsToPosix(openFlags));
    if (fd < 0) {
        if (error)
            *error = CFileException(CFileException::ErrnoToCause(errno), errno, fileName);
        return FALSE;
    }
    m_hFile = fd;
    return TRUE;
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    // The member is cleared before closing, so the object counts as closed even if this throws.
    // Otherwise the destructor would close the same number again, which may by then belong to
    // another file.
    int fd = m_hFile;
    m_hFile = hFileNull;
    if (::close(fd) != 0)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
}

void CFile::ThrowErrno(int error) const
{
    throw CFileException(CFileException::ErrnoToCause(error), error, m_strFileName);
}

// One read may deliver fewer bytes than asked, so the loop goes on until count is reached or the
// file ends. With 60 bytes left, a request for 100 returns 60. An interrupted call is repeated; on
// any other error the bytes already read are not reported, though the position has moved past
// them.
UINT CFile::Read(void* buffer, UINT count)
{
    auto* bytes = static_cast<char*>(buffer);
    UINT total = 0;
    while (total < count) {
        ssize_t n = ::read(m_hFile, bytes + total, count - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowErrno(errno);
        if (n == 0)
            break;
        total += static_cast<UINT>(n);
    }
    return total;
}

// Continues after partial writes. If a later step fails, the part already written stays in the
// file.
void CFile::Write(const void* buffer, UINT count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    UINT total = 0;
    while (total < count) {
        ssize_t n = ::write(m_hFile, bytes + total, count - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowErrno(errno);
        total += static_cast<UINT>(n);
    }
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // from indexes the table below, whose order matches begin, current and end, so larger values
    // must be refused first.
    if (from > end)
        throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
    off_t result = ::lseek(m_hFile, offset, whence[from]);
    if (result < 0)
        ThrowErrno(errno);
    return result;
}

ULONGLONG CFile::GetPosition() const
{
    // Moving by zero from the current place only reports the offset.
    off_t result = ::lseek(m_hFile, 0, SEEK_CUR);
    if (result < 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(result);
}

ULONGLONG CFile::GetLength() const
{
    struct stat info {};
    if (::fstat(m_hFile, &info) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(info.st_size);
}

void CFile::SetLength(ULONGLONG length)
{
    // Lengthening fills with zero bytes. The position stays where it was, unlike in
    // CMemFile::SetLength.
    if (::ftruncate(m_hFile, static_cast<off_t>(length)) != 0)
        ThrowErrno(errno);
}

void CFile::Flush()
{
    // fsync gives EINVAL for descriptors that cannot be synchronised, which does not count as a
    // failure.
    if (m_hFile != hFileNull && ::fsync(m_hFile) != 0 && errno != EINVAL)
        ThrowErrno(errno);
}

// status is written only on success. The name is the one passed to Open, whereas the static form
// below stores the full path.
BOOL CFile::GetStatus(CFileStatus& status) const
{
    struct stat info {};
    if (m_hFile == hFileNull || ::fstat(m_hFile, &info) != 0)
        return FALSE;
    status.m_ctime = info.st_ctime;
    status.m_mtime = info.st_mtime;
    status.m_atime = info.st_atime;
    status.m_size = static_cast<ULONGLONG>(info.st_size);
    status.m_attribute = AttributesOf(info);
    status.m_szFullName = m_strFileName;
    return TRUE;
}

BOOL CFile::GetStatus(const char* fileName, CFileStatus& status)
{
    if (!fileName || !*fileName)
        return FALSE;
    std::string native = platform::files::NativePath(fileName);
    struct stat info {};
    if (::stat(native.c_str(), &info) != 0)
        return FALSE;
    status.m_ctime = info.st_ctime;
    status.m_mtime = info.st_mtime;
    status.m_atime = info.st_atime;
    status.m_size = static_cast<ULONGLONG>(info.st_size);
    status.m_attribute = AttributesOf(info);
    status.m_szFullName = CString(platform::files::FullStoredPath(fileName));
    return TRUE;
}

void CFile::Remove(const char* fileName)
{
    // unlink does not remove folders; the EISDIR or EPERM it then gives is reported as
    // accessDenied.
    std::string native = platform::files::NativePath(fileName);
    if (::unlink(native.c_str()) != 0)
        throw CFileException(CFileException::ErrnoToCause(errno), errno, fileName);
}

void CFile::Rename(const char* oldName, const char* newName)
{
    std::string from = platform::files::NativePath(oldName);
    std::string to = platform::files::NativePath(newName);
    // POSIX rename replaces an existing file at the new name without asking. The exception names
    // only the old file.
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw CFileException(CFileException::ErrnoToCause(errno), errno, oldName);
}

// The whole buffer counts as content from the start. It is not copied, so it must outlive its use
// here.
CMemFile::CMemFile(BYTE* buffer, UINT size) : m_external(buffer), m_capacity(size), m_size(size) {}

// Discards the content, so GetBytes must come first. Afterwards the object is an empty file that
// grows its own storage, even if it began on a caller's buffer.
void CMemFile::Close()
{
    m_own.clear();
    m_external = nullptr;
    m_capacity = m_size = m_position = 0;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // Seek may leave the position beyond the end; the test keeps the unsigned subtraction from
    // wrapping and makes such a read return 0.
    size_t available = m_position < m_size ? m_size - m_position : 0;
    size_t n = std::min<size_t>(count, available);
    if (n > 0)
        std::memcpy(buffer, Data() + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    size_t needed = m_position + count;
    if (needed > m_capacity) {
        // A caller's buffer cannot grow, so the write is refused as a whole before a byte is
        // copied.
        if (m_external)
            throw CFileException(CFileException::diskFull, ENOSPC);
        // At least doubling keeps many small writes cheap. With 100 bytes held, writing 30 at
        // position 90 needs 120, so storage becomes 200 while m_size becomes 120.
        m_own.resize(std::max(needed, m_own.size() * 2));
        m_capacity = m_own.size();
    }
    if (count > 0)
        std::memcpy(Data() + m_position, buffer, count);
    m_position = needed;
    m_size = std::max(m_size, m_position);
}

LONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_position)
                                    : static_cast<LONGLONG>(m_size);
    LONGLONG target = base + offset;
    // An unknown from took m_size as its base above and is rejected only here. A target past the
    // end is allowed: from the end of 50 bytes, -10 gives 40 and 10 gives 60.
    if (from > end || target < 0)
        throw CFileException(CFileException::badSeek, EINVAL);
    m_position = static_cast<size_t>(target);
    return target;
}

void CMemFile::SetLength(ULONGLONG length)
{
    if (length > m_capacity) {
        if (m_external)
            throw CFileException(CFileException::diskFull, ENOSPC);
        m_own.resize(length);
        m_capacity = length;
    }
    m_size = length;
    // Shortening keeps the storage and capacity but pulls the position back to the new end.
    m_position = std::min(m_position, m_size);
}

// Copies m_size bytes rather than the capacity, leaving out the spare room from doubling.
std::vector<BYTE> CMemFile::GetBytes() const { return std::vector<BYTE>(Data(), Data() + m_size); }
