#include "serialport.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform::tapi {
namespace {

using Clock = std::chrono::steady_clock;

speed_t SpeedConstant(DWORD speed)
{
    struct Speed {
        DWORD bits;
        speed_t constant;
    };
    static constexpr Speed kSpeeds[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                                        {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
    for (const Speed& entry : kSpeeds)
        if (entry.bits == speed)
            return entry.constant;
    return B9600;
}

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

} // namespace

std::unique_ptr<CSerialPort> CSerialPort::Open(const std::string& nativePath, DWORD speed)
{
    const int fd = ::open(nativePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    termios settings{};
    if (::tcgetattr(fd, &settings) == 0) {
        ::cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        ::cfsetispeed(&settings, SpeedConstant(speed));
        ::cfsetospeed(&settings, SpeedConstant(speed));
        ::tcsetattr(fd, TCSANOW, &settings);
    }
    int cancel[2];
    if (::pipe2(cancel, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<CSerialPort>(new CSerialPort(fd, cancel[0], cancel[1]));
}

CSerialPort::CSerialPort(int fd, int cancelRead, int cancelWrite)
    : m_fd(fd), m_cancelRead(cancelRead), m_cancelWrite(cancelWrite)
{
}

CSerialPort::~CSerialPort()
{
    ::close(m_fd);
    ::close(m_cancelRead);
    ::close(m_cancelWrite);
}

bool CSerialPort::Write(std::string_view bytes, std::chrono::milliseconds limit)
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
        pollfd waits[] = {{m_fd, POLLOUT, 0}, {m_cancelRead, POLLIN, 0}};
        if (::poll(waits, 2, MillisecondsLeft(deadline)) <= 0 || waits[1].revents != 0)
            return false;
    }
    return true;
}

bool CSerialPort::ReadByte(Clock::time_point deadline, char& byte)
{
    for (;;) {
        const ssize_t count = ::read(m_fd, &byte, 1);
        if (count == 1)
            return true;
        if (count == 0 || (errno != EAGAIN && errno != EINTR))
            return false;  // the other side hung up
        pollfd waits[] = {{m_fd, POLLIN, 0}, {m_cancelRead, POLLIN, 0}};
        const int ready = ::poll(waits, 2, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || waits[1].revents != 0)
            return false;
    }
}

std::optional<std::string> CSerialPort::ReadLine(std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    std::string line;
    char byte = 0;
    while (ReadByte(deadline, byte)) {
        if (byte == '\n' && !line.empty())
            return line;
        if (byte != '\r' && byte != '\n')
            line.push_back(byte);
    }
    return std::nullopt;
}

bool CSerialPort::Pause(std::chrono::milliseconds time)
{
    const Clock::time_point deadline = Clock::now() + time;
    while (Clock::now() < deadline) {
        pollfd waits[] = {{m_cancelRead, POLLIN, 0}};
        if (::poll(waits, 1, MillisecondsLeft(deadline)) > 0)
            return false;
    }
    tcflush(m_fd, TCIFLUSH);
    return true;
}

void CSerialPort::DropDtr()
{
    int lines = TIOCM_DTR;
    // A pseudo-terminal answers ENOTTY or EINVAL: it has no modem lines.
    ::ioctl(m_fd, TIOCMBIC, &lines);
}

void CSerialPort::Cancel()
{
    const char wake = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_cancelWrite, &wake, 1);
}

bool CSerialPort::IsCancelled() const
{
    pollfd waits[] = {{m_cancelRead, POLLIN, 0}};
    return ::poll(waits, 1, 0) > 0;
}

void CSerialPort::ResetCancel()
{
    char drained[16];
    while (::read(m_cancelRead, drained, sizeof drained) > 0) {
    }
}

} // namespace platform::tapi
