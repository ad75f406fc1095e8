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

CCommReader::Result CCommReader::Read(BYTE* buffer, size_t size, std::chrono::milliseconds limit, size_t& count)
{
    count = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        switch (WaitReadable(deadline)) {
        case Wait::cancelled:
            return Result::cancelled;
        case Wait::timeout:
            return Result::timeout;
        case Wait::failed:
            return Result::failed;
        case Wait::ready:
            break;
        }
        const ssize_t got = ::read(Descriptor(), buffer, size);
        if (got > 0) {
            count = static_cast<size_t>(got);
            return Result::data;
        }
        // A pseudo-terminal whose other side closed answers EIO.
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return Result::failed;
    }
}

void CCommReader::Purge() { ::tcflush(Descriptor(), TCIFLUSH); }
