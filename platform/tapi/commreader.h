#pragma once
// Reading the port of a connected data call (a handle that lineGetID gave
// for "comm/datamodem") from a reader thread, with the bounded, cancellable
// waits of its base. The reader keeps a descriptor of its own, so the
// port's handle may be closed once the reader thread has ended.
// One reader thread at a time per object; Cancel from any thread.

#include "cancellableport.h"

#include "platform/core/wintypes.h"

#include <functional>
#include <memory>
#include <string_view>

class CCommReader : public CCancellablePort {
public:
    enum class Result { data, timeout, cancelled, failed };

    // Null for a handle that is no port.
    static std::unique_ptr<CCommReader> Open(HANDLE hComm);

    // Waits at most `wait` for the first byte, then gathers up to size bytes
    // into buffer (count) until the limit has passed since that byte or
    // `complete` holds for the bytes so far: a message the line delivers in
    // pieces is read whole. data when bytes came (also when the other side
    // hung up after them: the next read tells that); timeout when none came;
    // failed when the other side hung up or the port broke.
    Result Read(BYTE* buffer, size_t size, std::chrono::milliseconds wait, std::chrono::milliseconds limit,
                size_t& count, const std::function<bool(std::string_view)>& complete = {});
    // Drops what was received and not yet read.
    void Purge();

private:
    using CCancellablePort::CCancellablePort;
};
