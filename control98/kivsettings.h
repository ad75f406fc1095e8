#pragma once
// The settings of one installation or area INI file as the map control
// keeps them: the contents, search and toll databases, the profile, the
// launcher list, the nationwide data and the book cache, all in section
// "environ". Read whole in the constructor, so a record is made on the spot
// and reflects the file; the setter writes back at once.
// Owned by whoever made it (an area's catalogue entry keeps one); user-
// interface thread only.

#include "foundation/inifile.h"

namespace control98 {

class CKivSettings : public CINIFile {
public:
    // Reads the keys below. A book section whose "version" is not "2.1"
    // clears "usersetupflag", so that set-up runs again for an area that
    // was installed by another version. Raises CINIFileException: cause 2
    // when the file is missing, cause 4 when "searchdbfile" or
    // "highwaytolldbfile" is empty.
    explicit CKivSettings(const char* iniFile);

    // The data folder ("blrpath") as a path, read afresh at each call.
    CString GetBlrPath() const;
    // Stores the book cache's path and writes it as "serialfile"; an empty
    // path clears the setting.
    void SetSerialFile(const char* path);

    // Values read "as a path" are made absolute against the INI file's
    // folder; the two database names are kept as written.
    CString m_strSerialFile;          // "serialfile", as a path
    CString m_strContentsFile;        // "contentsfile", as a path
    CString m_strContentsDetailPath;  // "contentsdetailpath", as a path
    int m_nInternetFileMode = 1;      // "internetfilemode"
    CString m_strSearchDbFile;        // "searchdbfile", required
    CString m_strHighwayTollDbFile;   // "highwaytolldbfile", required
    CString m_strProfile;             // "Profile", as a path
    CString m_strLauncherList;        // "launcherlist", as a path
    CString m_strJp1000Path;          // "jp1000path", as a path
};

} // namespace control98
