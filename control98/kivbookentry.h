#pragma once
// One area of the control's catalogues: its book information and settings,
// the CD-ROM drive its data lies on, and while the area is open its map
// book with the number of openings.
// Owned by its catalogue; user-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <memory>

class CKivBook;
class CKivBookInfo;

namespace control98 {

class CKivSettings;

class CKivBookEntry : public CObject {
public:
    // Keeps the book information, reads the area's settings (raising what
    // CKivSettings raises) and finds the CD-ROM drive: the first of the data
    // folder, the search database, the contents file and the contents
    // detail path whose drive is a CD-ROM drive.
    CKivBookEntry(std::unique_ptr<CKivBookInfo> bookInfo, const char* iniFile);
    ~CKivBookEntry() override;
    CKivBookEntry(const CKivBookEntry&) = delete;
    CKivBookEntry& operator=(const CKivBookEntry&) = delete;

    std::unique_ptr<CKivBookInfo> m_pBookInfo;  // carries the area's title
    std::unique_ptr<CKivBook> m_pBook;          // null while the area is not open
    CString m_strIniFile;
    int m_nRefs = 0;  // openings of m_pBook
    std::unique_ptr<CKivSettings> m_pSettings;
    CString m_strCdDrive;  // the drive's root ("Q:\"), or empty
};

} // namespace control98
