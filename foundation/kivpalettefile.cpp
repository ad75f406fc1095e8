/*
 * Reads a palette file in one pass, first the front matter and then the colour entries, and makes
 * the drawing palette from them.
 */
#include "kivpalettefile.h"

#include "kivfrontmatter.h"

#include "platform/core/file.h"
#include "platform/gdi/palette.h"
#include "platform/text/cp932.h"

#include <cstring>

CKivPaletteFile::CKivPaletteFile(LPCTSTR path, LPCTSTR name) : m_strName(name)
{
    // Although Load is virtual, a call from the constructor runs this class's version, even for a
    // derived object.
    Load(path);
}

CKivPaletteFile::~CKivPaletteFile() = default;

void CKivPaletteFile::Load(LPCTSTR path)
{
    CFile file(path, CFile::modeRead | CFile::shareDenyNone);
    ReadHeader(file);
    if (!CreatePalette(file))
        throw CResourceException();
    file.Close();
}

void CKivPaletteFile::ReadHeader(CFile& file)
{
    CKivFrontMatter front;
    front.Read(file, "PAL1");
    std::memcpy(m_magic, front.magic, sizeof m_magic);
    std::memcpy(m_header, front.header, sizeof m_header);
    std::memcpy(m_info, front.info, sizeof m_info);
}

BOOL CKivPaletteFile::CreatePalette(CFile& file)
{
    BYTE entries[1024];
    // An absolute seek, so the entries are found wherever ReadHeader left the file position.
    file.Seek(CKivFrontMatter::kPaletteOffset, CFile::begin);
    if (file.Read(entries, sizeof entries) != sizeof entries)
        throw CFileException(CFileException::generic, -1, file.GetFilePath(),
                             platform::text::Cp932Literal("ファイルが途中で切れています: 色の並びが足りません").c_str());
    LOGPALETTE logPalette{0x300, 256, {}};
    // The file stores blue first, the palette entry red first: bytes 10, 20, 30, 0 become red 30,
    // green 20, blue 10. The reserved byte is dropped.
    for (int i = 0; i < 256; ++i)
        logPalette.palPalEntry[i] = {entries[4 * i + 2], entries[4 * i + 1], entries[4 * i], 0};
    m_pPalette = std::make_unique<CPalette>();
    return m_pPalette->CreatePalette(&logPalette);
}
