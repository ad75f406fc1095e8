#include "localsocket.h"

#include <QtCore/QByteArray>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// The address of the socket at a path. An address holds about a hundred
// bytes: a longer path (a runtime folder deep down) is reached through its
// folder, held open while the address is in use.
class SocketAddress {
public:
    explicit SocketAddress(const std::string& path)
    {
        m_address.sun_family = AF_UNIX;
        const std::filesystem::path named(path);
        std::string reached = path;
        if (path.size() >= sizeof m_address.sun_path && named.has_parent_path()) {
            m_folder = ::open(named.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (m_folder < 0)
                return;
            reached = "/proc/self/fd/" + std::to_string(m_folder) + "/" + named.filename().string();
        }
        if (path.empty() || reached.size() >= sizeof m_address.sun_path)
            return;
        std::memcpy(m_address.sun_path, reached.c_str(), reached.size());
        m_bValid = true;
    }
    ~SocketAddress()
    {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool Valid() const { return m_bValid; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    static constexpr socklen_t Size() { return sizeof(sockaddr_un); }

private:
    sockaddr_un m_address{};
    int m_folder = -1;
    bool m_bValid = false;
};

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
    const SocketAddress address(path);
    if (!address.Valid()) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, address.Get(), address.Size()) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool IsLocalSocketServed(const std::string& path)
{
    const int fd = ConnectLocalSocket(path);
    if (fd < 0)
        return errno == EAGAIN;
    ::close(fd);
    return true;
}

bool BindLocalSocket(int fd, const std::string& path)
{
    const SocketAddress address(path);
    if (!address.Valid()) {
        errno = ENAMETOOLONG;
        return false;
    }
    return ::bind(fd, address.Get(), address.Size()) == 0;
}

int ListenOnLocalSocket(const std::string& path, unsigned long long* pInode)
{
    // Hidden, so that what looks for servers in a folder passes it by
    // while it cannot take a client yet.
    const std::filesystem::path named(path);
    const std::string listening =
        (named.parent_path() / ("." + named.filename().string() + "." + std::to_string(::getpid()))).string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    ::unlink(listening.c_str());
    if (!BindLocalSocket(fd, listening) || ::listen(fd, 8) != 0 ||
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
    RemoveLocalSocketName(path, inode);
    ::close(fd);
}

void RemoveLocalSocketName(const std::string& name, unsigned long long inode)
{
    if (InodeOf(name) == inode)
        ::unlink(name.c_str());
}

bool NameLocalSocket(const std::string& path, const std::string& name)
{
    const std::string linked = name + ".link" + std::to_string(::getpid());
    ::unlink(linked.c_str());
    if (::link(path.c_str(), linked.c_str()) != 0)
        return false;
    if (::rename(linked.c_str(), name.c_str()) != 0) {
        ::unlink(linked.c_str());
        return false;
    }
    return true;
}

int ListenInLocalSocketFolder(const std::string& folder, std::string* pPath, unsigned long long* pInode)
{
    static std::atomic<unsigned> s_count{0};
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    const std::string path = folder + "/" + std::to_string(::getpid()) + "-" + std::to_string(s_count++);
    const int fd = ListenOnLocalSocket(path, pInode);
    if (fd >= 0 && pPath)
        *pPath = path;
    return fd;
}

int ConnectAnyLocalSocketIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with('.'))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        const unsigned long long inode = InodeOf(path);
        const int fd = ConnectLocalSocket(path);
        if (fd >= 0)
            return fd;
        // Only a socket that refuses is gone for good: a full queue is a
        // busy server's, and a server made since has another file.
        if (errno == ECONNREFUSED)
            RemoveLocalSocketName(path, inode);
    }
    return -1;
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
