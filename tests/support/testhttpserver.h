#pragma once
// A small HTTP server on 127.0.0.1 for the download tests, run by the test's
// own event loop. Each request it receives takes the next answer of its
// script: bytes to send, a condition to wait for before going on, bytes
// sent again and again until a condition holds (a server that sends without
// end), the connection closed, or nothing more at all (a server that stops
// answering). The requests' first lines are noted. And a bind host that
// takes names against a base.

#include "platform/net/asyncmonikerfile.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nettest {

struct HttpStep {
    enum Kind { kSend, kWaitUntil, kRepeatUntil, kClose };
    Kind kind;
    QByteArray bytes;
    std::function<bool()> until;
};

inline HttpStep Send(QByteArray bytes) { return {HttpStep::kSend, std::move(bytes), {}}; }
inline HttpStep WaitUntil(std::function<bool()> until) { return {HttpStep::kWaitUntil, {}, std::move(until)}; }
inline HttpStep RepeatUntil(QByteArray bytes, std::function<bool()> until)
{
    return {HttpStep::kRepeatUntil, std::move(bytes), std::move(until)};
}
inline HttpStep Close() { return {HttpStep::kClose, {}, {}}; }

// The status line and headers of an answer whose body is length bytes.
inline QByteArray Header(int status, qsizetype length)
{
    const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
    return QByteArray("HTTP/1.1 ") + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(length) +
           "\r\n\r\n";
}

// The status line and headers of an answer that names no length: its body
// runs until the connection closes.
inline QByteArray HeaderWithoutLength(int status)
{
    return QByteArray("HTTP/1.1 ") + QByteArray::number(status) +
           " OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
}

// A whole answer in one piece.
inline std::vector<HttpStep> Whole(int status, const QByteArray& body)
{
    return {Send(Header(status, body.size()) + body)};
}

// A whole answer held back until the condition holds: a server slow to
// answer, or one that never does while the test keeps the condition false.
inline std::vector<HttpStep> WholeWhen(std::function<bool()> until, int status, const QByteArray& body)
{
    return {WaitUntil(std::move(until)), Send(Header(status, body.size()) + body)};
}

class CTestHttpServer {
public:
    CTestHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                Accept(socket);
        });
    }

    // An address of this server (path with its leading "/").
    std::string Url(const char* path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + path;
    }

    // The answer to the next request that has none yet.
    void Answer(std::vector<HttpStep> steps) { m_answers.push_back(std::move(steps)); }

    std::vector<QByteArray> m_requests;

private:
    struct Connection {
        QTcpSocket* socket;
        QByteArray received;
        std::deque<HttpStep> steps;
        bool answering = false;
    };

    void Accept(QTcpSocket* socket)
    {
        auto connection = std::make_shared<Connection>(Connection{socket, {}, {}});
        socket->setParent(&m_server);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, connection] {
            connection->received.append(connection->socket->readAll());
            TakeRequest(connection);
        });
    }

    void TakeRequest(const std::shared_ptr<Connection>& connection)
    {
        const qsizetype end = connection->received.indexOf("\r\n\r\n");
        if (connection->answering || end < 0)
            return;
        m_requests.push_back(connection->received.left(connection->received.indexOf("\r\n")));
        connection->received.remove(0, end + 4);
        if (m_answers.empty())
            return;
        connection->answering = true;
        connection->steps.assign(m_answers.front().begin(), m_answers.front().end());
        m_answers.pop_front();
        Go(connection);
    }

    void Go(const std::shared_ptr<Connection>& connection)
    {
        while (!connection->steps.empty()) {
            HttpStep& step = connection->steps.front();
            switch (step.kind) {
            case HttpStep::kSend:
                connection->socket->write(step.bytes);
                connection->socket->flush();
                break;
            case HttpStep::kWaitUntil:
                if (!step.until()) {
                    QTimer::singleShot(5, connection->socket, [this, connection] { Go(connection); });
                    return;
                }
                break;
            case HttpStep::kRepeatUntil:
                // A client that has gone ends the stream too.
                if (!step.until() && connection->socket->state() == QAbstractSocket::ConnectedState) {
                    connection->socket->write(step.bytes);
                    connection->socket->flush();
                    QTimer::singleShot(5, connection->socket, [this, connection] { Go(connection); });
                    return;
                }
                break;
            case HttpStep::kClose:
                connection->steps.clear();
                connection->socket->disconnectFromHost();
                return;
            }
            connection->steps.pop_front();
        }
        connection->answering = false;
        TakeRequest(connection);
    }

    QTcpServer m_server;
    std::deque<std::vector<HttpStep>> m_answers;
};

// Takes names against a base, as a control's container does.
class CBaseHost : public IBindHost {
public:
    explicit CBaseHost(std::string base) : m_base(std::move(base)) {}
    CString ResolveUrl(const char* lpszName) override { return CString((m_base + lpszName).c_str()); }

private:
    std::string m_base;
};

// The answers of a transfer that breaks off after 100 bytes and, asked for
// again, comes in pieces of 100, 150 and the rest, each sent once the one
// before was taken: total() is the running total the client holds, starts()
// the number of transfers it began. The network layer may ask again by
// itself before the client does (the data it got then never reaches the
// client), so the second answer is there twice.
inline void AnswerBrokenThenInPieces(CTestHttpServer& server, const QByteArray& body,
                                     const std::function<unsigned()>& total, const std::function<int()>& starts)
{
    server.Answer({Send(Header(200, body.size()) + body.left(100)), WaitUntil([=] { return total() == 100; }),
                   Close()});
    for (int i = 0; i < 2; ++i)
        server.Answer({Send(Header(200, body.size()) + body.left(100)),
                       WaitUntil([=] { return starts() == 2 && total() == 100; }), Send(body.mid(100, 150)),
                       WaitUntil([=] { return total() == 250; }), Send(body.mid(250))});
}

} // namespace nettest
