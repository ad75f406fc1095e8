#pragma once
// The base of the map's picture files: where the file is, the picture's
// size in pixels, and the palette drawing falls back on when it is given
// none. Owned by the page that holds it; one thread at a time.

#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <memory>

class CPalette;

class CKivFile : public CObject {
    DECLARE_SERIAL(CKivFile)
public:
    CKivFile();
    ~CKivFile() override;

    // Stores the path; 0, as nothing is read here.
    virtual BOOL Open(LPCTSTR path);
    // Forgets the path and the palette; the size becomes 1 x 1. Returns 1.
    virtual BOOL Close();
    virtual CString GetPath() const;

    // The kind of drive m_strPath lies on: 2 fixed, 3 remote, 1 CD-ROM,
    // 0 anything else.
    int GetDriveKind() const;

    // The path, then the width and height as two 32-bit values.
    void Serialize(CArchive& ar) override;

    CString m_strPath;
    LONG m_nWidth = 1;
    LONG m_nHeight = 1;
    std::unique_ptr<CPalette> m_pPalette;
};
