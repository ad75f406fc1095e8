/*
 * Writes to and waits on a descriptor so that another thread can break off the wait. Cancel puts a
 * byte into a pipe that the waits poll along with the port. The byte stays there, so later waits
 * end at once too, until ResetCancel drains it.
 */
#include "cancellableport.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

CCancellablePort::CCancellablePort(int fd) : m_fd(fd)
{
    int cancel[2];
    // Non-blocking matters at both ends: ResetCancel reads until the pipe is empty, and Cancel
    // must not hang on a full one.
    if (::pipe2(cancel, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_cancelRead = cancel[0];
        m_cancelWrite = cancel[1];
    }
}

CCancellablePort::~CCancellablePort()
{
    CloseDescriptor();
    if (Made()) {
        ::close(m_cancelRead);
        ::close(m_cancelWrite);
    }
}

void CCancellablePort::CloseDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // With -1 a second call closes nothing, not even a descriptor that has since reused the
    // number.
    m_fd = -1;
}

int CCancellablePort::MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

bool CCancellablePort::Write(std::string_view bytes, std::chrono::milliseconds limit)
{
    // One deadline covers the whole text, however many partial writes it takes. On false, some
    // bytes may already have gone out.
    const Clock::time_point deadline = Clock::now() + limit;
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd waits[] = {{m_fd, POLLOUT, 0}, {m_cancelRead, POLLIN, 0}};
        if (::poll(waits, 2, MillisecondsLeft(deadline)) <= 0 || waits[1].revents != 0)
            return false;
    }
    return true;
}

CCancellablePort::Wait CCancellablePort::WaitReadable(Clock::time_point deadline) const
{
    for (;;) {
        pollfd waits[] = {{m_fd, POLLIN, 0}, {m_cancelRead, POLLIN, 0}};
        const int ready = ::poll(waits, 2, MillisecondsLeft(deadline));
        // The next round polls only for the time still left.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Wait::failed;
        // Checked first, so a cancel wins over data that arrived together with it.
        if (waits[1].revents != 0)
            return Wait::cancelled;
        return ready == 0 ? Wait::timeout : Wait::ready;
    }
}

bool CCancellablePort::Pause(std::chrono::milliseconds time)
{
    const Clock::time_point deadline = Clock::now() + time;
    while (Clock::now() < deadline) {
        pollfd waits[] = {{m_cancelRead, POLLIN, 0}};
        if (::poll(waits, 1, MillisecondsLeft(deadline)) > 0)
            return false;
    }
    return true;
}

void CCancellablePort::Cancel()
{
    // If the pipe is full this write fails, but the pipe is then readable already.
    const char wake = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_cancelWrite, &wake, 1);
}

bool CCancellablePort::IsCancelled() const
{
    pollfd waits[] = {{m_cancelRead, POLLIN, 0}};
    return ::poll(waits, 1, 0) > 0;
}

void CCancellablePort::ResetCancel()
{
    char drained[16];
    while (::read(m_cancelRead, drained, sizeof drained) > 0) {
    }
}
