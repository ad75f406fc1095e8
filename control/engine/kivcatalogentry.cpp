/*
 * Works out which CD-ROM drive a book's data lies on, first from the paths in its settings and
 * later from the drive the user names.
 */
#include "kivcatalogentry.h"

#include "kivbooksettings.h"

#include "foundation/drivekind.h"
#include "foundation/kivbook.h"
#include "foundation/stringids.h"

namespace vstrnct2 {

namespace {

// Drive letter, colon and backslash, as in "Q:\".
constexpr int kRootLength = 3;

} // namespace

CKivCatalogEntry::CKivCatalogEntry(std::unique_ptr<CKivBookInfo> info, const char* iniPath)
    : m_pInfo(std::move(info)), m_strIniPath(iniPath), m_pSettings(std::make_unique<CKivBookSettings>(iniPath))
{
    // A book read from its archive needs no image path, so none is required.
    CString imagePath;
    m_pSettings->GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPATH, imagePath, TRUE);
    for (const CString& path : {imagePath, m_pSettings->GetSearchPath()}) {
        if (GetDriveKind(path) == KIV_DRIVE_CDROM) {
            m_strDataRoot = path.Left(kRootLength);
            return;
        }
    }
}

CKivCatalogEntry::~CKivCatalogEntry() = default;

BOOL CKivCatalogEntry::ChangeDrive(const char* drive)
{
    CString root(drive);
    // Fills in what is lacking: "E" becomes "E:" and then "E:\", while "E:\" stays as it is.
    if (root.Find(':') < 0)
        root += ':';
    if (root.Find('\\') < 0)
        root += '\\';
    if (GetDriveKind(root) != KIV_DRIVE_CDROM)
        return FALSE;
    m_strDataRoot = root;
    m_bDriveChanged = TRUE;
    return TRUE;
}

} // namespace vstrnct2
