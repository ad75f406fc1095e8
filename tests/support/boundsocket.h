#pragma once
// A socket bound at a path where a file should be, as a program serving
// one leaves it, for the tests of opens and saves that must refuse it.

#include "platform/win/localsocket.h"

#include <filesystem>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

class BoundSocket {
public:
    explicit BoundSocket(const std::filesystem::path& path)
        : m_path(path), m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        m_bBound = m_fd >= 0 && platform::win::BindLocalSocket(m_fd, path.string());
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
