/*
 * Loads environment settings from an INI file into members and writes changes straight back to the
 * same keys. The constructor checks the version first, then fills the members; most setters update
 * a member and its key together through one helper. A few values have no member and go to the file
 * at every call. The automatic pull is one stored word that two flags are derived from, so its two
 * setters depend on the order in which they are called.
 */
#include "environsettings.h"

#include "stringids.h"

namespace {

constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 2;

constexpr const char* kAutoPullOn = "TRUE";
constexpr const char* kAutoPullOff = "FALSE";
constexpr const char* kAutoPullAsk = "ASK";

} // namespace

CEnvironSettings::CEnvironSettings(const char* path) : CINIFile(path)
{
    // Comes before the other reads: a file without a version fails here, with no further key read.
    CheckVersion();
    GetString(IDS_SEC_ENVIRON, IDS_KEY_GPSCOMMANDPATH, m_strGpsCommandPath, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_HELPFILE, m_strHelpFile, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_CUTFILE, m_strCutFile, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_BOOKMARKFILE, m_strBookmarkFile, TRUE);
    // The one key in this list that must be present; the TRUE passed for the others lets them be
    // missing.
    GetString(IDS_SEC_ENVIRON, IDS_KEY_MPSSTOCKFILE, m_strMpsStockFile, FALSE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_TEMPLATEFILE, m_strTemplateFile, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_EXIFPALETTEFILE, m_strExifPaletteFile, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_KIVCLIP, m_strKivClip, TRUE);
    m_nEnableProfile = GetInt(IDS_SEC_WORKS, IDS_KEY_ENABLEPROFILE, TRUE, 0);
    GetString(IDS_SEC_WORKS, IDS_KEY_PROFILE, m_strProfile, TRUE);
    GetString(IDS_SEC_WORKS, IDS_KEY_FRIENDLYNAME, m_strFriendlyName, TRUE);
    GetString(IDS_SEC_WORKS, IDS_KEY_HLINKMAPTITLE, m_strHlinkMapTitle, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_DISPLAYHORZ, m_strDisplayHorz, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_INTERNETCOMMANDPATH, m_strInternetCommandPath, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_ADDONDIRECTORY, m_strAddonDirectory, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_ADDONLISTFILE, m_strAddonListFile, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_AUTOPULLENABLE, m_strAutoPullEnable, TRUE);
    // Both comparisons below are exact, so "ask" or "True" in the file would match neither word
    // without this.
    m_strAutoPullEnable.MakeUpper();
    // Any other word, such as "YES", leaves both flags off and so acts like "FALSE".
    m_bAutoPull = m_strAutoPullEnable == kAutoPullOn;
    // A file that never said counts as asking.
    m_bAutoPullAsk = m_strAutoPullEnable == kAutoPullAsk || m_strAutoPullEnable.IsEmpty();
    m_nZaurusConnect = GetInt(IDS_SEC_ENVIRON, IDS_KEY_ZAURUSCONNECT, TRUE, 0);
    // A missing key counts as 1 here, whereas the other whole numbers fall back to 0.
    m_nSearchNeedNotice = GetInt(IDS_SEC_ENVIRON, IDS_KEY_SEARCHNEEDNOTICE, TRUE, 1);
}

void CEnvironSettings::CheckVersion()
{
    CString expected;
    expected.Format("%d.%d", kVersionMajor, kVersionMinor);
    CString stored;
    GetString(IDS_SEC_ENVIRON, IDS_KEY_VERSION, stored, FALSE);
    // Written only when the text differs, so a file already at "2.2" is not touched by being read.
    if (stored != expected)
        WriteString(IDS_SEC_ENVIRON, IDS_KEY_VERSION, expected);
}

void CEnvironSettings::SetAutoPullAsk(BOOL ask)
{
    m_bAutoPullAsk = ask;
    // The file still says "ASK" at this point; the answer reaches it with the next SetAutoPull. To
    // store a firm answer, call SetAutoPullAsk(FALSE) first and SetAutoPull second.
    if (!ask)
        return;
    m_strAutoPullEnable = kAutoPullAsk;
    WriteString(IDS_SEC_ENVIRON, IDS_KEY_AUTOPULLENABLE, m_strAutoPullEnable);
}

void CEnvironSettings::SetAutoPull(BOOL on)
{
    m_bAutoPull = on;
    // With the ask flag set, SetAutoPull(TRUE) turns m_bAutoPull on but stores "ASK", so an object
    // built later from the file reads m_bAutoPull as off.
    m_strAutoPullEnable = m_bAutoPullAsk ? kAutoPullAsk : on ? kAutoPullOn : kAutoPullOff;
    WriteString(IDS_SEC_ENVIRON, IDS_KEY_AUTOPULLENABLE, m_strAutoPullEnable);
}

void CEnvironSettings::SetProfile(const char* profile)
{
    Store(m_strProfile, IDS_SEC_WORKS, IDS_KEY_PROFILE, profile);
}

void CEnvironSettings::SetFriendlyName(const char* name)
{
    Store(m_strFriendlyName, IDS_SEC_WORKS, IDS_KEY_FRIENDLYNAME, name);
}

void CEnvironSettings::SetHlinkMapTitle(const char* title)
{
    Store(m_strHlinkMapTitle, IDS_SEC_WORKS, IDS_KEY_HLINKMAPTITLE, title);
}

void CEnvironSettings::SetDisplayHorz(const char* value)
{
    Store(m_strDisplayHorz, IDS_SEC_ENVIRON, IDS_KEY_DISPLAYHORZ, value);
}

void CEnvironSettings::SetGpsCommandPath(const char* path)
{
    Store(m_strGpsCommandPath, IDS_SEC_ENVIRON, IDS_KEY_GPSCOMMANDPATH, path);
}

void CEnvironSettings::SetInternetCommandPath(const char* path)
{
    Store(m_strInternetCommandPath, IDS_SEC_ENVIRON, IDS_KEY_INTERNETCOMMANDPATH, path);
}

void CEnvironSettings::Store(CString& member, UINT sectionId, UINT keyId, const char* value)
{
    // Copied to the member first, and the member is what gets written, so both hold the same text.
    member = value;
    WriteString(sectionId, keyId, member);
}

int CEnvironSettings::GetModemId() const
{
    return GetInt(IDS_SEC_ENVIRON, IDS_KEY_MODEMID, TRUE, 0);
}

void CEnvironSettings::SetModemId(int id) const
{
    WriteInt(IDS_SEC_ENVIRON, IDS_KEY_MODEMID, id);
}

int CEnvironSettings::GetHandsFree() const
{
    return GetInt(IDS_SEC_ENVIRON, IDS_KEY_HANDSFREE, TRUE, 0);
}

void CEnvironSettings::SetHandsFree(int handsFree) const
{
    WriteInt(IDS_SEC_ENVIRON, IDS_KEY_HANDSFREE, handsFree);
}

void CEnvironSettings::SetSearchNeedNotice(int notice) const
{
    WriteInt(IDS_SEC_ENVIRON, IDS_KEY_SEARCHNEEDNOTICE, notice);
}

// Read on demand and not in the constructor, so a file without this key still gives a usable
// object.
CString CEnvironSettings::GetBlrPath() const
{
    CString path;
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPATH, path, FALSE);
    return path;
}
