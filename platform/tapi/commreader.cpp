/*
 * Reads a port into a caller's buffer in a loop of bounded waits and non-blocking reads, on a
 * duplicate of the handle's descriptor. Open makes the reader and hands it out only if its cancel
 * could be made; Read then gathers bytes until a deadline, a full buffer or the caller's test ends
 * it.
 */
#include "commreader.h"

#include "commport.h"

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

std::unique_ptr<CCommReader> CCommReader::Open(HANDLE hComm)
{
    const int port = CommHandleDescriptor(hComm);
    if (port < 0)
        return nullptr;
    const int fd = ::fcntl(port, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<CCommReader> reader(new CCommReader(fd));
    return reader->Made() ? std::move(reader) : nullptr;
}

CCommReader::Result CCommReader::Read(BYTE* buffer, size_t size, std::chrono::milliseconds wait,
                                     std::chrono::milliseconds limit, size_t& count,
                                     const std::function<bool(std::string_view)>& complete)
{
    count = 0;
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (count < size) {
        switch (WaitReadable(deadline)) {
        // A cancel wins even over bytes already gathered; count still tells how many.
        case Wait::cancelled:
            return Result::cancelled;
        case Wait::timeout:
            return count > 0 ? Result::data : Result::timeout;
        case Wait::failed:
            return count > 0 ? Result::data : Result::failed;
        case Wait::ready:
            break;
        }
        const ssize_t got = ::read(Descriptor(), buffer + count, size - count);
        if (got > 0) {
            // The first bytes replace the wait by the limit: with wait 5000 and limit 200 ms,
            // bytes that come after 3000 ms end the gathering at about 3200.
            if (count == 0)
                deadline = std::chrono::steady_clock::now() + limit;
            count += static_cast<size_t>(got);
            if (complete && complete(std::string_view(reinterpret_cast<const char*>(buffer), count)))
                break;
            continue;
        }
        // A pseudo-terminal whose other side closed answers EIO.
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return count > 0 ? Result::data : Result::failed;
    }
    return Result::data;
}

void CCommReader::Purge() { ::tcflush(Descriptor(), TCIFLUSH); }
