#pragma once
// The client's side of one DDE conversation over a local socket
// (ddeframe.h). Owned by the client's window object; user-interface thread
// only.
//
// What the server sends while no transaction waits for it (advised data,
// a late answer, the server's terminate) is posted to the owner window as
// its WM_DDE_* message with wParam 0 and lParam a key for TakeFrame; a
// frame that a wait took first is gone by the time its message comes. A
// server that goes away, or that sends bytes that are no frame, ends the
// conversation as its terminate would. Every wait is bounded.

#include "ddeframe.h"

#include "platform/win/winmsg.h"

#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QSocketNotifier;

class CDdeConversation {
public:
    ~CDdeConversation();
    CDdeConversation(const CDdeConversation&) = delete;
    CDdeConversation& operator=(const CDdeConversation&) = delete;

    // The conversation with the service on the topic; none when no server
    // serves the service, it refuses the topic or does not answer in time.
    static std::unique_ptr<CDdeConversation> Initiate(const char* lpszService, const char* lpszTopic, HWND hWndOwner,
                                                      int timeoutMs);

    // FALSE when the frame could not be written whole in time (the server
    // went or stopped reading).
    BOOL Post(const CDdeFrame& frame);
    // The first frame of one of the opcodes, waiting at most timeoutMs for
    // it; none on a time-out or when the server went. Frames of other
    // opcodes stay and keep their messages.
    std::optional<CDdeFrame> WaitFor(std::initializer_list<UINT> opcodes, int timeoutMs);
    // The frame of a posted message, once; none when a wait took it.
    std::optional<CDdeFrame> TakeFrame(LPARAM key);
    BOOL IsOpen() const { return m_fd >= 0; }

private:
    CDdeConversation(int fd, HWND hWndOwner);
    // Takes in what has come; false when the server went (or broke the
    // protocol), which closes the socket and posts its terminate.
    bool ReadArrived();
    void Queue(CDdeFrame frame);
    void Close();

    int m_fd;
    HWND m_hWndOwner;
    std::vector<BYTE> m_buffer;
    std::deque<std::pair<LPARAM, CDdeFrame>> m_arrived;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};

// How long clients wait for a server's answer, in milliseconds (a few
// seconds unless set); tests shorten it.
int DdeWaitMilliseconds();
void SetDdeWaitMilliseconds(int milliseconds);

// Whether a server serves the service now.
BOOL IsDdeServiceServed(const char* lpszService);

namespace platform::dde {

// The socket a service is served on (UTF-8).
std::string ServiceSocketPath(const char* lpszService);

} // namespace platform::dde
