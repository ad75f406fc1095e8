#pragma once
// One book of a second-edition catalogue: its description, settings and
// INI path, the root of the CD-ROM drive its data lies on (its data root),
// and while it is open the book with the count of its opens.
// Owned by its catalogue; user-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <memory>

class CKivBook;
class CKivBookInfo;

namespace vstrnct2 {

class CKivBookSettings;

class CKivCatalogEntry : public CObject {
public:
    // Takes the description; opens the book's settings (raising what they
    // raise) and finds the data root: the root of "blrpath" when that lies
    // on a CD-ROM drive, else the root of the book's search file or
    // database when that does, else none.
    CKivCatalogEntry(std::unique_ptr<CKivBookInfo> info, const char* iniPath);
    ~CKivCatalogEntry() override;
    CKivCatalogEntry(const CKivCatalogEntry&) = delete;
    CKivCatalogEntry& operator=(const CKivCatalogEntry&) = delete;

    // The user moved the book's CD-ROM to the drive ("E", "E:" or "E:\"),
    // which becomes the data root; FALSE, changing nothing, when that is not
    // a CD-ROM drive.
    BOOL ChangeDrive(const char* drive);

    std::unique_ptr<CKivBookInfo> m_pInfo;
    std::unique_ptr<CKivBook> m_pBook;  // null while m_nRefs is 0
    CString m_strIniPath;
    LONG m_nRefs = 0;  // opens not yet closed
    std::unique_ptr<CKivBookSettings> m_pSettings;
    CString m_strDataRoot;  // "Q:\" or empty
    BOOL m_bDriveChanged = FALSE;
};

} // namespace vstrnct2
