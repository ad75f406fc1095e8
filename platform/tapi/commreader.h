#pragma once
// Reading and writing the port of a connected data call (a handle that
// lineGetID gave for "comm/datamodem") from a reader thread: every wait is
// bounded, and a cancel from another thread wakes a waiting read or pause
// at once. The reader keeps a descriptor of its own, so the port's handle
// may be closed once the reader thread has ended.
// One reader thread at a time per object; Cancel from any thread.

#include "platform/core/wintypes.h"

#include <chrono>
#include <memory>
#include <string_view>

class CCommReader {
public:
    enum class Result { data, timeout, cancelled, failed };

    // Null for a handle that is no port.
    static std::unique_ptr<CCommReader> Open(HANDLE hComm);
    ~CCommReader();
    CCommReader(const CCommReader&) = delete;
    CCommReader& operator=(const CCommReader&) = delete;

    // Waits at most the limit for bytes and takes up to size of them into
    // buffer (count); failed when the other side hung up or the port broke.
    Result Read(BYTE* buffer, size_t size, std::chrono::milliseconds limit, size_t& count);
    // Waits the whole time; false when cancelled.
    bool Pause(std::chrono::milliseconds time);
    // Drops what was received and not yet read.
    void Purge();
    // Whether all bytes went out within the limit; false at once for a
    // port that refuses them.
    bool Write(std::string_view bytes, std::chrono::milliseconds limit);
    void Cancel();
    // Takes a cancel back, so that the reader serves again.
    void ResetCancel();

private:
    CCommReader(int fd, int cancelRead, int cancelWrite);

    int m_fd;
    int m_cancelRead;
    int m_cancelWrite;
};
