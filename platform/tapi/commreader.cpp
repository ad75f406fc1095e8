#include "commreader.h"

#include "commport.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

} // namespace

std::unique_ptr<CCommReader> CCommReader::Open(HANDLE hComm)
{
    const int port = CommHandleDescriptor(hComm);
    if (port < 0)
        return nullptr;
    const int fd = ::fcntl(port, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    int cancel[2];
    if (::pipe2(cancel, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<CCommReader>(new CCommReader(fd, cancel[0], cancel[1]));
}

CCommReader::CCommReader(int fd, int cancelRead, int cancelWrite)
    : m_fd(fd), m_cancelRead(cancelRead), m_cancelWrite(cancelWrite)
{
}

CCommReader::~CCommReader()
{
    ::close(m_fd);
    ::close(m_cancelRead);
    ::close(m_cancelWrite);
}

CCommReader::Result CCommReader::Read(BYTE* buffer, size_t size, std::chrono::milliseconds limit, size_t& count)
{
    count = 0;
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        pollfd waits[] = {{m_fd, POLLIN, 0}, {m_cancelRead, POLLIN, 0}};
        const int ready = ::poll(waits, 2, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Result::failed;
        if (waits[1].revents != 0)
            return Result::cancelled;
        if (ready == 0)
            return Result::timeout;
        const ssize_t got = ::read(m_fd, buffer, size);
        if (got > 0) {
            count = static_cast<size_t>(got);
            return Result::data;
        }
        // A pseudo-terminal whose other side closed answers EIO.
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return Result::failed;
    }
}

bool CCommReader::Pause(std::chrono::milliseconds time)
{
    const Clock::time_point deadline = Clock::now() + time;
    while (Clock::now() < deadline) {
        pollfd waits[] = {{m_cancelRead, POLLIN, 0}};
        if (::poll(waits, 1, MillisecondsLeft(deadline)) > 0)
            return false;
    }
    return true;
}

void CCommReader::Purge() { ::tcflush(m_fd, TCIFLUSH); }

bool CCommReader::Write(std::string_view bytes, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd wait{m_fd, POLLOUT, 0};
        if (::poll(&wait, 1, MillisecondsLeft(deadline)) <= 0)
            return false;
    }
    return true;
}

void CCommReader::Cancel()
{
    const char wake = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_cancelWrite, &wake, 1);
}

void CCommReader::ResetCancel()
{
    char drained[16];
    while (::read(m_cancelRead, drained, sizeof drained) > 0) {
    }
}
