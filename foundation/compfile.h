#pragma once
// CCompFile: text lines and bytes of one stream inside a compound file,
// such as a stream nested in storages, opened read-only. Stream failures
// are thrown as CCompFile::CompFileErr with the failing result code; the
// caller abandons what it was reading. Its owner keeps it; one thread at a
// time.

#include "platform/com/comtypes.h"
#include "platform/core/exceptions.h"

#include <vector>

class IStorage;
class IStream;

class CCompFile {
public:
    class CompFileErr : public CException {
    public:
        explicit CompFileErr(HRESULT hr) : m_hr(hr) {}
        const char* what() const noexcept override { return "compound file stream error"; }
        HRESULT m_hr;
    };

    CCompFile() = default;
    CCompFile(const CCompFile&) = delete;
    CCompFile& operator=(const CCompFile&) = delete;
    virtual ~CCompFile();

    // fileName is a stored path (CP932). In streamPath, every part that
    // ends in a backslash names a storage inside the previous one; the last
    // part names the stream ("Data\Towns\list" or "list"). Nonzero when the
    // stream is open; on failure nothing stays open.
    BOOL Open(const char* fileName, const char* streamPath);
    // The next line into buffer (which holds chunkSize + 1 bytes), with its
    // line feed and a terminating zero, read in one chunk of at most
    // chunkSize bytes; the stream is left just after the line. Null at the
    // end of the stream, on a read failure, at a zero byte and when a line
    // with its line feed is longer than the chunk (the reading ends there).
    // The stream's last line is delivered without a line feed when it has
    // none.
    char* ReadLine(char* buffer, int chunkSize);
    // The number of bytes read, fewer only at the end of the stream.
    UINT Read(void* buffer, UINT count);
    // Moves offset bytes from the origin (CFile::begin, current, end) and
    // gives the low 32 bits of the new position.
    DWORD Seek(LONG offset, UINT origin);
    void Close();

private:
    // The root storage first, then each nested storage in path order.
    std::vector<IStorage*> m_aStorages;
    IStream* m_pStream = nullptr;
};
