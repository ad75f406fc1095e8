/*
 * Loads one INI file's settings into members at construction, after comparing the book section's
 * version with the one expected here. Readers then use the members without touching the file,
 * while the data folder is read again on request.
 */
#include "kivsettings.h"

#include "foundation/stringids.h"

namespace control98 {

namespace {

// The book-section version this control reads without a new set-up.
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 1;

} // namespace

CKivSettings::CKivSettings(const char* iniFile) : CINIFile(iniFile)
{
    CString version;
    GetString(IDS_SEC_KIVBOOK, IDS_KEY_VERSION, version, TRUE);
    CString expected;
    expected.Format("%d.%d", kVersionMajor, kVersionMinor);
    // Compared as text, so "2.10" counts as another version just as "1.0" or an empty value does.
    if (version != expected)
        WriteInt(IDS_SEC_ENVIRON, IDS_KEY_USERSETUPFLAG, 0);

    GetPath(IDS_SEC_ENVIRON, IDS_KEY_CONTENTSFILE, m_strContentsFile, TRUE);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_CONTENTSDETAILPATH, m_strContentsDetailPath, TRUE);
    // FALSE marks the key as required: an empty value raises here, after the version step above
    // has already run.
    GetString(IDS_SEC_ENVIRON, IDS_KEY_SEARCHDBFILE, m_strSearchDbFile, FALSE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_HIGHWAYTOLLDBFILE, m_strHighwayTollDbFile, FALSE);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_CONTENTSPROFILE, m_strProfile, TRUE);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_LAUNCHERLIST, m_strLauncherList, TRUE);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_JP1000PATH, m_strJp1000Path, TRUE);
    m_nInternetFileMode = GetInt(IDS_SEC_ENVIRON, IDS_KEY_INTERNETFILEMODE, TRUE, 1);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_SERIALFILE, m_strSerialFile, TRUE);
}

CString CKivSettings::GetBlrPath() const
{
    CString path;
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPATH, path, TRUE);
    return path;
}

void CKivSettings::SetSerialFile(const char* path)
{
    // Kept as given, whereas the constructor makes the value absolute; a relative path therefore
    // differs until the file is read again.
    m_strSerialFile = path;
    WriteString(IDS_SEC_ENVIRON, IDS_KEY_SERIALFILE, m_strSerialFile);
}

} // namespace control98
