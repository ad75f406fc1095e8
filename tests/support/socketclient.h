#pragma once
// A client of a served window's local socket that sends whatever bytes the
// test gives it, as a stranger on the socket may: the sending side of the
// platform only ever writes well-formed requests. Blocking; every wait is
// bounded.

#include "platform/win/localsocket.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class RawSocketClient {
public:
    // Connected as the platform connects, to a path of any length.
    explicit RawSocketClient(const std::string& path) : m_fd(platform::win::ConnectLocalSocket(path))
    {
        const int status = m_fd < 0 ? -1 : ::fcntl(m_fd, F_GETFL);
        if (status >= 0)
            ::fcntl(m_fd, F_SETFL, status & ~O_NONBLOCK);
    }
    ~RawSocketClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawSocketClient(const RawSocketClient&) = delete;
    RawSocketClient& operator=(const RawSocketClient&) = delete;

    bool Connected() const { return m_fd >= 0; }

    // False once the server has closed the connection.
    bool Send(std::span<const std::uint8_t> bytes) const
    {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t moved = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (moved < 0 && errno == EINTR)
                continue;
            if (moved <= 0)
                return false;
            sent += static_cast<size_t>(moved);
        }
        return true;
    }
    // Says that nothing more comes from this side.
    void EndSending() const { ::shutdown(m_fd, SHUT_WR); }

    // What the server answered before it closed the connection; none when
    // it did not close it within the bound.
    std::optional<std::vector<std::uint8_t>> ReadUntilClosed(int boundMs) const
    {
        std::vector<std::uint8_t> answered;
        for (;;) {
            pollfd entry{m_fd, POLLIN, 0};
            const int ready = ::poll(&entry, 1, boundMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return std::nullopt;
            std::uint8_t chunk[256];
            const ssize_t read = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                return answered;
            answered.insert(answered.end(), chunk, chunk + read);
        }
    }

private:
    int m_fd = -1;
};
