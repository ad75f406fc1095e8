#include "iconfile.h"

#include "platform/core/file.h"

#include <algorithm>

namespace {

// An icon file (and a group's directory): a 6-byte header with the image
// count at offset 4, then one entry per image: width and height bytes
// (0 for 256), and in a file's 16-byte entry the image's byte count at 8
// and its offset from the file's start at 12; in a group's 14-byte entry
// the identifier of the image's RT_ICON resource at 12.
constexpr DWORD kHeaderSize = 6;
constexpr DWORD kFileEntrySize = 16;
constexpr DWORD kGroupEntrySize = 14;

DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// The entries of the directory that lie wholly inside its bytes.
int EntryCount(const BYTE* directory, DWORD size, DWORD entrySize)
{
    if (!directory || size < kHeaderSize)
        return 0;
    return static_cast<int>(std::min<DWORD>(Le16(directory + 4), (size - kHeaderSize) / entrySize));
}

int Side(BYTE stored) { return stored == 0 ? 256 : stored; }

HICON IconOfImage(const BYTE* image, DWORD size)
{
    return CreateIconFromResourceEx(image, size, TRUE, kIconFormatVersion, 0, 0, LR_DEFAULTCOLOR);
}

} // namespace

CIconFile::CIconFile(CAsyncFileOwner* pOwner, DWORD nIconId, BOOL bLocalFile, IBindHost* pBindHost)
    : CAsyncFile(pOwner), m_nIconId(nIconId), m_bLocalFile(bLocalFile), m_pBindHost(pBindHost),
      m_pResourceDir(nullptr)
{
    SetSizeLimit(kMaxFileBytes);
}

CIconFile::CIconFile(const CResourceEntry* pResourceDir, DWORD nIconId)
    : CAsyncFile(nullptr), m_nIconId(nIconId), m_bLocalFile(TRUE), m_pBindHost(nullptr), m_pResourceDir(pResourceDir)
{
}

BOOL CIconFile::Open(const char* lpszPath, CFileException* pError)
{
    if (!m_bLocalFile)
        return m_pBindHost ? CAsyncMonikerFile::Open(lpszPath, m_pBindHost, pError)
                           : CAsyncMonikerFile::Open(lpszPath, pError);
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone, pError))
        return FALSE;
    const ULONGLONG length = file.GetLength();
    if (length > kMaxFileBytes) {
        if (pError)
            *pError = CFileException(CFileException::invalidFile, -1, lpszPath);
        return FALSE;
    }
    auto data = std::make_unique<BYTE[]>(static_cast<size_t>(length));
    DWORD read = 0;
    for (UINT n; read < length && (n = file.Read(data.get() + read, static_cast<UINT>(length - read))) != 0;)
        read += n;
    file.Close();
    if (read != length) {
        if (pError)
            *pError = CFileException(CFileException::endOfFile, -1, lpszPath);
        return FALSE;
    }
    // The data stays: the icons are made from it later.
    m_pData = std::move(data);
    m_nSize = read;
    m_nCapacity = read;
    OnDataComplete();
    return TRUE;
}

void CIconFile::OnDataComplete()
{
    m_pIconDir = m_pData.get();
    CAsyncFile::OnDataComplete();
}

int CIconFile::GetImageCount() const
{
    if (m_pIconDir)
        return EntryCount(m_pIconDir, m_nSize, kFileEntrySize);
    if (m_pResourceDir)
        return EntryCount(m_pResourceDir->m_pData, m_pResourceDir->m_nSize, kGroupEntrySize);
    return 0;
}

HICON CIconFile::CreateIcon(int nIndex, int* pWidth, int* pHeight) const
{
    *pWidth = 0;
    *pHeight = 0;
    if (nIndex < 0 || nIndex >= GetImageCount())
        return 0;
    HICON icon = 0;
    const BYTE* entry = nullptr;
    if (m_pIconDir) {
        entry = m_pIconDir + kHeaderSize + kFileEntrySize * static_cast<DWORD>(nIndex);
        const ULONGLONG size = Le32(entry + 8);
        const ULONGLONG offset = Le32(entry + 12);
        if (offset + size <= m_nSize)
            icon = IconOfImage(m_pIconDir + offset, static_cast<DWORD>(size));
    } else {
        entry = m_pResourceDir->m_pData + kHeaderSize + kGroupEntrySize * static_cast<DWORD>(nIndex);
        if (const CResourceEntry* image = AfxGetModuleState().FindResource(RT_ICON, Le16(entry + 12)))
            icon = IconOfImage(image->m_pData, image->m_nSize);
    }
    if (icon) {
        *pWidth = Side(entry[0]);
        *pHeight = Side(entry[1]);
    }
    return icon;
}
