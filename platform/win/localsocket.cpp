#include "localsocket.h"

#include <QtCore/QByteArray>
#include <QtCore/QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// Runs step (which sends or receives at an offset, as send and recv do)
// until size bytes have gone; false on an error, the end of the stream or
// a wait for the socket longer than timeoutMs.
template <class Step>
bool TransferAll(int fd, short events, size_t size, int timeoutMs, Step step)
{
    for (size_t done = 0; done < size;) {
        const ssize_t moved = step(done, size - done);
        if (moved > 0) {
            done += static_cast<size_t>(moved);
            continue;
        }
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            platform::win::WaitForSocket(fd, events, timeoutMs))
            continue;
        return false;
    }
    return true;
}

unsigned long long InodeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<unsigned long long>(status.st_ino) : 0;
}

} // namespace

namespace platform::win {

std::string DisplaySessionName()
{
    if (const QByteArray wayland = qgetenv("WAYLAND_DISPLAY"); !wayland.isEmpty()) {
        QByteArray name = wayland;
        return name.replace('/', '_').toStdString();
    }
    QByteArray display = qgetenv("DISPLAY");
    // ":1.0" and ":1" are one display; only its screens differ.
    const qsizetype colon = display.lastIndexOf(':');
    if (const qsizetype dot = display.indexOf('.', colon); colon >= 0 && dot > colon)
        display.truncate(dot);
    if (display.startsWith("unix:"))
        display.remove(0, 4);
    return display.replace('/', '_').toStdString();
}

std::string LocalSocketPath(const std::string& name)
{
    // The runtime folder is the user's own, but one user may sit at more
    // than one display: a name is served for the display it was served on.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const std::string display = DisplaySessionName();
    const std::string socket = display.empty() ? name : name + "@" + display;
    return (folder + '/' + QString::fromStdString(socket)).toStdString();
}

int ConnectLocalSocket(const std::string& path)
{
    sockaddr_un address;
    if (!SocketAddress(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ListenOnLocalSocket(const std::string& path, unsigned long long* pInode)
{
    const std::string listening = path + "." + std::to_string(::getpid());
    sockaddr_un address;
    if (!SocketAddress(path, address) || !SocketAddress(listening, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    ::unlink(listening.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
        ::rename(listening.c_str(), path.c_str()) != 0) {
        ::unlink(listening.c_str());
        ::close(fd);
        return -1;
    }
    if (pInode)
        *pInode = InodeOf(path);
    return fd;
}

void CloseLocalSocket(int fd, const std::string& path, unsigned long long inode)
{
    if (InodeOf(path) == inode)
        ::unlink(path.c_str());
    ::close(fd);
}

bool WaitForSocket(int fd, short events, int timeoutMs)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && (entry.revents & (events | POLLHUP | POLLERR));
    }
}

bool WriteAll(int fd, const void* data, size_t size, int timeoutMs)
{
    const auto* bytes = static_cast<const char*>(data);
    return TransferAll(fd, POLLOUT, size, timeoutMs,
                       [&](size_t at, size_t left) { return ::send(fd, bytes + at, left, MSG_NOSIGNAL); });
}

bool ReadAll(int fd, void* data, size_t size, int timeoutMs)
{
    auto* bytes = static_cast<char*>(data);
    return TransferAll(fd, POLLIN, size, timeoutMs,
                       [&](size_t at, size_t left) { return ::recv(fd, bytes + at, left, 0); });
}

} // namespace platform::win
