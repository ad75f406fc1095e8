#include "kivbookarchiveload.h"

#include "inifile.h"
#include "kivbook.h"
#include "kivbookarchivefile.h"
#include "kivbookdescription.h"
#include "stringids.h"

#include "platform/core/file.h"
#include "platform/text/cp932.h"

#include <cstdio>

namespace {

void ReportUnreadable(const CException& failure)
{
    std::fprintf(stderr, "book archive: %s; the book is built from its description\n",
                 platform::text::Cp932ToUtf8(failure.what()).c_str());
}

// Runs read on the archive; false, with the reason on standard error, when
// the archive is damaged or cannot be opened.
bool ReadOrReport(const CString& archivePath, const std::function<void(CKivBookArchiveReader&)>& read)
{
    try {
        CKivBookArchiveReader reader(archivePath);
        read(reader);
        return true;
    } catch (const CArchiveException& e) {
        ReportUnreadable(e);
    } catch (const CFileException& e) {
        ReportUnreadable(e);
    }
    return false;
}

// "Kivbook.srl" in the folder of the book's INI file.
CString NewArchivePath(const CINIFile& settings)
{
    CString name;
    name.LoadString(IDS_SERIALFILE_NAME);
    return settings.GetDirectory() + name;
}

} // namespace

std::unique_ptr<CKivBookInfo> LoadBookInfoThroughArchive(const CINIFile& settings, const char* iniPath,
                                                         CString archivePath, const RecordBookArchive& record)
{
    std::unique_ptr<CKivBook> book;
    if (!archivePath.IsEmpty()) {
        CFileStatus status;
        if (!CFile::GetStatus(archivePath, status)) {
            record("");
        } else {
            std::unique_ptr<CKivBookInfo> info;
            ReadOrReport(archivePath, [&](CKivBookArchiveReader& reader) {
                if (reader.IsCurrentFormat())
                    info = reader.Read<CKivBookInfo>();
                else
                    book = reader.Read<CKivBook>();
            });
            if (info)
                return info;
        }
    }
    const bool upgrading = book != nullptr;
    if (!upgrading)
        book = BuildBookAwaitingDisc(settings, iniPath);

    const CString newArchivePath = NewArchivePath(settings);
    if (WriteBookArchive(*book, newArchivePath)) {
        record(newArchivePath);
        // The old-format archive goes only once its successor is in place;
        // one of the same name was replaced by it already.
        if (upgrading && !SameFile(archivePath, newArchivePath)) {
            try {
                CFile::Remove(archivePath);
            } catch (const CFileException&) {
                // Left behind, it is merely no longer named.
            }
        }
    } else if (!upgrading) {
        // The next load builds the book again. An old-format archive that
        // could not be replaced stays named, so nothing is lost.
        record("");
    }
    return std::make_unique<CKivBookInfo>(static_cast<const CKivBookInfo&>(*book));
}

std::unique_ptr<CKivBook> LoadBookThroughArchive(const CINIFile& settings, const char* iniPath,
                                                 CString archivePath, const RecordBookArchive& record)
{
    std::unique_ptr<CKivBook> book;
    if (!archivePath.IsEmpty() &&
        ReadOrReport(archivePath, [&book](CKivBookArchiveReader& reader) { book = reader.Read<CKivBook>(); }))
        return book;
    book = BuildBookAwaitingDisc(settings, iniPath);
    if (!archivePath.IsEmpty()) {
        const CString newArchivePath = NewArchivePath(settings);
        record(WriteBookArchive(*book, newArchivePath) ? newArchivePath.GetString() : "");
    }
    return book;
}
