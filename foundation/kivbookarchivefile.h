#pragma once
// A map book's archive file ("Kivbook.srl" beside the book's INI file),
// which spares building the book from its description: read in the format
// its first word announces, and written whole or not at all. Used by the
// program's catalogue and by the map control's. One thread at a time per
// object.

#include "kivbookreadcontext.h"

#include "platform/core/archive.h"
#include "platform/core/file.h"

#include <memory>

class CKivBook;

class CKivBookArchiveReader {
public:
    // Opens the file (raising the file exception) and reads its first word
    // (raising the archive exception when the file is too short for it).
    explicit CKivBookArchiveReader(const char* path);
    CKivBookArchiveReader(const CKivBookArchiveReader&) = delete;
    CKivBookArchiveReader& operator=(const CKivBookArchiveReader&) = delete;

    // Format 2, which holds the book's description first; else format 1,
    // which is read whole.
    bool IsCurrentFormat() const { return m_nFormat == CKivBookReadContext::format2; }
    // CKivBookInfo for the description alone, CKivBook for the whole book;
    // raises the archive exception of a damaged archive.
    template <typename Record>
    std::unique_ptr<Record> Read()
    {
        return std::make_unique<Record>(m_archive);
    }

private:
    CFile m_file;
    int m_nFormat;
    CArchive m_archive;
    CKivBookReadContext m_context;
};

// Writes the book's archive through a temporary file beside it; FALSE, with
// any file that was there left as it was, when it could not be written.
BOOL WriteBookArchive(CKivBook& book, const char* path);

// Whether two stored paths name one existing file.
bool SameFile(const char* a, const char* b);
