#pragma once
// The second-edition control's settings of one map book, read from the
// book's INI file when the record is made: its version, its search files
// (a text search file, internet list and genre for books before version 3,
// a search database from version 3 on), contents and archive. Each
// catalogue entry keeps one; the loaders make one on the spot.
// One thread at a time per object.

#include "foundation/inifile.h"

namespace vstrnct2 {

class CKivBookSettings : public CINIFile {
public:
    // Raises CINIFileException: cause 2 for a missing file, cause 4 for a
    // missing "version" or search value of the book's version. A book of
    // another version than "2.1" gets "usersetupflag" 0, so that set-up
    // runs again for it.
    explicit CKivBookSettings(const char* iniPath);

    // "blrpath", read afresh; cause 4 when it is missing.
    CString GetBlrPath() const;
    // The kind of the drive that holds "blrpath" (foundation/drivekind.h);
    // other (0) when the book names none.
    int GetDriveKind() const;
    // Stores the book's archive path and writes it as "serialfile"; an
    // empty one clears it.
    void SetSerialFile(const char* path);
    // "searchfile" for books before version 3, else "searchdbfile".
    const CString& GetSearchPath() const;

    int m_nVersionMajor = 0;
    int m_nVersionMinor = 0;
    CString m_strSearchFile;
    CString m_strSearchDbFile;
    CString m_strInternetList;
    CString m_strSerialFile;
    CString m_strInternetGenre;
    CString m_strContentsFile;
    CString m_strContentsDetailPath;
    int m_nInternetFileMode = 0;
    int m_nInternetCurrentGenreNo = 0;
};

} // namespace vstrnct2
