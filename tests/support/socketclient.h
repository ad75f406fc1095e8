#pragma once
// A client of a served window's local socket that sends whatever bytes the
// test gives it, as a stranger on the socket may: the sending side of the
// platform only ever writes well-formed requests. Blocking; every wait is
// bounded.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class RawSocketClient {
public:
    explicit RawSocketClient(const std::string& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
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
