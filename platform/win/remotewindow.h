#pragma once
// Windows of other processes of the same user, found by their window-class
// name, as a starting program finds a running instance of itself and hands
// it a file.
//
// Each window serves a socket of its own in a folder named after its class
// and its display in the user's runtime folder ($XDG_RUNTIME_DIR), and the
// first of them, while it runs, the class's own name there too, so that a
// start finds a window on its own display only, whichever of the windows
// has ended or was killed meanwhile. Sockets left behind by a process that
// died are removed by the start that meets them or replaced by the next
// window. A served window gets the messages of other processes that it takes
// (windowrequest.h) through SendMessage on the user-interface thread: plain
// messages with their two parameters as 32-bit numbers, and WM_COPYDATA
// with the record's bytes copied into this process (wParam 0, lParam the
// COPYDATASTRUCT, valid during the call). Any other request, and a client
// that does not take its answers in, closes the connection unanswered: the
// socket is open to every program of the user, and none of them may end
// the window, flood it or hold its thread.
//
// Every wait of the sending side is bounded, so that a running instance that
// hangs or has died never keeps another from starting. Records larger than
// kMaxCopyData bytes are refused before anything is sent.

#include "windowrequest.h"
#include "winmsg.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
class QSocketNotifier;

struct COPYDATASTRUCT {
    DWORD dwData;
    DWORD cbData;
    const void* lpData;
};

inline constexpr DWORD kMaxCopyData = 65536;

// The sending side: one connection to the window serving a class name.
// One thread at a time.
class CRemoteWindow {
public:
    ~CRemoteWindow();
    CRemoteWindow(const CRemoteWindow&) = delete;
    CRemoteWindow& operator=(const CRemoteWindow&) = delete;

    // A window of the class, the one serving the class's name when one
    // does; none when no window of the class is served or each refuses the
    // connection.
    static std::unique_ptr<CRemoteWindow> Find(const char* lpszClassName);

    // FALSE when the message could not be delivered or no answer came in
    // time; the answer otherwise.
    BOOL SendMessage(UINT message, DWORD wParam, DWORD lParam, LRESULT* pResult);
    // FALSE when the record could not be written whole (or is too large).
    // Once written it is delivered: the answer is waited for within the
    // time allowed and stays 0 when it does not come.
    BOOL SendCopyData(const COPYDATASTRUCT& data, LRESULT* pResult);

private:
    explicit CRemoteWindow(int fd);
    bool Write(const std::vector<BYTE>& request) const;
    bool ReadAnswer(LRESULT* pResult) const;

    int m_fd;
};

// The serving side, owned by the window it serves (usually as a member).
// User-interface thread only.
class CWindowClassServer {
public:
    CWindowClassServer();
    ~CWindowClassServer();
    CWindowClassServer(const CWindowClassServer&) = delete;
    CWindowClassServer& operator=(const CWindowClassServer&) = delete;

    // Serves the window among those of its class, with the requests it
    // takes, and under the class's name when no other window answers on
    // that; FALSE when the socket cannot be made.
    BOOL Serve(const CWnd* pWnd, const char* lpszClassName, CServedMessages served);
    // Stops serving. The socket is removed, and the class's name unless
    // another window has taken it over since.
    void Stop();
    BOOL IsServing() const { return m_listenFd >= 0; }

private:
    struct Connection;

    void OnAccept();
    void OnReadable(Connection* connection);
    // Handles the complete requests at the front of the buffer, dropping
    // the connection at a refused one; false when the connection is gone
    // (or the server).
    bool HandleRequests(Connection* connection);
    void Drop(Connection* connection);

    HWND m_hWnd = 0;
    int m_listenFd = -1;
    CServedMessages m_served;
    std::string m_path;  // the window's own socket
    std::string m_name;  // the class's name, which may stand for it too
    unsigned long long m_inode = 0;
    std::unique_ptr<QSocketNotifier> m_pAccept;
    std::vector<std::unique_ptr<Connection>> m_connections;
    // Gone with the server, which a handler may end while it runs.
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
};

namespace platform::win {

// The socket a class name is served on (UTF-8): the name in the user's
// runtime folder, for the display the process is on (LocalSocketPath).
std::string WindowClassSocketPath(const char* lpszClassName);
// The folder in which each window of the class serves its own socket.
std::string WindowClassSocketFolder(const char* lpszClassName);

} // namespace platform::win
