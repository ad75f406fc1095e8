/*
 * Builds a catalogue entry and finds its CD-ROM drive by testing four of the area's data paths in
 * a fixed order, the first hit winning.
 */
#include "kivbookentry.h"

#include "kivsettings.h"

#include "foundation/drivekind.h"
#include "foundation/kivbook.h"

namespace control98 {

namespace {

// A root such as "Q:\" has three characters, so Left(3) cuts it from "Q:\maps\1010".
constexpr int kDriveRootLength = 3;

} // namespace

CKivBookEntry::CKivBookEntry(std::unique_ptr<CKivBookInfo> bookInfo, const char* iniFile)
    : m_pBookInfo(std::move(bookInfo)), m_strIniFile(iniFile), m_pSettings(std::make_unique<CKivSettings>(iniFile))
{
    for (const CString& path : {m_pSettings->GetBlrPath(), m_pSettings->m_strSearchDbFile,
                                m_pSettings->m_strContentsFile, m_pSettings->m_strContentsDetailPath}) {
        if (GetDriveKind(path) == KIV_DRIVE_CDROM) {
            m_strCdDrive = path.Left(kDriveRootLength);
            return;
        }
    }
}

CKivBookEntry::~CKivBookEntry() = default;

} // namespace control98
