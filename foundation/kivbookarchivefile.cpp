/*
 * Reads a book archive by its leading format word, and writes one by serializing the book into
 * memory first, so that a failure to serialize leaves the file on disk untouched.
 */
#include "kivbookarchivefile.h"

#include "kivbook.h"

#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"

#include <filesystem>
#include <string_view>
#include <vector>

// The initializers rely on the member order in the class: the format is read from the file before
// the archive is made on it.
CKivBookArchiveReader::CKivBookArchiveReader(const char* path)
    : m_file(path, CFile::modeRead | CFile::shareDenyWrite),
      m_nFormat(ReadKivBookFormat(m_file)),
      m_archive(&m_file, CArchive::load),
      m_context(m_archive, m_nFormat)
{
}

BOOL WriteBookArchive(CKivBook& book, const char* path)
{
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store);
        book.Serialize(ar);
        ar.Close();
    } catch (const CArchiveException&) {
        return FALSE;
    }
    const std::vector<BYTE> bytes = memory.GetBytes();
    const std::string native = platform::files::NativePath(path);
    return !native.empty() &&
           platform::files::WriteFileAtomically(
               native, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) == 0;
}

bool SameFile(const char* a, const char* b)
{
    // A path that cannot be examined fills error and gives false, without an exception.
    std::error_code error;
    return std::filesystem::equivalent(platform::files::NativePath(a), platform::files::NativePath(b), error);
}
