#pragma once
// A palette file: one colouring of the map sheets. Same front matter as a
// block image file, with the kind "PAL1"; its 256 (blue, green, red,
// reserved) entries at offset 44 become the palette the sheets are drawn
// with. Owned by the shelf or data environment that loads it; one thread at
// a time.

#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <memory>

class CFile;
class CPalette;

class CKivPaletteFile : public CObject {
public:
    // Stores the name and loads the file; raises what Load raises.
    CKivPaletteFile(LPCTSTR path, LPCTSTR name);
    ~CKivPaletteFile() override;

    // A file that cannot be opened raises the file exception of the open;
    // one that is not a palette file, or too short to be one, the file
    // exception with cause generic; a palette that cannot be made, the
    // resource exception.
    virtual void Load(LPCTSTR path);
    void ReadHeader(CFile& file);
    // Makes m_pPalette from the file's entries; FALSE when it could not be made.
    BOOL CreatePalette(CFile& file);

    CString m_strName;
    std::unique_ptr<CPalette> m_pPalette;
    BYTE m_magic[8] = {};
    BYTE m_header[36] = {};
    BYTE m_info[300] = {};
};
