#pragma once
// The environment settings of the program's main INI file ("Kiv.ini"):
// outside programs and user files, add-ons, the automatic pulling of
// scripts, the profile, the handheld link. Every key is read in the
// constructor and each setter writes its value through at once, so a record
// built on the spot reflects the file; callers build one, use it and drop it.
// One thread at a time per object.

#include "inifile.h"

class CEnvironSettings : public CINIFile {
public:
    // Throws CINIFileException: cause 2 for a missing file, cause 4 when
    // "version" or "mpsstockfile" is missing or empty.
    explicit CEnvironSettings(const char* path);

    // A file of another version than "2.2" is marked as being of this one.
    void CheckVersion();

    // Asking first wins over both answers: while the ask flag is set the
    // setting written is "ASK". Clearing the ask flag writes nothing.
    void SetAutoPullAsk(BOOL ask);
    void SetAutoPull(BOOL on);

    void SetProfile(const char* profile);
    void SetFriendlyName(const char* name);
    void SetHlinkMapTitle(const char* title);
    void SetDisplayHorz(const char* value);
    void SetGpsCommandPath(const char* path);
    void SetInternetCommandPath(const char* path);

    // Read afresh from the file at each call; no member keeps them.
    int GetModemId() const;
    void SetModemId(int id) const;
    int GetHandsFree() const;
    void SetHandsFree(int handsFree) const;

    // Writes the file only; m_nSearchNeedNotice keeps what was read.
    void SetSearchNeedNotice(int notice) const;

    // The books' image path ("blrpath"); cause 4 when it is empty.
    CString GetBlrPath() const;

    CString m_strGpsCommandPath;
    CString m_strHelpFile;
    CString m_strExifPaletteFile;
    int m_nEnableProfile = 0;
    CString m_strProfile;
    CString m_strCutFile;
    CString m_strBookmarkFile;
    CString m_strMpsStockFile;
    CString m_strTemplateFile;
    CString m_strKivClip;
    CString m_strFriendlyName;
    CString m_strHlinkMapTitle;
    CString m_strDisplayHorz;
    CString m_strInternetCommandPath;
    CString m_strAddonDirectory;
    CString m_strAddonListFile;
    // "TRUE", "FALSE" or "ASK", upper-cased as read; empty means "ASK".
    CString m_strAutoPullEnable;
    BOOL m_bAutoPull = FALSE;
    BOOL m_bAutoPullAsk = TRUE;
    int m_nSearchNeedNotice = 1;
    int m_nZaurusConnect = 0;

private:
    // Keeps the value in the member and writes it to its key.
    void Store(CString& member, UINT sectionId, UINT keyId, const char* value);
};
