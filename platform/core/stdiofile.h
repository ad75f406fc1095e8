#pragma once
// A buffered file read and written line by line. In text mode (the default)
// a line is written with CR LF and read without its CR, as the original
// platform's text files were; typeBinary keeps the bytes as they are.
// One thread at a time per object.

#include "file.h"

#include <cstdio>
#include <string>

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(const char* fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override;

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    LONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void Flush() override;

    // Writes the text; in text mode each '\n' becomes CR LF.
    void WriteString(const char* text);
    // Reads up to maxCount - 1 bytes or through the next '\n' (kept); NULL at
    // the end of the file. pRead, when given, takes the count of bytes read,
    // which tells a NUL byte inside the text from its end.
    char* ReadString(char* buffer, UINT maxCount, UINT* pRead = nullptr);
    // Reads one line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& line);

    FILE* m_pStream = nullptr;

private:
    // Throws as a failed read does once the testing failure below is due.
    void FailReadIfDue() const;

    bool m_bText = true;
    long long m_nFailReadsAt = -1;  // none
};

namespace platform::files::testing {
// Makes every later read of the file at the native path fail with EIO once
// the bytes before the offset were read, as a damaged disk or a dropped
// network share would; an empty path turns the failure off.
void FailReadsOf(const std::string& nativePath, long long offset);
} // namespace platform::files::testing
