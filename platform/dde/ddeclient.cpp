/*
 * Opens a conversation on a service's socket, sends frames and sorts what comes back. ReadArrived,
 * run by the socket notifier or from inside WaitFor, gathers bytes in m_buffer, cuts whole frames
 * from them and hands them to Queue, which stores each under a key and posts that key to the owner
 * window. WaitFor and TakeFrame both remove frames from that one queue, so a frame goes to one of
 * them only. When the connection breaks, a made-up terminate frame is queued so that the owner
 * learns of it in the usual way.
 */
#include "ddeclient.h"

#include "platform/text/cp932.h"
#include "platform/win/localsocket.h"
#include "platform/win/messages.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kWriteTimeoutMs = 2000;

std::atomic<int> g_waitMs{5000};
// Keys are never reused, so that a message left from an earlier
// conversation of the same window finds nothing.
LPARAM g_nextKey = 1;

} // namespace

int DdeWaitMilliseconds() { return g_waitMs; }

void SetDdeWaitMilliseconds(int milliseconds) { g_waitMs = std::max(milliseconds, 0); }

std::string platform::dde::ServiceSocketPath(const char* lpszService)
{
    // Service names are CP932 like every name of the system.
    return platform::win::LocalSocketPath("dde-" + text::Cp932ToUtf8(lpszService ? lpszService : ""));
}

BOOL IsDdeServiceServed(const char* lpszService)
{
    // Connecting is the whole test: no WM_DDE_INITIATE is sent, so CDdeServer opens no
    // conversation and calls no handler for it.
    const int fd = platform::win::ConnectLocalSocket(platform::dde::ServiceSocketPath(lpszService));
    if (fd < 0)
        return FALSE;
    ::close(fd);
    return TRUE;
}

CDdeConversation::CDdeConversation(int fd, HWND hWndOwner) : m_fd(fd), m_hWndOwner(hWndOwner) {}

CDdeConversation::~CDdeConversation() { Close(); }

std::unique_ptr<CDdeConversation> CDdeConversation::Initiate(const char* lpszService, const char* lpszTopic,
                                                             HWND hWndOwner, int timeoutMs)
{
    const int fd = platform::win::ConnectLocalSocket(platform::dde::ServiceSocketPath(lpszService));
    if (fd < 0)
        return nullptr;
    // The conversation owns the socket from here, so each early return below closes it through the
    // destructor.
    std::unique_ptr<CDdeConversation> conversation(new CDdeConversation(fd, hWndOwner));
    if (!conversation->Post(CDdeFrame{WM_DDE_INITIATE, 0, CF_TEXT, lpszTopic ? lpszTopic : "", {}}))
        return nullptr;
    const std::optional<CDdeFrame> answer = conversation->WaitFor({WM_DDE_ACK}, timeoutMs);
    // The server may acknowledge and go at once; the acknowledgement is then still found in the
    // queue although the socket is closed, hence the test of IsOpen.
    if (!answer || !(answer->status & DDE_FACK) || !conversation->IsOpen())
        return nullptr;
    // Only now may what the server sends reach the owner.
    conversation->m_pNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(conversation->m_pNotifier.get(), &QSocketNotifier::activated,
                     [raw = conversation.get()] { raw->ReadArrived(); });
    return conversation;
}

BOOL CDdeConversation::Post(const CDdeFrame& frame)
{
    if (m_fd < 0)
        return FALSE;
    const std::vector<BYTE> bytes = DdeFrameBytes(frame);
    return platform::win::WriteAll(m_fd, bytes.data(), bytes.size(), kWriteTimeoutMs);
}

std::optional<CDdeFrame> CDdeConversation::WaitFor(std::initializer_list<UINT> opcodes, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The queue is searched before the socket and the clock are looked at, so a frame already
        // here is returned even with a time-out of 0 or after the server went.
        const auto found = std::find_if(m_arrived.begin(), m_arrived.end(), [&](const auto& arrived) {
            return std::find(opcodes.begin(), opcodes.end(), arrived.second.opcode) != opcodes.end();
        });
        if (found != m_arrived.end()) {
            CDdeFrame frame = std::move(found->second);
            m_arrived.erase(found);
            return frame;
        }
        // Time spent on frames of other opcodes counts: after 1200 ms of 5000, the next wait lasts
        // at most 3800.
        const qint64 left = timeoutMs - clock.elapsed();
        if (m_fd < 0 || left <= 0 || !platform::win::WaitForSocket(m_fd, POLLIN, static_cast<int>(left)))
            return std::nullopt;
        ReadArrived();
    }
}

std::optional<CDdeFrame> CDdeConversation::TakeFrame(LPARAM key)
{
    const auto found =
        std::find_if(m_arrived.begin(), m_arrived.end(), [key](const auto& arrived) { return arrived.first == key; });
    if (found == m_arrived.end())
        return std::nullopt;
    CDdeFrame frame = std::move(found->second);
    m_arrived.erase(found);
    return frame;
}

bool CDdeConversation::ReadArrived()
{
    if (m_fd < 0)
        return false;
    BYTE chunk[4096];
    for (;;) {
        const ssize_t read = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (read > 0) {
            m_buffer.insert(m_buffer.end(), chunk, chunk + read);
            // One read may bring several frames or only part of one; the incomplete rest stays in
            // m_buffer for the next read.
            for (;;) {
                CDdeFrame frame;
                size_t used = 0;
                const DdeFrameRead result = ReadDdeFrame(m_buffer, frame, used);
                if (result == DdeFrameRead::incomplete)
                    break;
                if (result == DdeFrameRead::refused) {
                    // Close sets m_fd to -1 and later calls return at the top, so this terminate
                    // is not queued a second time.
                    Close();
                    Queue(CDdeFrame{WM_DDE_TERMINATE, 0, CF_TEXT, {}, {}});
                    return false;
                }
                m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(used));
                Queue(std::move(frame));
            }
            continue;
        }
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // The server is gone: as if it had ended the conversation.
        Close();
        Queue(CDdeFrame{WM_DDE_TERMINATE, 0, CF_TEXT, {}, {}});
        return false;
    }
}

void CDdeConversation::Queue(CDdeFrame frame)
{
    const LPARAM key = g_nextKey++;
    const UINT opcode = frame.opcode;
    m_arrived.emplace_back(key, std::move(frame));
    if (m_hWndOwner)
        ::PostMessage(m_hWndOwner, opcode, 0, key);
}

void CDdeConversation::Close()
{
    // This may run inside the notifier's own signal, so the notifier is deleted later, from the
    // event loop. It must stop watching before the descriptor is closed, as the system may give
    // the same number out again.
    if (m_pNotifier) {
        m_pNotifier->setEnabled(false);
        m_pNotifier.release()->deleteLater();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
