#include "exceptions.h"

#include "platform/text/mbchar.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

const char* FileCauseText(int cause)
{
    static const char* const texts[] = {
        "no error", "unspecified error", "file not found", "bad path", "too many open files",
        "access denied", "invalid file", "cannot remove the current directory", "directory full",
        "bad seek", "hardware I/O error", "sharing violation", "lock violation", "disk full",
        "end of file",
    };
    return cause >= 0 && cause < static_cast<int>(std::size(texts)) ? texts[cause] : "unknown error";
}

const char* ArchiveCauseText(int cause)
{
    static const char* const texts[] = {
        "no error", "unspecified error", "archive is read-only", "unexpected end of archive",
        "archive is write-only", "bad object index", "unknown or unexpected class", "wrong schema",
    };
    return cause >= 0 && cause < static_cast<int>(std::size(texts)) ? texts[cause] : "unknown error";
}

CString Describe(const char* what, const CString& fileName)
{
    return fileName.IsEmpty() ? CString(what) : fileName + ": " + what;
}

} // namespace

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    const std::string_view message = what();
    size_t fits = 0;
    while (fits < message.size()) {
        const size_t next = fits + platform::text::CharBytesAt(message, fits);
        if (next >= nMaxError)
            break;
        fits = next;
    }
    if (nMaxError > 0) {
        std::memcpy(lpszError, message.data(), fits);
        lpszError[fits] = '\0';
    }
    return !message.empty();
}

CFileException::CFileException(int cause, LONG osError, const char* fileName, const char* description)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName),
      m_strMessage(Describe(description ? description : FileCauseText(cause), m_strFileName))
{
}

int CFileException::ErrnoToCause(int error)
{
    switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return generic;
    }
}

CArchiveException::CArchiveException(int cause, const char* fileName)
    : m_cause(cause), m_strFileName(fileName), m_strMessage(Describe(ArchiveCauseText(cause), m_strFileName))
{
}
