/*
 * Fills the catalogue from registry subkeys or single calls, and loads books through their
 * archives. Build and AddEntry both get a description from LoadBook, wrap it with the INI path in
 * an entry and hand that to File, which refuses it while a book of the same code is open. Failures
 * are caught book by book, so one bad book does not stop the rest. The base class calls
 * LoadBookFile at a book's first open.
 */
#include "kivbookcatalog.h"

#include "bookkeys.h"
#include "contentssettings.h"
#include "drivekind.h"
#include "kivbook.h"
#include "kivbookarchiveload.h"
#include "stringids.h"

#include "platform/text/cp932.h"

#include <cstdio>

namespace {

// What went wrong with one book, on standard error: the catalogue goes on
// without it.
void Report(const CString& message)
{
    std::fprintf(stderr, "book catalogue: %s\n", platform::text::Cp932ToUtf8(message.view()).c_str());
}

void ReportSkipped(const CString& book, const std::exception_ptr& failure)
{
    // Rethrown so that the handlers can sort it: a standard exception adds its text, while
    // anything else is reported by the book's name alone.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        Report(book + " left out: " + e.what());
    } catch (...) {
        Report(book + " left out");
    }
}

} // namespace

CKivCatalogEntry::CKivCatalogEntry(std::unique_ptr<CKivBookInfo> info, const char* iniPath)
    : m_pInfo(std::move(info)), m_strIniPath(iniPath), m_pContents(std::make_unique<CContentsSettings>(iniPath))
{
    // A book read from its archive needs no image path, so none is required.
    CString imagePath;
    // The path is optional here; when it is missing, the drive test sees whatever GetPath left in
    // imagePath.
    m_pContents->GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPATH, imagePath, TRUE);
    if (GetDriveKind(imagePath) == KIV_DRIVE_CDROM)
        m_strCdRoot = imagePath.Left(3);
}

CKivCatalogEntry::~CKivCatalogEntry() = default;

CKivBookCatalog::CKivBookCatalog() = default;
CKivBookCatalog::~CKivBookCatalog() = default;

void CKivBookCatalog::Build(const char* keyPath, const char* group, const char* valueName)
{
    for (const CString& subkey : BookSubkeys(keyPath)) {
        try {
            CString iniPath;
            ReadRegistryString(CString(keyPath) + "\\" + subkey + "\\" + group, valueName, iniPath);
            std::unique_ptr<CKivBookInfo> info = LoadBook(iniPath);
            // The entry is complete before File sees it, so an exception from its constructor
            // leaves an entry already filed under that code in place.
            if (!File(AreaCode(subkey), std::make_unique<CKivCatalogEntry>(std::move(info), iniPath)))
                Report(subkey + " left out: a book of its area code is open");
        } catch (...) {
            ReportSkipped(subkey, std::current_exception());
        }
    }
}

BOOL CKivBookCatalog::AddEntry(const char* code, const char* iniPath)
{
    // Made outside the try block because the handler names the book by it.
    const CString upper = Upper(code);
    try {
        std::unique_ptr<CKivBookInfo> info = LoadBook(iniPath);
        return File(upper, std::make_unique<CKivCatalogEntry>(std::move(info), iniPath));
    } catch (...) {
        ReportSkipped(upper, std::current_exception());
        return FALSE;
    }
}

std::unique_ptr<CKivBookInfo> CKivBookCatalog::LoadBook(const char* iniPath)
{
    CContentsSettings contents(iniPath);
    return LoadBookInfoThroughArchive(contents, iniPath, contents.m_strSerialFile,
                                      [&contents](const char* path) { contents.SetSerialFile(path); });
}

std::unique_ptr<CKivBook> CKivBookCatalog::LoadBookFile(const char* iniPath)
{
    CContentsSettings contents(iniPath);
    return LoadBookThroughArchive(contents, iniPath, contents.m_strSerialFile,
                                  [&contents](const char* path) { contents.SetSerialFile(path); });
}

template class CKivBookEntries<CKivBookCatalog, CKivCatalogEntry>;
