/*
 * Reads the contents' settings from an INI file on construction, writes changed ones back, and
 * moves the ATIS record between its stores and an AtisSettings. The constructor checks the
 * contents version first and fills in the telephone number change last, because that default
 * depends on values read before it. ATIS passwords live scrambled in the registry under
 * HKEY_LOCAL_MACHINE, the other ATIS settings in the INI file, and the account ids in either,
 * depending on the file name stored. Loading and saving that record both do nothing unless ATIS is
 * switched on in the INI file.
 */
#include "contentssettings.h"

#include "drivekind.h"
#include "stringids.h"

#include "platform/registry/registry.h"
#include "platform/text/cp932.h"

#include <cstdlib>

namespace {

// Joined to "2.1" and compared as text with the stored version, so "2.10" or "2.1 " would count as
// another version.
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 1;

// Where the telephone numbers changed on the date below.
constexpr const char* kPhoneChangeAreas[] = {"KV3", "KV101"};
// Passed through Cp932Literal before it is stored in a setting.
constexpr const char* kPhoneChangeDate = "1999年01月01日02:00";

// Received data under this name live in the installation's own ATIS folder.
constexpr const char* kInstalledCmpFile = "Atis.cmp";
// Appended to the registry's install path, hence the leading backslash.
constexpr const char* kAtisFolder = "\\Atis";

// Counts the terminating zero. A longer value fails to read and comes back empty; since a
// scrambled password takes two characters a byte, 127 bytes is the longest that fits.
constexpr DWORD kRegistryBuffer = 256;

// The registry's part of the ATIS record as stored, passwords still scrambled. All fields stay
// empty when the key cannot be opened.
struct AtisRegistry {
    CString password1;  // scrambled
    CString password2;
    CString id1;
    CString id2;
    CString installPath;
};

// Reading and writing both take the key path from this one resource string, so they meet at the
// same key.
CString RegistryKeyPath()
{
    CString path;
    path.LoadString(IDS_REG_KIV30);
    return path;
}

// A value that cannot be read as a string stays empty.
CString QueryString(HKEY key, const char* name)
{
    BYTE buffer[kRegistryBuffer];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, buffer, &size) != ERROR_SUCCESS || type != REG_SZ || size == 0)
        return CString();
    // The stored size includes the terminating zero, which SetString writes, so one is taken off;
    // the test for size 0 above keeps the length from becoming -1.
    return CString(reinterpret_cast<const char*>(buffer), static_cast<int>(size - 1));
}

// The result of the write is dropped, so a value that could not be stored goes unnoticed by the
// caller.
void SetString(HKEY key, const char* name, const CString& value)
{
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                  static_cast<DWORD>(value.GetLength() + 1));
}

AtisRegistry ReadAtisRegistry()
{
    AtisRegistry values;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, RegistryKeyPath(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    // The names key1 to key4 must keep the same meaning in SaveAtisSettings. The install path is
    // only read here; saving leaves it alone.
    values.password1 = QueryString(key, "key1");
    values.password2 = QueryString(key, "key2");
    values.id1 = QueryString(key, "key3");
    values.id2 = QueryString(key, "key4");
    values.installPath = QueryString(key, "installpath");
    RegCloseKey(key);
    return values;
}

// The user's own passwords are kept out of plain sight: each byte as two
// lower-case hexadecimal digits, the whole text reversed.
CString ScramblePassword(const CString& password)
{
    CString text;
    for (int i = 0; i < password.GetLength(); ++i) {
        CString digits;
        // The cast keeps bytes from 0x80 up positive; a sign-extended char would print as eight
        // digits and break the pairs. "Ab" becomes "4162" and, reversed, "2614".
        digits.Format("%02x", static_cast<unsigned char>(password[i]));
        text += digits;
    }
    return text.MakeReverse();
}

// An odd last digit is read alone; a pair that reads as no byte (zero or
// not hexadecimal) ends the password, as it ended the text it was read into.
CString UnscramblePassword(CString text)
{
    text.MakeReverse();
    CString password;
    for (int i = 0; i < text.GetLength(); i += 2) {
        const CString pair = text.Mid(i, 2);
        const long value = std::strtol(pair, nullptr, 16);
        if (value <= 0)
            break;
        password += static_cast<char>(value);
    }
    return password;
}

} // namespace

CContentsSettings::CContentsSettings(const char* path) : CINIFile(path)
{
    // Comes before the reads and touches only the set-up flag, which none of them uses.
    CheckContentsVersion();
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_CONTENTSFILE, m_strContentsFile, TRUE);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_CONTENTSDETAILPATH, m_strContentsDetailPath, TRUE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_SEARCHDBFILE, m_strSearchDbFile, FALSE);
    GetString(IDS_SEC_ENVIRON, IDS_KEY_HIGHWAYTOLLDBFILE, m_strHighwayTollDbFile, FALSE);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_CONTENTSPROFILE, m_strProfileFile, TRUE);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_LAUNCHERLIST, m_strLauncherList, TRUE);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_JP1000PATH, m_strJp1000Path, TRUE);
    m_nInternetFileMode = GetInt(IDS_SEC_ENVIRON, IDS_KEY_INTERNETFILEMODE, TRUE, 0);
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_SERIALFILE, m_strSerialFile, TRUE);
    m_nInternetCurrentGenreNo = GetInt(IDS_SEC_ENVIRON, IDS_KEY_INTERNETCURRENTGENRENO, TRUE, 0);
    // Needed only to choose the default below, so it is not kept as a member.
    CString details;
    GetString(IDS_SEC_KIVBOOK, IDS_KEY_DETAILS, details, FALSE);
    details.MakeUpper();
    GetString(IDS_SEC_ENVIRON, IDS_KEY_PHONENOCHANGEDATE, m_strPhoneNoChangeDate, TRUE);
    m_nPhoneNoChangeArea = GetInt(IDS_SEC_ENVIRON, IDS_KEY_PHONENOCHANGEAREA, TRUE, 0);
    m_nPhoneNoChanged = GetInt(IDS_SEC_ENVIRON, IDS_KEY_PHONENOCHANGED, TRUE, 0);
    // Defaults to 1, where the other numbers read here default to 0.
    m_nPhoneNoChangeOk = GetInt(IDS_SEC_ENVIRON, IDS_KEY_PHONENOCHANGEOK, TRUE, 1);
    // Has to follow the reads of the date and the area: it tests the one and may overwrite the
    // other.
    ApplyPhoneNumberChangeDefault(details);
}

// Runs at every construction, so the set-up flag is put back to 0 each time until the stored
// version reads "2.1".
void CContentsSettings::CheckContentsVersion() const
{
    CString expected;
    expected.Format("%d.%d", kVersionMajor, kVersionMinor);
    CString stored;
    GetString(IDS_SEC_KIVBOOK, IDS_KEY_VERSION, stored, FALSE);
    // Set-up has to run again for contents of another version; the version
    // itself is set-up's to write.
    if (stored != expected)
        WriteInt(IDS_SEC_ENVIRON, IDS_KEY_USERSETUPFLAG, 0);
}

void CContentsSettings::ApplyPhoneNumberChangeDefault(const CString& details)
{
    // A date already present means the change was set up before; the stored area is then left as
    // it is.
    if (!m_strPhoneNoChangeDate.IsEmpty())
        return;
    for (const char* area : kPhoneChangeAreas)
        if (details.CompareNoCase(area) == 0)
            m_nPhoneNoChangeArea = 1;
    // Set in memory only; it reaches the INI file through SavePhoneNumberChange, after which later
    // constructions take the early return above.
    m_strPhoneNoChangeDate = CString(platform::text::Cp932Literal(kPhoneChangeDate));
}

void CContentsSettings::SavePhoneNumberChange() const
{
    WriteInt(IDS_SEC_ENVIRON, IDS_KEY_PHONENOCHANGED, m_nPhoneNoChanged);
    WriteInt(IDS_SEC_ENVIRON, IDS_KEY_PHONENOCHANGEOK, m_nPhoneNoChangeOk);
    WriteInt(IDS_SEC_ENVIRON, IDS_KEY_PHONENOCHANGEAREA, m_nPhoneNoChangeArea);
    WriteString(IDS_SEC_ENVIRON, IDS_KEY_PHONENOCHANGEDATE, m_strPhoneNoChangeDate);
}

// Read from the INI file at each call instead of being held in a member, so there is no copy to
// update when SaveBookDefaults writes a new path.
CString CContentsSettings::GetBlrPath() const
{
    CString path;
    GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPATH, path, FALSE);
    return path;
}

int CContentsSettings::GetBlrDriveType() const
{
    return GetDriveKind(GetBlrPath());
}

BOOL CContentsSettings::CheckBlrPath() const
{
    return IsDirectory(GetBlrPath());
}

BOOL CContentsSettings::SetSerialFile(const char* path)
{
    // The member changes before the write, so it holds the new path even when the result reports a
    // failure.
    m_strSerialFile = path;
    return WriteString(IDS_SEC_ENVIRON, IDS_KEY_SERIALFILE, m_strSerialFile);
}

// Sets the member and the INI value together, so that this object and the next one constructed
// from the file agree.
void CContentsSettings::SetInternetGenreNo(int number)
{
    m_nInternetCurrentGenreNo = number;
    WriteInt(IDS_SEC_ENVIRON, IDS_KEY_INTERNETCURRENTGENRENO, number);
}

void CContentsSettings::SetProfileFile(const char* path)
{
    m_strProfileFile = path;
    WriteString(IDS_SEC_ENVIRON, IDS_KEY_CONTENTSPROFILE, m_strProfileFile);
}

// Writes in order and stops at the first failure, leaving the values before it written and those
// after it untouched. The members are not updated: m_strProfileFile keeps its old value until
// SetProfileFile or a new construction.
BOOL CContentsSettings::SaveBookDefaults(const char* title, const char* defaultLatitude,
                                         const char* defaultLongitude, LONG defaultScale, const char* layerList,
                                         const char* layerGroupList, const char* mapPath,
                                         const char* profileFile) const
{
    CString scale;
    scale.Format("%ld", static_cast<long>(defaultScale));
    return WriteString(IDS_SEC_KIVBOOK, IDS_KEY_TITLE, title) &&
           WriteString(IDS_SEC_KIVBOOK, IDS_KEY_DEFLAT, defaultLatitude) &&
           WriteString(IDS_SEC_KIVBOOK, IDS_KEY_DEFLONG, defaultLongitude) &&
           WriteString(IDS_SEC_KIVBOOK, IDS_KEY_DEFSCALE, scale) &&
           WriteString(IDS_SEC_ENVIRON, IDS_KEY_LAYERLIST, layerList) &&
           WriteString(IDS_SEC_ENVIRON, IDS_KEY_LAYERGROUPLIST, layerGroupList) &&
           WriteString(IDS_SEC_ENVIRON, IDS_KEY_MAPLISTPATH, mapPath) &&
           WriteString(IDS_SEC_ENVIRON, IDS_KEY_BLRPATH, mapPath) &&
           WriteString(IDS_SEC_ENVIRON, IDS_KEY_CONTENTSPROFILE, profileFile);
}

BOOL CContentsSettings::IsAtisEnabled() const
{
    // A missing entry counts as switched off.
    return GetInt(IDS_SEC_ATIS, IDS_KEY_ATISMODE, TRUE, 0) != 0;
}

// Returns 0 and leaves the record untouched when ATIS is off, otherwise fills it and returns 1.
// Registry values that could not be read arrive as empty strings and do not change the result.
int CContentsSettings::LoadAtisSettings(AtisSettings& settings) const
{
    if (!IsAtisEnabled())
        return 0;
    const AtisRegistry registry = ReadAtisRegistry();
    // Assigned, not appended: a record loaded twice keeps one password.
    settings.m_strPassword1 = UnscramblePassword(registry.password1);
    settings.m_strPassword2 = UnscramblePassword(registry.password2);
    GetString(IDS_SEC_ATIS, IDS_KEY_AREACODE, settings.m_strAreaCode, TRUE);
    GetString(IDS_SEC_ATIS, IDS_KEY_ACCESSPOINT, settings.m_strAccessPoint, TRUE);
    CString cmpFile;
    GetString(IDS_SEC_ATIS, IDS_KEY_CMPFILENAME, cmpFile, TRUE);
    CString dbFile;
    GetString(IDS_SEC_ATIS, IDS_KEY_DBFILENAME, dbFile, TRUE);
    CString accessPointList;
    GetString(IDS_SEC_ATIS, IDS_KEY_ACCESSPOINTLIST, accessPointList, TRUE);
    // The bare name "Atis.cmp", in any case, marks settings that set-up wrote. Any other name is
    // taken as stored, together with the registry's ids. Once a record loaded through the other
    // branch is saved, its full path is in the INI file, so the next load comes through here and
    // finds the ids that the save put into the registry.
    if (cmpFile.CompareNoCase(kInstalledCmpFile) != 0) {
        settings.m_strId1 = registry.id1;
        settings.m_strId2 = registry.id2;
        settings.m_strCmpFile = cmpFile;
        settings.m_strDbFile = dbFile;
        settings.m_strAccessPointList = accessPointList;
    } else {
        // The settings set-up left: names inside the installation, the
        // accounts in the INI file.
        const CString atisFolder = registry.installPath + kAtisFolder;
        GetString(IDS_SEC_ATIS, IDS_KEY_ATISID, settings.m_strId1, TRUE);
        GetString(IDS_SEC_ATIS, IDS_KEY_NIFTYID, settings.m_strId2, TRUE);
        // An install path of "C:\Maps" gives "C:\Maps\Atis\Atis.cmp". The database is the
        // exception below: its folder comes from the INI file.
        settings.m_strCmpFile = atisFolder + "\\" + cmpFile;
        settings.m_strAccessPointList = atisFolder + "\\" + accessPointList;
        CString atisPath;
        GetString(IDS_SEC_ATIS, IDS_KEY_ATISPATH, atisPath, TRUE);
        settings.m_strDbFile = atisPath + "\\" + dbFile;
    }
    settings.m_nModemId = GetInt(IDS_SEC_ATIS, IDS_KEY_ATIS_MODEMID, TRUE, 0);
    settings.m_nReadTimeout = GetInt(IDS_SEC_ATIS, IDS_KEY_READTIMEOUT, TRUE, 0);
    settings.m_nIconSize = GetInt(IDS_SEC_ATIS, IDS_KEY_ICONSIZE, TRUE, 0);
    settings.m_nPalette = GetInt(IDS_SEC_ATIS, IDS_KEY_PALETTE, TRUE, 0);
    settings.m_nDispMaxScale = GetInt(IDS_SEC_ATIS, IDS_KEY_DISPMAXSCALE, TRUE, 0);
    settings.m_nDispMinScale = GetInt(IDS_SEC_ATIS, IDS_KEY_DISPMINSCALE, TRUE, 0);
    settings.m_nConnectCode = GetInt(IDS_SEC_ATIS, IDS_KEY_CONNECTCODE, TRUE, 0);
    // An absent line width reads as 2 and an absent data load switch as on; the other numbers here
    // fall back to 0.
    settings.m_nLineWidth = GetInt(IDS_SEC_ATIS, IDS_KEY_LINEWIDTH, TRUE, 2);
    settings.m_nPaletteChange = GetInt(IDS_SEC_ATIS, IDS_KEY_PALETTECHANGE, TRUE, 0);
    settings.m_bDataLoad = GetInt(IDS_SEC_ATIS, IDS_KEY_DATALOAD, TRUE, 1);
    // Not read back from the INI file; it is cleared so that a reused record does not carry an
    // earlier time.
    settings.m_strUpdateTime.Empty();
    return 1;
}

// Writes what LoadAtisSettings reads, but for the area code, the read timeout and the ATIS switch,
// which stay as they are in the INI file. The ids go to the registry only, not to the INI entries
// that set-up used.
void CContentsSettings::SaveAtisSettings(const AtisSettings& settings) const
{
    if (!IsAtisEnabled())
        return;
    const CString password1 = ScramblePassword(settings.m_strPassword1);
    const CString password2 = ScramblePassword(settings.m_strPassword2);
    HKEY key = nullptr;
    // Opens an existing key and creates none. When that fails, passwords and ids are not saved,
    // but the INI settings below still are.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, RegistryKeyPath(), 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
        SetString(key, "key1", password1);
        SetString(key, "key2", password2);
        SetString(key, "key3", settings.m_strId1);
        SetString(key, "key4", settings.m_strId2);
        RegCloseKey(key);
    }
    WriteString(IDS_SEC_ATIS, IDS_KEY_UPDATETIME, settings.m_strUpdateTime);
    WriteString(IDS_SEC_ATIS, IDS_KEY_ACCESSPOINT, settings.m_strAccessPoint);
    WriteString(IDS_SEC_ATIS, IDS_KEY_CMPFILENAME, settings.m_strCmpFile);
    WriteString(IDS_SEC_ATIS, IDS_KEY_DBFILENAME, settings.m_strDbFile);
    WriteString(IDS_SEC_ATIS, IDS_KEY_ACCESSPOINTLIST, settings.m_strAccessPointList);
    WriteInt(IDS_SEC_ATIS, IDS_KEY_DISPMAXSCALE, settings.m_nDispMaxScale);
    WriteInt(IDS_SEC_ATIS, IDS_KEY_DISPMINSCALE, settings.m_nDispMinScale);
    WriteInt(IDS_SEC_ATIS, IDS_KEY_CONNECTCODE, settings.m_nConnectCode);
    WriteInt(IDS_SEC_ATIS, IDS_KEY_LINEWIDTH, settings.m_nLineWidth);
    WriteInt(IDS_SEC_ATIS, IDS_KEY_ATIS_MODEMID, settings.m_nModemId);
    WriteInt(IDS_SEC_ATIS, IDS_KEY_ICONSIZE, settings.m_nIconSize);
    WriteInt(IDS_SEC_ATIS, IDS_KEY_PALETTE, settings.m_nPalette);
    WriteInt(IDS_SEC_ATIS, IDS_KEY_PALETTECHANGE, settings.m_nPaletteChange);
    // Stored as exactly 1 or 0, whatever nonzero value the record holds.
    WriteInt(IDS_SEC_ATIS, IDS_KEY_DATALOAD, settings.m_bDataLoad ? 1 : 0);
}
