#include "kivfrontmatter.h"

#include "platform/core/file.h"

#include <cstring>

static_assert(sizeof(CKivFrontMatter) == CKivFrontMatter::kSize);

DWORD LittleEndian32(const BYTE* bytes)
{
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
           static_cast<DWORD>(bytes[3]) << 24;
}

void CKivFrontMatter::Read(CFile& file, const char (&kind)[5])
{
    file.SeekToBegin();
    if (file.Read(this, kSize) != kSize)
        throw CFileException(CFileException::generic, -1, file.GetFilePath(),
                             "truncated: shorter than the 1368 bytes of its header");
    if (std::memcmp(magic, "KORU", 4) != 0 || std::memcmp(magic + 4, kind, 4) != 0) {
        const CString description = CString("bad header: it does not begin with \"KORU") + kind + "\"";
        throw CFileException(CFileException::generic, -1, file.GetFilePath(), description);
    }
}
