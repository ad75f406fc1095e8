#pragma once
// CProfileSection: one section of a profile file, where the program keeps
// from one run to the next where the main map and the location map were
// looking ("MapInfo", "SubWindowMapInfo") and the search dialogs' settings
// ("SearchSettingInfo-0", "-1", ...); every value is a row of numbers, each
// after a comma (profilefields.h). Made for one operation and dropped
// after it. The frame, document and location map it saves and restores are
// those of the application's main window. User-interface thread only.
//
// The frame settings keep their keys in a section of the same name, in a
// file that a user may make the same one, and they too write a "MapInfo",
// holding an area code. So this section deletes only its own keys, never
// the section, and reads a "MapInfo" only when it has this section's form:
// a value of the other form is passed over as if it were missing.

#include "platform/core/cstring.h"

#include <vector>

class CContentsSettings;

// One record of the search dialogs, which own what its numbers mean.
struct CSearchSetting {
    LONG nFirst = 0;
    LONG nSecond = 0;
    std::vector<DWORD> lists[4];
    LONG nThird = 0;
    LONG nFourth = 0;
    LONG nFifth = 0;
    // The centre, in degrees.
    double latitude = 0.0;
    double longitude = 0.0;
};

class CProfileSection {
public:
    CProfileSection(const char* lpszProfileFile, const char* lpszSection);
    virtual ~CProfileSection();

    // A null key deletes the whole section, a null value the key; FALSE
    // when the file cannot be written.
    BOOL WriteString(const char* lpszSection, const char* lpszKey, const char* lpszValue) const;
    // The whole value, however long; the default when the key is missing.
    CString GetString(const char* lpszSection, const char* lpszKey, const char* lpszDefault = "") const;

    // Replaces this section's keys with the layer scale and centre of the
    // main map and of the location map; the search settings go with them.
    // FALSE, storing nothing, without a main frame and its document, and
    // when the file cannot be written.
    BOOL SaveMapInfo();
    // Puts both maps back where the keys say, making the location map's
    // window first when there is none, tells it the main map's area, and
    // shows or hides it as the frame says. FALSE, doing nothing, without a
    // main frame and its document.
    BOOL LoadMapInfo();

    // One key per record, from index 0; nothing for an empty list. FALSE
    // when the file cannot be written.
    BOOL SaveSearchSettings(const std::vector<CSearchSetting>& settings) const;
    // Each record takes the key of its index, replacing what it held; a
    // missing, damaged or truncated key leaves its record as it was.
    void LoadSearchSettings(std::vector<CSearchSetting>& settings) const;
    // Deletes the keys from index 0 up to the first one that is missing;
    // FALSE when the file cannot be written.
    BOOL ClearSearchSettings() const;

    CString m_strProfileFile;
    CString m_strSection;
};

// The profile file of an area's contents settings ("environ"/"Profile").
// When they name none: "KivMap.prf" beside the environment file, found the
// same way each time rather than written into the book's settings, which
// lie with its map data (a disc, or a folder the user keeps unchanged).
// The frame settings' default profile is "Kiv.prf" in that folder, so an
// installation left as it came keeps the two apart. Raises what reading
// the environment file's folder raises.
CString GetAreaProfileFile(const CContentsSettings& contents);

// The section "Profile Setting" of the profile of the book whose contents
// settings file is given. Raises what reading those settings raises.
CProfileSection GetAreaProfileSection(const char* lpszIniPath);
