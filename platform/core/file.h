#pragma once
// The framework's binary file and its in-memory kind. Paths are the
// system's stored paths (CP932, possibly Windows form); they are turned into
// native paths by the file layer. Failures of the throwing members raise
// CFileException with the file's name; Open reports through its BOOL and an
// optional exception object instead.
// One thread at a time per object.

#include "cstring.h"
#include "exceptions.h"

#include <ctime>
#include <vector>

struct CFileStatus {
    std::time_t m_ctime = 0;
    std::time_t m_mtime = 0;
    std::time_t m_atime = 0;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;
    // The full path in the form it was asked for (a stored path stays stored).
    CString m_szFullName;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    CFile(const char* fileName, UINT openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without raising anything.
    virtual void Abort();

    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual LONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return static_cast<ULONGLONG>(Seek(0, end)); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();

    const CString& GetFilePath() const { return m_strFileName; }
    BOOL GetStatus(CFileStatus& status) const;
    bool IsOpen() const { return m_hFile != hFileNull; }

    static BOOL GetStatus(const char* fileName, CFileStatus& status);
    static void Remove(const char* fileName);
    static void Rename(const char* oldName, const char* newName);

protected:
    [[noreturn]] void ThrowErrno(int error) const;

    int m_hFile = hFileNull;
    CString m_strFileName;
};

// A file in memory: reads a caller's buffer, or grows its own when written.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    // Reads (and may overwrite) the caller's bytes; never grows them.
    CMemFile(BYTE* buffer, UINT size);

    BOOL Open(const char*, UINT, CFileException* = nullptr) override { return FALSE; }
    void Close() override;
    void Abort() override { Close(); }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    LONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_size; }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}

    // The bytes written so far (own buffer only).
    std::vector<BYTE> GetBytes() const;

private:
    BYTE* Data() { return m_external ? m_external : m_own.data(); }
    const BYTE* Data() const { return m_external ? m_external : m_own.data(); }

    std::vector<BYTE> m_own;
    BYTE* m_external = nullptr;
    size_t m_capacity = 0;
    size_t m_size = 0;
    size_t m_position = 0;
};
