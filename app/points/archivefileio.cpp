/*
 * Loads and saves through caller-supplied archive functions, turning a CException into a message
 * box and a 0 result. Loading reads the file directly, so a reader that fails halfway may leave
 * its target partly filled; saving builds the whole content in memory first, so a failing writer
 * leaves the file on disk untouched.
 */
#include "archivefileio.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include <string_view>
#include <vector>

namespace {

constexpr UINT kArchiveBuffer = 4096;

} // namespace

void TellFileFailure(const char* utf8Format, const CString& fileName)
{
    CString message;
    // The format needs one %s; it is converted to code page 932 before the name is inserted.
    message.Format(platform::text::Cp932Literal(utf8Format).c_str(), fileName.GetString());
    AfxMessageBox(message, MB_OK);
}

void TellFileLineFailure(const CString& fileName, int line)
{
    CString message;
    message.Format(platform::text::Cp932Literal("ﾌｧｲﾙ: %s の %d 行目を読み込めません。").c_str(), fileName.GetString(),
                   line);
    AfxMessageBox(message, MB_OK);
}

int LoadArchiveFile(const CString& path, const std::function<void(CArchive&)>& reader)
{
    try {
        CFile file;
        CFileException error;
        if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error))
            throw CFileException(error);
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        reader(ar);
        ar.Close();
        file.Close();
        return 1;
    } catch (const CException&) {
        TellFileFailure("ﾌｧｲﾙ: %s の読み込みに失敗しました。", path);
        return 0;
    }
}

int SaveArchiveFile(const CString& path, const std::function<void(CArchive&)>& writer)
{
    try {
        CMemFile memory;
        CArchive ar(&memory, CArchive::store, kArchiveBuffer);
        writer(ar);
        // Closing flushes the archive's buffer into memory; taking the bytes earlier could lose
        // the tail.
        ar.Close();
        const std::vector<BYTE> bytes = memory.GetBytes();
        const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // 0 means success here; another result falls through to the message.
        if (platform::files::WriteFileAtomically(platform::files::NativePath(path.str()), view) == 0)
            return 1;
    } catch (const CException&) {
    }
    TellFileFailure("ﾌｧｲﾙ: %s の保存に失敗しました。", path);
    return 0;
}
