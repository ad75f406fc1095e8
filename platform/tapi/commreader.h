#pragma once
// Reading the port of a connected data call (a handle that lineGetID gave
// for "comm/datamodem") from a reader thread, with the bounded, cancellable
// waits of its base. The reader keeps a descriptor of its own, so the
// port's handle may be closed once the reader thread has ended.
// One reader thread at a time per object; Cancel from any thread.

#include "cancellableport.h"

#include "platform/core/wintypes.h"

#include <memory>

class CCommReader : public CCancellablePort {
public:
    enum class Result { data, timeout, cancelled, failed };

    // Null for a handle that is no port.
    static std::unique_ptr<CCommReader> Open(HANDLE hComm);

    // Waits at most the limit for bytes and takes up to size of them into
    // buffer (count); failed when the other side hung up or the port broke.
    Result Read(BYTE* buffer, size_t size, std::chrono::milliseconds limit, size_t& count);
    // Drops what was received and not yet read.
    void Purge();

private:
    using CCancellablePort::CCancellablePort;
};
