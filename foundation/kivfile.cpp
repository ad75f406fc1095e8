/*
 * Holds the path, size and fallback palette of a picture file; opening only records the path, and
 * closing drops the path and palette.
 */
#include "kivfile.h"

#include "drivekind.h"

#include "platform/core/archive.h"
#include "platform/gdi/palette.h"

IMPLEMENT_SERIAL(CKivFile, CObject, 1)

CKivFile::CKivFile() = default;
CKivFile::~CKivFile() = default;

BOOL CKivFile::Open(LPCTSTR path)
{
    m_strPath = path;
    return FALSE;
}

BOOL CKivFile::Close()
{
    m_strPath.Empty();
    m_pPalette.reset();
    m_nWidth = 1;
    m_nHeight = 1;
    return TRUE;
}

CString CKivFile::GetPath() const
{
    return m_strPath;
}

int CKivFile::GetDriveKind() const
{
    return ::GetDriveKind(m_strPath);
}

void CKivFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The palette is not archived, so reading leaves m_pPalette as it was.
        ar << m_strPath << m_nWidth << m_nHeight;
    } else {
        ar >> m_strPath >> m_nWidth >> m_nHeight;
    }
}
