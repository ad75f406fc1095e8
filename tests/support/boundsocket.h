#pragma once
// A socket bound at a path where a file should be, as a program serving
// one leaves it, for the tests of opens and saves that must refuse it.

#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class BoundSocket {
public:
    explicit BoundSocket(const std::filesystem::path& path)
        : m_path(path), m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        if (m_fd < 0)
            return;
        // A socket's address holds about a hundred bytes: a longer path is
        // reached through its folder, opened.
        const int folder = ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const std::string address = path.string().size() < sizeof(sockaddr_un::sun_path)
                                        ? path.string()
                                        : "/proc/self/fd/" + std::to_string(folder) + "/" + path.filename().string();
        sockaddr_un bound{};
        bound.sun_family = AF_UNIX;
        if (address.size() < sizeof bound.sun_path) {
            std::memcpy(bound.sun_path, address.c_str(), address.size() + 1);
            m_bBound = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) == 0;
        }
        if (folder >= 0)
            ::close(folder);
    }
    ~BoundSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    bool Bound() const { return m_bBound; }
    // Still the socket it was: nothing replaced it or wrote a file there.
    bool StillASocket() const
    {
        struct stat info {};
        return ::lstat(m_path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
    }

private:
    std::filesystem::path m_path;
    int m_fd;
    bool m_bBound = false;
};
