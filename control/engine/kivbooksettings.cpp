#include "kivbooksettings.h"

#include "controlstringids.h"

#include "foundation/drivekind.h"
#include "foundation/numbertext.h"
#include "foundation/stringids.h"

namespace vstrnct2 {

namespace {

// The version this control's books are set up for.
constexpr const char* kSetUpVersion = "2.1";
// The first version that searches a database rather than a search file.
constexpr int kDatabaseVersion = 3;

} // namespace

CKivBookSettings::CKivBookSettings(const char* iniPath) : CINIFile(iniPath)
{
    CString version;
    GetString(IDS_SEC_KIVBOOK, IDS_KEY_VERSION, version, FALSE);
    // Each part held inside 32 bits: low bits would make another version,
    // and a book of the database version would ask for the search file.
    if (const char* rest = ScanSaturatedInt(version, m_nVersionMajor); rest && *rest == '.')
        ScanSaturatedInt(rest + 1, m_nVersionMinor);
    if (version != kSetUpVersion)
        WriteInt(IDS_SEC_ENVIRON, IDS_KEY_USERSETUPFLAG, 0);

    if (m_nVersionMajor < kDatabaseVersion) {
        GetString(IDS_SEC_ENVIRON, IDS_KEY_SEARCHFILE, m_strSearchFile, FALSE);
        GetString(IDS_SEC_ENVIRON, IDS_KEY_INTERNETLIST, m_strInternetList, FALSE);
        GetString(IDS_SEC_ENVIRON, IDS_KEY_INTERNETGENRE, m_strInternetGenre, FALSE);
    } else {
        GetString(IDS_SEC_ENVIRON, IDS_KEY_SEARCHDB, m_strSearchDbFile, FALSE);
    }

    GetPath(IDS_SEC_ENVIRON, IDS_KEY_CONTENTSFILE, m_strContentsFile, TRUE);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_CONTENTSDETAILPATH, m_strContentsDetailPath, TRUE);
    m_nInternetFileMode = GetInt(IDS_SEC_ENVIRON, IDS_KEY_INTERNETFILEMODE, TRUE, 0);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_SERIALFILE, m_strSerialFile, TRUE);
    m_nInternetCurrentGenreNo = GetInt(IDS_SEC_ENVIRON, IDS_KEY_INTERNETCURRENTGENRENO, TRUE, 0);
}

CString CKivBookSettings::GetBlrPath() const
{
    CString path;
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPATH, path, FALSE);
    return path;
}

int CKivBookSettings::GetDriveKind() const
{
    CString path;
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPATH, path, TRUE);
    return ::GetDriveKind(path);
}

void CKivBookSettings::SetSerialFile(const char* path)
{
    m_strSerialFile = path;
    WriteString(IDS_SEC_ENVIRON, IDS_KEY_SERIALFILE, m_strSerialFile);
}

const CString& CKivBookSettings::GetSearchPath() const
{
    return m_nVersionMajor < kDatabaseVersion ? m_strSearchFile : m_strSearchDbFile;
}

} // namespace vstrnct2
