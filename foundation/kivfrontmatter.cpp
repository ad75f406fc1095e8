/*
 * Reads the fixed-size block at the start of a file straight into the struct, then checks its
 * magic and kind.
 */
#include "kivfrontmatter.h"

#include "platform/core/file.h"
#include "platform/text/cp932.h"

#include <cstring>

// Read fills the struct in one go, so padding would shift the fields: 8 + 36 + 1024 + 300 = 1368.
static_assert(sizeof(CKivFrontMatter) == CKivFrontMatter::kSize);

DWORD LittleEndian32(const BYTE* bytes)
{
    // Widened before shifting, so a high top byte cannot overflow a signed int. Bytes 58 05 00 00
    // give 1368.
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
           static_cast<DWORD>(bytes[3]) << 24;
}

const char* CKivFrontMatter::TooShortText()
{
    return platform::text::Cp932Literal("ファイルが途中で切れています: 1368バイトのヘッダより短いファイルです").c_str();
}

void CKivFrontMatter::Read(CFile& file, const char (&kind)[5])
{
    file.SeekToBegin();
    if (file.Read(this, kSize) != kSize)
        throw CFileException(CFileException::generic, -1, file.GetFilePath(), TooShortText());
    if (std::memcmp(magic, "KORU", 4) != 0 || std::memcmp(magic + 4, kind, 4) != 0) {
        const CString description =
            CString(platform::text::Cp932Literal("ヘッダが正しくありません: \"KORU").c_str()) + kind +
            platform::text::Cp932Literal("\" で始まっていません").c_str();
        throw CFileException(CFileException::generic, -1, file.GetFilePath(), description);
    }
}
