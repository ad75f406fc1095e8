#include "remotewindow.h"

#include "localsocket.h"
#include "messages.h"
#include "windowrequest.h"
#include "wnd.h"
#include "wndinternal.h"

#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// The requests and answers are written as windowrequest.h says.

namespace {

constexpr int kWriteTimeoutMs = 2000;
constexpr int kAnswerTimeoutMs = 5000;
// A client that sends nothing for this long is dropped.
constexpr int kIdleTimeoutMs = 10000;

} // namespace

using platform::win::WriteAll;

std::string platform::win::WindowClassSocketPath(const char* lpszClassName)
{
    return LocalSocketPath(lpszClassName);
}

std::string platform::win::WindowClassSocketFolder(const char* lpszClassName)
{
    return WindowClassSocketPath(lpszClassName) + ".windows";
}

// ---------------------------------------------------------------------------
// The sending side

CRemoteWindow::CRemoteWindow(int fd) : m_fd(fd) {}

CRemoteWindow::~CRemoteWindow() { ::close(m_fd); }

std::unique_ptr<CRemoteWindow> CRemoteWindow::Find(const char* lpszClassName)
{
    // The class's name finds the first of its windows, as long as that
    // runs; any other is found among the windows of the class.
    int fd = platform::win::ConnectLocalSocket(platform::win::WindowClassSocketPath(lpszClassName));
    if (fd < 0)
        fd = platform::win::ConnectAnyLocalSocketIn(platform::win::WindowClassSocketFolder(lpszClassName));
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<CRemoteWindow>(new CRemoteWindow(fd));
}

BOOL CRemoteWindow::SendMessage(UINT message, DWORD wParam, DWORD lParam, LRESULT* pResult)
{
    return Write(WindowRequestBytes(message, wParam, lParam)) && ReadAnswer(pResult);
}

BOOL CRemoteWindow::SendCopyData(const COPYDATASTRUCT& data, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    if (data.cbData > kMaxCopyData || (data.cbData > 0 && !data.lpData))
        return FALSE;
    const std::span<const BYTE> record(static_cast<const BYTE*>(data.lpData), data.cbData);
    if (!Write(WindowRequestBytes(WM_COPYDATA, data.dwData, data.cbData, record)))
        return FALSE;
    ReadAnswer(pResult);
    return TRUE;
}

bool CRemoteWindow::Write(const std::vector<BYTE>& request) const
{
    return WriteAll(m_fd, request.data(), request.size(), kWriteTimeoutMs);
}

bool CRemoteWindow::ReadAnswer(LRESULT* pResult) const
{
    std::array<BYTE, kWindowAnswerBytes> answer;
    if (!platform::win::ReadAll(m_fd, answer.data(), answer.size(), kAnswerTimeoutMs))
        return false;
    if (pResult)
        *pResult = ReadWindowAnswer(answer);
    return true;
}

// ---------------------------------------------------------------------------
// The serving side

struct CWindowClassServer::Connection {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> idle;
    std::vector<BYTE> buffer;
};

CWindowClassServer::CWindowClassServer() = default;

CWindowClassServer::~CWindowClassServer() { Stop(); }

BOOL CWindowClassServer::Serve(const CWnd* pWnd, const char* lpszClassName, CServedMessages served)
{
    Stop();
    if (!pWnd)
        return FALSE;
    std::string path;
    unsigned long long inode = 0;
    const int fd =
        platform::win::ListenInLocalSocketFolder(platform::win::WindowClassSocketFolder(lpszClassName), &path, &inode);
    if (fd < 0)
        return FALSE;
    // The class's name is left to the window that serves it while that
    // answers, so that a later window which ends or is killed takes no
    // name away; a name nobody answers on any more is taken.
    const std::string name = platform::win::WindowClassSocketPath(lpszClassName);
    if (!platform::win::IsLocalSocketServed(name))
        platform::win::NameLocalSocket(path, name);
    m_listenFd = fd;
    m_served = std::move(served);
    m_path = path;
    m_name = name;
    m_inode = inode;
    m_hWnd = pWnd->GetSafeHwnd();
    m_pAccept = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_pAccept.get(), &QSocketNotifier::activated, [this] { OnAccept(); });
    return TRUE;
}

void CWindowClassServer::Stop()
{
    for (auto& connection : m_connections) {
        connection->notifier->setEnabled(false);
        connection->notifier.release()->deleteLater();
        ::close(connection->fd);
    }
    m_connections.clear();
    if (m_listenFd < 0)
        return;
    m_pAccept->setEnabled(false);
    m_pAccept.release()->deleteLater();
    // Another window that took the name over has a socket of its own there.
    platform::win::RemoveLocalSocketName(m_name, m_inode);
    platform::win::CloseLocalSocket(m_listenFd, m_path, m_inode);
    m_listenFd = -1;
    m_path.clear();
    m_name.clear();
    m_hWnd = 0;
}

void CWindowClassServer::OnAccept()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        auto connection = std::make_unique<Connection>();
        Connection* raw = connection.get();
        raw->fd = fd;
        raw->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(raw->notifier.get(), &QSocketNotifier::activated, [this, raw] { OnReadable(raw); });
        raw->idle = std::make_unique<QTimer>();
        raw->idle->setSingleShot(true);
        QObject::connect(raw->idle.get(), &QTimer::timeout, [this, raw] { Drop(raw); });
        raw->idle->start(kIdleTimeoutMs);
        m_connections.push_back(std::move(connection));
    }
}

void CWindowClassServer::OnReadable(Connection* connection)
{
    BYTE chunk[4096];
    for (;;) {
        const ssize_t read = ::recv(connection->fd, chunk, sizeof chunk, 0);
        if (read > 0) {
            // Each chunk is handled before the next is read: a refused
            // request ends the connection before more of it is taken in, and
            // a connection never holds more than a request and a chunk.
            connection->buffer.insert(connection->buffer.end(), chunk, chunk + read);
            if (!HandleRequests(connection))
                return;
            continue;
        }
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The other side is done (or failed); what it sent whole was answered.
        Drop(connection);
        return;
    }
    connection->idle->start(kIdleTimeoutMs);
}

bool CWindowClassServer::HandleRequests(Connection* connection)
{
    const HWND hWnd = m_hWnd;
    for (;;) {
        std::vector<BYTE>& buffer = connection->buffer;
        CWindowRequest request;
        size_t used = 0;
        switch (ReadWindowRequest(buffer, m_served, request, used)) {
        case WindowRequestRead::incomplete:
            return true;
        case WindowRequestRead::refused:
            Drop(connection);
            return false;
        case WindowRequestRead::complete:
            break;
        }
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(used));
        const int fd = connection->fd;
        const std::weak_ptr<int> alive = m_pAlive;
        LRESULT result = 0;
        {
            const CDispatchGuard guard;
            if (request.message == WM_COPYDATA) {
                const COPYDATASTRUCT data{request.first, request.second, request.record.data()};
                result = ::SendMessage(hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
            } else {
                result = ::SendMessage(hWnd, request.message, request.first, static_cast<LPARAM>(request.second));
            }
        }
        // The handler may have ended or stopped this server (its window went).
        if (alive.expired())
            return false;
        const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                        [connection](const auto& held) { return held.get() == connection; });
        if (found == m_connections.end() || connection->fd != fd)
            return false;
        // A client that does not take its answers in is not waited for: the
        // window's thread is never held by another process.
        const auto answer = WindowAnswerBytes(result);
        if (!WriteAll(fd, answer.data(), answer.size(), 0)) {
            Drop(connection);
            return false;
        }
    }
}

void CWindowClassServer::Drop(Connection* connection)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [connection](const auto& held) { return held.get() == connection; });
    if (found == m_connections.end())
        return;
    // Called from the notifier's or the timer's own signal: they go later,
    // and say nothing more meanwhile.
    connection->notifier->setEnabled(false);
    connection->notifier.release()->deleteLater();
    connection->idle->stop();
    connection->idle.release()->deleteLater();
    ::close(connection->fd);
    m_connections.erase(found);
}
