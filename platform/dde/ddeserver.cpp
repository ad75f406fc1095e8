/*
 * Serves one DDE service to several clients, with one Connection for each accepted socket.
 * OnAccept adds connections, OnReadable collects their bytes and cuts frames, and Handle calls the
 * registered handlers and writes the answers. Handlers may call back into the server and a failed
 * Write drops its connection, so a Connection can vanish during these steps. The code therefore
 * passes ids about and looks them up again with Find, and a false result from Handle or Write
 * means that the connection is gone.
 */
#include "ddeserver.h"

#include "ddeclient.h"

#include "platform/win/localsocket.h"

#include <QtCore/QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A client that does not take in what it is sent for this long is dropped.
constexpr int kWriteTimeoutMs = 1000;

} // namespace

// Until initiated is set this is not yet a conversation: Conversations leaves it out and its end
// is not reported.
struct CDdeServer::Connection {
    Conversation id = 0;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<BYTE> buffer;
    bool initiated = false;
    bool terminateSent = false;
    std::string topic;
    std::vector<std::string> advised;
};

CDdeServer::CDdeServer() = default;

CDdeServer::~CDdeServer() { Unregister(); }

BOOL CDdeServer::Register(const char* lpszService, Handlers handlers)
{
    // The old service ends first, even if the new socket then cannot be opened; in that case
    // nothing is served.
    Unregister();
    const std::string path = platform::dde::ServiceSocketPath(lpszService);
    const int fd = platform::win::ListenOnLocalSocket(path, &m_inode);
    if (fd < 0)
        return FALSE;
    m_listenFd = fd;
    m_path = path;
    m_handlers = std::move(handlers);
    m_pAccept = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_pAccept.get(), &QSocketNotifier::activated, [this] { OnAccept(); });
    return TRUE;
}

void CDdeServer::Unregister()
{
    // Conversations returns a copy of the ids, which is needed because Drop erases from
    // m_connections. The handlers are still in place, so ended is called for these conversations
    // if it is set.
    for (const Conversation conversation : Conversations())
        Drop(conversation);
    if (m_listenFd < 0)
        return;
    m_pAccept->setEnabled(false);
    m_pAccept.release()->deleteLater();
    platform::win::CloseLocalSocket(m_listenFd, m_path, m_inode);
    m_listenFd = -1;
    m_path.clear();
}

int CDdeServer::PostAdvise(const std::string& item, const std::string& data)
{
    int sent = 0;
    for (const Conversation conversation : Conversations()) {
        // Looked up afresh each time, since a failed Write to an earlier client calls the ended
        // handler, which may end others too.
        Connection* connection = Find(conversation);
        if (!connection || std::find(connection->advised.begin(), connection->advised.end(), item) ==
                               connection->advised.end())
            continue;
        if (Write(*connection, CDdeFrame{WM_DDE_DATA, DDE_FACKREQ, CF_TEXT, item, data}))
            ++sent;
    }
    return sent;
}

BOOL CDdeServer::Send(Conversation conversation, const CDdeFrame& frame)
{
    Connection* connection = Find(conversation);
    return connection && Write(*connection, frame);
}

void CDdeServer::Terminate(Conversation conversation)
{
    Connection* connection = Find(conversation);
    if (!connection || connection->terminateSent)
        return;
    // Set before the write, because a failing Write destroys the connection. Otherwise the
    // connection stays open for the client's answer, to which Handle then sends no second
    // terminate.
    connection->terminateSent = true;
    Write(*connection, CDdeFrame{WM_DDE_TERMINATE, 0, CF_TEXT, {}, {}});
}

std::vector<CDdeServer::Conversation> CDdeServer::Conversations() const
{
    std::vector<Conversation> held;
    for (const auto& connection : m_connections)
        if (connection->initiated)
            held.push_back(connection->id);
    return held;
}

std::string CDdeServer::TopicOf(Conversation conversation) const
{
    const Connection* connection = Find(conversation);
    return connection ? connection->topic : std::string();
}

void CDdeServer::OnAccept()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        auto connection = std::make_unique<Connection>();
        connection->id = m_nextConversation++;
        connection->fd = fd;
        connection->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        // The id is captured and not the pointer, so OnReadable simply finds nothing once the
        // connection was dropped.
        QObject::connect(connection->notifier.get(), &QSocketNotifier::activated,
                         [this, id = connection->id] { OnReadable(id); });
        m_connections.push_back(std::move(connection));
    }
}

void CDdeServer::OnReadable(Conversation conversation)
{
    BYTE chunk[4096];
    for (;;) {
        Connection* connection = Find(conversation);
        if (!connection)
            return;
        const ssize_t read = ::recv(connection->fd, chunk, sizeof chunk, 0);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // 0 means that the client closed its end; a real error is treated alike.
        if (read <= 0) {
            Drop(conversation);
            return;
        }
        connection->buffer.insert(connection->buffer.end(), chunk, chunk + read);
        for (;;) {
            // Needed even after Handle returned true: the acknowledged handler may have dropped
            // the connection, by a failing Send for instance.
            connection = Find(conversation);
            if (!connection)
                return;
            CDdeFrame frame;
            size_t used = 0;
            const DdeFrameRead result = ReadDdeFrame(connection->buffer, frame, used);
            if (result == DdeFrameRead::incomplete)
                break;
            if (result == DdeFrameRead::refused) {
                Drop(conversation);
                return;
            }
            // Removed before Handle runs, as the connection and its buffer may no longer exist
            // afterwards.
            connection->buffer.erase(connection->buffer.begin(),
                                     connection->buffer.begin() + static_cast<std::ptrdiff_t>(used));
            if (!Handle(*connection, frame))
                return;
        }
    }
}

bool CDdeServer::Handle(Connection& connection, const CDdeFrame& frame)
{
    const Conversation id = connection.id;
    auto ack = [&](bool positive) {
        return Write(connection, CDdeFrame{WM_DDE_ACK, static_cast<WORD>(positive ? DDE_FACK : 0), frame.format,
                                           frame.item, {}});
    };
    if (!connection.initiated) {
        if (frame.opcode != WM_DDE_INITIATE) {
            Drop(id);
            return false;
        }
        // Without an accept handler any topic is taken, and without an advise handler any item; a
        // missing request, poke or execute handler means a negative answer.
        const bool accepted = !m_handlers.accept || m_handlers.accept(frame.item);
        if (!accepted) {
            // Drop ignores an unknown id, so it does no harm if a failing ack has dropped the
            // connection already.
            ack(false);
            Drop(id);
            return false;
        }
        // Set before the acknowledgement, so that if its write fails, Drop reports the end of a
        // conversation the accept handler has let in.
        connection.initiated = true;
        connection.topic = frame.item;
        return ack(true);
    }
    switch (frame.opcode) {
    case WM_DDE_TERMINATE:
        // Answered once, unless this side began the ending.
        if (!connection.terminateSent)
            Write(connection, CDdeFrame{WM_DDE_TERMINATE, 0, CF_TEXT, {}, {}});
        Drop(id);
        return false;
    case WM_DDE_ADVISE: {
        const bool taken = !m_handlers.advise || m_handlers.advise(id, frame.item);
        // The handler may have ended the conversation.
        if (!Find(id))
            return false;
        // An item asked for twice is kept once but acknowledged both times.
        if (taken && std::find(connection.advised.begin(), connection.advised.end(), frame.item) ==
                         connection.advised.end())
            connection.advised.push_back(frame.item);
        return ack(taken);
    }
    case WM_DDE_UNADVISE:
        std::erase(connection.advised, frame.item);
        return ack(true);
    case WM_DDE_REQUEST: {
        const std::optional<std::string> answer =
            m_handlers.request ? m_handlers.request(id, frame.item) : std::nullopt;
        if (!Find(id))
            return false;
        if (!answer)
            return ack(false);
        return Write(connection, CDdeFrame{WM_DDE_DATA, DDE_FRESPONSE | DDE_FRELEASE, CF_TEXT, frame.item, *answer});
    }
    case WM_DDE_POKE: {
        const bool taken = m_handlers.poke && m_handlers.poke(id, frame.item, frame.data);
        // Find comes first, because ack refers to the connection, which the handler may have
        // dropped.
        return Find(id) && ack(taken);
    }
    case WM_DDE_EXECUTE: {
        const bool taken = m_handlers.execute && m_handlers.execute(id, frame.data);
        return Find(id) && ack(taken);
    }
    case WM_DDE_ACK:
        // Acknowledgements of advised data need no answer.
        if (m_handlers.acknowledged)
            m_handlers.acknowledged(id, frame);
        return true;
    default:
        return true;
    }
}

bool CDdeServer::Write(Connection& connection, const CDdeFrame& frame)
{
    const std::vector<BYTE> bytes = DdeFrameBytes(frame);
    if (platform::win::WriteAll(connection.fd, bytes.data(), bytes.size(), kWriteTimeoutMs))
        return true;
    Drop(connection.id);
    return false;
}

CDdeServer::Connection* CDdeServer::Find(Conversation conversation) const
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [conversation](const auto& held) { return held->id == conversation; });
    return found == m_connections.end() ? nullptr : found->get();
}

void CDdeServer::Drop(Conversation conversation)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [conversation](const auto& held) { return held->id == conversation; });
    if (found == m_connections.end())
        return;
    // Taken out of the list before the ended handler runs, so a nested Drop or Find no longer sees
    // it, while the local pointer keeps the topic alive for that call.
    std::unique_ptr<Connection> connection = std::move(*found);
    m_connections.erase(found);
    connection->notifier->setEnabled(false);
    // Drop can run inside this notifier's own signal, where deleting it at once would destroy the
    // object still emitting.
    connection->notifier.release()->deleteLater();
    ::close(connection->fd);
    // A refused topic or a mere connection test by IsDdeServiceServed ends without a report.
    if (connection->initiated && m_handlers.ended)
        m_handlers.ended(conversation, connection->topic);
}
