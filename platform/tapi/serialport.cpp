/*
 * Opens a modem's serial device in raw mode and reads it byte by byte under a deadline. Open hands
 * out a port only when the base class reports it made. ReadLine gathers its text through ReadByte,
 * which tries the descriptor first and waits in the base class only when nothing is there yet.
 */
#include "serialport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform::tapi {
namespace {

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
    // A speed not in the table, such as 14400, runs at 9600.
    return B9600;
}

} // namespace

std::unique_ptr<CSerialPort> CSerialPort::Open(const std::string& nativePath, DWORD speed)
{
    // O_NONBLOCK keeps the open from waiting for a carrier and lets an idle read answer EAGAIN,
    // which ReadByte turns into a timed wait.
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
    std::unique_ptr<CSerialPort> port(new CSerialPort(fd));
    return port->Made() ? std::move(port) : nullptr;
}

bool CSerialPort::ReadByte(std::chrono::steady_clock::time_point deadline, char& byte)
{
    for (;;) {
        const ssize_t count = ::read(Descriptor(), &byte, 1);
        if (count == 1)
            return true;
        if (count == 0 || (errno != EAGAIN && errno != EINTR))
            return false;  // the other side hung up
        if (WaitReadable(deadline) != Wait::ready)
            return false;
    }
}

std::optional<std::string> CSerialPort::ReadLine(std::chrono::milliseconds limit)
{
    // One deadline covers the whole line, so slowly arriving bytes do not extend it; a partial
    // line is lost when it passes.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string line;
    char byte = 0;
    while (ReadByte(deadline, byte)) {
        // With "\r\nOK\r\n" the first LF finds the line empty and is skipped, the second returns
        // "OK".
        if (byte == '\n' && !line.empty())
            return line;
        if (byte != '\r' && byte != '\n')
            line.push_back(byte);
    }
    return std::nullopt;
}

bool CSerialPort::Pause(std::chrono::milliseconds time)
{
    if (!CCancellablePort::Pause(time))
        return false;
    tcflush(Descriptor(), TCIFLUSH);
    return true;
}

void CSerialPort::DropDtr()
{
    int lines = TIOCM_DTR;
    // A pseudo-terminal answers ENOTTY or EINVAL: it has no modem lines.
    ::ioctl(Descriptor(), TIOCMBIC, &lines);
}

} // namespace platform::tapi
