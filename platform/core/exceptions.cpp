/*
 * Supplies the CP932 texts behind what() and maps errno values to file causes. The simple
 * exceptions return one fixed text; file and archive exceptions pick a reason by cause number, and
 * Describe joins it to the file's path on the first call and stores the result in the exception.
 * GetErrorMessage goes through the virtual what(), so derived classes need no copy of it. As
 * what() is noexcept, a step that runs out of memory falls back to a plainer text instead of
 * throwing.
 */
#include "exceptions.h"

#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// "メモリが不足しています。" in CP932, written out: without memory it
// cannot be converted.
constexpr const char* kOutOfMemoryText = "\x83\x81\x83\x82\x83\x8A\x82\xAA\x95\x73\x91\xAB\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42";

// A Japanese text of the messages below as CP932.
const char* Japanese(std::string_view utf8) noexcept
{
    try {
        return platform::text::Cp932Literal(utf8).c_str();
    } catch (...) {
        return kOutOfMemoryText;  // the one thing that can go wrong there
    }
}

// The index is the cause number, so the order must follow the enum in CFileException: diskFull is
// 13 and picks the fourteenth text. A cause outside 0 to 14 gets the text for an unknown error.
const char* FileCauseText(int cause)
{
    static const char* const texts[] = {
        "エラーはありません",
        "エラーが発生しました",
        "ファイルが見つかりません",
        "パスが正しくありません",
        "開いているファイルが多すぎます",
        "アクセスが拒否されました",
        "ファイルが正しくありません",
        "現在のフォルダは削除できません",
        "フォルダがいっぱいです",
        "ファイルの位置を移せません",
        "入出力エラーが発生しました",
        "ほかのプログラムが使用中です",
        "ほかのプログラムがロックしています",
        "ディスクがいっぱいです",
        "ファイルの終わりを越えて読もうとしました",
    };
    return Japanese(cause >= 0 && cause < static_cast<int>(std::size(texts)) ? texts[cause] : "不明なエラーです");
}

// Indexed by CArchiveException's own enum, whose numbers differ from the file causes: endOfFile is
// 3 here but 14 there.
const char* ArchiveCauseText(int cause)
{
    static const char* const texts[] = {
        "エラーはありません",
        "エラーが発生しました",
        "読み取り専用のファイルに書き込もうとしました",
        "ファイルが途中で終わっています",
        "書き込み専用のファイルから読もうとしました",
        "ファイルの中の参照が正しくありません",
        "ファイルに不明な種類のデータがあります",
        "ファイルの版が正しくありません",
    };
    return Japanese(cause >= 0 && cause < static_cast<int>(std::size(texts)) ? texts[cause] : "不明なエラーです");
}

// "<the file's path on this machine>: <reason>", or the reason alone.
void Describe(CString& message, const char* reason, const CString& fileName) noexcept
{
    // A message already made is kept, so changing m_cause or m_strFileName after the first what()
    // no longer alters the text.
    if (!message.IsEmpty())
        return;
    try {
        message = fileName.IsEmpty() ? CString(reason)
                                     : CString(platform::files::ShownPath(fileName.GetString()).c_str()) + ": " + reason;
    } catch (...) {
        message.Empty();  // no memory for it: the bare reason is still true
    }
}

} // namespace

const char* CException::what() const noexcept { return Japanese("予期しないエラーが発生しました。"); }

const char* CMemoryException::what() const noexcept { return kOutOfMemoryText; }

const char* CNotSupportedException::what() const noexcept { return Japanese("この操作はサポートされていません。"); }

const char* CResourceException::what() const noexcept { return Japanese("リソースが不足しています。"); }

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    const std::string_view message = what();
    platform::text::MbsCopyToBuffer(message, lpszError, nMaxError);
    // The result depends on the message alone: a text cut to fit nMaxError still gives TRUE.
    return !message.empty();
}

CFileException::CFileException(int cause, LONG osError, const char* fileName, const char* description)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName), m_strDescription(description)
{
}

const char* CFileException::what() const noexcept
{
    // A description replaces the cause's words but leaves m_cause as it was. The reason alone is
    // returned if Describe had to leave the message empty.
    const char* reason = m_strDescription.IsEmpty() ? FileCauseText(m_cause) : m_strDescription.GetString();
    Describe(m_strMessage, reason, m_strFileName);
    return m_strMessage.IsEmpty() ? reason : m_strMessage.GetString();
}

// Several errno values share a cause, so callers that need the exact one read m_lOsError. Causes
// such as lockViolation and endOfFile are never produced here.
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
    case EISDIR:
    case ENXIO: return accessDenied;  // a pipe, a socket or a device where a file should be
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

CArchiveException::CArchiveException(int cause, const char* fileName) : m_cause(cause), m_strFileName(fileName) {}

const char* CArchiveException::what() const noexcept
{
    Describe(m_strMessage, ArchiveCauseText(m_cause), m_strFileName);
    return m_strMessage.IsEmpty() ? ArchiveCauseText(m_cause) : m_strMessage.GetString();
}
