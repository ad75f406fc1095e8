#pragma once
// The contents settings of a book's INI file: the contents and search
// databases, the highway-toll database, the book's archive ("serialfile"),
// the profile file, the telephone-number change notice, the book defaults
// set-up writes, and the traffic-information (ATIS) dial-up settings, whose
// accounts live in the registry below HKEY_LOCAL_MACHINE
// "SOFTWARE\KORU\KIV30" ("key1" to "key4", "installpath").
// Every key is read in the constructor and each setter writes through at
// once; callers build a record on the spot and drop it.
// One thread at a time per object.

#include "inifile.h"

// The traffic-information settings the document keeps and hands to its
// dialog; CContentsSettings fills and saves it.
struct AtisSettings {
    CString m_strId1;
    CString m_strPassword1;
    CString m_strAccessPoint;
    CString m_strId2;
    CString m_strPassword2;
    CString m_strAreaCode;         // read, never saved
    CString m_strCmpFile;          // received data
    CString m_strDbFile;
    CString m_strUpdateTime;
    CString m_strAccessPointList;
    int m_nConnectCode = 0;
    int m_nReadTimeout = 0;        // read, never saved
    int m_nIconSize = 0;
    int m_nLineWidth = 2;
    int m_nPaletteChange = 0;
    int m_nPalette = 0;
    int m_nModemId = 0;
    int m_nDispMaxScale = 0;
    int m_nDispMinScale = 0;
    BOOL m_bDataLoad = TRUE;

    bool operator==(const AtisSettings&) const = default;
};

class CContentsSettings : public CINIFile {
public:
    // Throws CINIFileException: cause 2 for a missing file, cause 4 when
    // "kivbook" "version" or "details", "searchdbfile" or
    // "highwaytolldbfile" is missing or empty.
    explicit CContentsSettings(const char* path);

    // Writes the four telephone-change keys.
    void SavePhoneNumberChange() const;

    // The kind of drive of "blrpath": 1 CD-ROM, 2 fixed, 3 network, 0 any
    // other; cause 4 when "blrpath" is empty.
    int GetBlrDriveType() const;
    // Whether "blrpath" is a directory; cause 4 when it is empty.
    BOOL CheckBlrPath() const;

    // FALSE when the settings file could not be written.
    BOOL SetSerialFile(const char* path);
    void SetInternetGenreNo(int number);
    void SetProfileFile(const char* path);

    // What set-up writes for a book; the members stay as they were. The
    // map path goes to both "maplistpath" and "blrpath". FALSE when a value
    // could not be written.
    BOOL SaveBookDefaults(const char* title, const char* defaultLatitude, const char* defaultLongitude,
                          LONG defaultScale, const char* layerList, const char* layerGroupList,
                          const char* mapPath, const char* profileFile) const;

    BOOL IsAtisEnabled() const;
    // 0, touching nothing, while ATIS is off; else fills the record and
    // returns 1.
    int LoadAtisSettings(AtisSettings& settings) const;
    // Nothing while ATIS is off. A registry key that cannot be opened skips
    // the accounts without notice.
    void SaveAtisSettings(const AtisSettings& settings) const;

    CString m_strSerialFile;
    CString m_strContentsFile;
    CString m_strContentsDetailPath;
    int m_nInternetFileMode = 0;
    int m_nInternetCurrentGenreNo = 0;
    CString m_strSearchDbFile;
    CString m_strHighwayTollDbFile;
    CString m_strProfileFile;
    CString m_strLauncherList;
    CString m_strJp1000Path;
    int m_nPhoneNoChangeArea = 0;
    int m_nPhoneNoChanged = 0;
    int m_nPhoneNoChangeOk = 1;
    CString m_strPhoneNoChangeDate;

private:
    void CheckContentsVersion() const;
    // Books of the areas whose numbers changed announce the change.
    void ApplyPhoneNumberChangeDefault(const CString& details);
    CString GetBlrPath() const;
};
