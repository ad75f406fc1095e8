#include "kivsettings.h"

#include "foundation/stringids.h"

namespace control98 {

namespace {

// The book-section version this control reads without a new set-up.
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 1;

bool IsAbsolute(const CString& path)
{
    return path[0] == '\\' || path[0] == '/' || (path.GetLength() >= 2 && path[1] == ':');
}

} // namespace

CString ReadEnvironPath(const CINIFile& ini, UINT keyId)
{
    CString value;
    ini.GetString(IDS_SEC_ENVIRON, keyId, value, TRUE);
    if (value.IsEmpty() || IsAbsolute(value))
        return value;
    return ini.GetDirectory() + value;
}

CKivSettings::CKivSettings(const char* iniFile) : CINIFile(iniFile)
{
    CString version;
    GetString(IDS_SEC_KIVBOOK, IDS_KEY_VERSION, version, TRUE);
    CString expected;
    expected.Format("%d.%d", kVersionMajor, kVersionMinor);
    if (version != expected)
        WriteInt(IDS_SEC_ENVIRON, IDS_KEY_USERSETUPFLAG, 0);

    m_strContentsFile = ReadEnvironPath(*this, IDS_KEY_CONTENTSFILE);
    m_strContentsDetailPath = ReadEnvironPath(*this, IDS_KEY_CONTENTSDETAILPATH);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_SEARCHDBFILE, m_strSearchDbFile, FALSE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_HIGHWAYTOLLDBFILE, m_strHighwayTollDbFile, FALSE);
    m_strProfile = ReadEnvironPath(*this, IDS_KEY_CONTENTSPROFILE);
    m_strLauncherList = ReadEnvironPath(*this, IDS_KEY_LAUNCHERLIST);
    m_strJp1000Path = ReadEnvironPath(*this, IDS_KEY_JP1000PATH);
    m_nInternetFileMode = GetInt(IDS_SEC_ENVIRON, IDS_KEY_INTERNETFILEMODE, TRUE, 1);
    m_strSerialFile = ReadEnvironPath(*this, IDS_KEY_SERIALFILE);
}

CString CKivSettings::GetBlrPath() const
{
    return ReadEnvironPath(*this, IDS_KEY_BLRPATH);
}

void CKivSettings::SetSerialFile(const char* path)
{
    m_strSerialFile = path;
    WriteString(IDS_SEC_ENVIRON, IDS_KEY_SERIALFILE, m_strSerialFile);
}

} // namespace control98
