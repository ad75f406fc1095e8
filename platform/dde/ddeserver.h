#pragma once
// CDdeServer: a DDE service of a peer program (the GPS driver, a browser),
// served over a local socket (ddeframe.h) on the thread of a running Qt
// event loop. The newest server of a service takes its name over; a
// socket left by a process that died is replaced. Each connection is one
// conversation: its first frame must be the client's WM_DDE_INITIATE, and
// a connection that sends anything else, or bytes that are no frame, is
// dropped without an answer.
//
// The server answers the protocol itself (the initiate, the terminate,
// the advise list, acknowledgements) and asks its handlers for the
// service's own part. One thread only.

#include "ddeframe.h"

#include "platform/core/cstring.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDdeServer {
public:
    // A conversation, by a number of the server's own.
    using Conversation = DWORD;

    struct Handlers {
        // Whether a conversation on the topic is taken; every topic without.
        std::function<bool(const std::string& topic)> accept;
        // The answer to a request (sent as CF_TEXT data); none refuses it.
        std::function<std::optional<std::string>(Conversation, const std::string& item)> request;
        // Whether an advise on the item is taken; every item without.
        std::function<bool(Conversation, const std::string& item)> advise;
        // Whether a poke or an execute is taken; refused without.
        std::function<bool(Conversation, const std::string& item, const std::string& data)> poke;
        std::function<bool(Conversation, const std::string& command)> execute;
        // The client acknowledged advised data (positive or not).
        std::function<void(Conversation, const CDdeFrame& ack)> acknowledged;
        // The conversation ended (either side's terminate, or the client went).
        std::function<void(Conversation, const std::string& topic)> ended;
    };

    CDdeServer();
    ~CDdeServer();
    CDdeServer(const CDdeServer&) = delete;
    CDdeServer& operator=(const CDdeServer&) = delete;

    // Serves the service, taking its name over; FALSE when the socket
    // cannot be made.
    BOOL Register(const char* lpszService, Handlers handlers);
    // Ends every conversation and gives the name up, unless another server
    // took it over.
    void Unregister();
    BOOL IsRegistered() const { return m_listenFd >= 0; }

    // Sends the data to every conversation with an advise on the item, as
    // CF_TEXT asking for an acknowledgement; how many it went to.
    int PostAdvise(const std::string& item, const std::string& data);
    // Sends a frame as it is; FALSE when the conversation is gone or the
    // frame could not be written.
    BOOL Send(Conversation conversation, const CDdeFrame& frame);
    // Ends the conversation from this side; the client's answer closes it.
    void Terminate(Conversation conversation);
    // The conversations held, in the order they began.
    std::vector<Conversation> Conversations() const;
    std::string TopicOf(Conversation conversation) const;

private:
    struct Connection;

    void OnAccept();
    void OnReadable(Conversation conversation);
    // Answers one frame; false when the connection is gone.
    bool Handle(Connection& connection, const CDdeFrame& frame);
    bool Write(Connection& connection, const CDdeFrame& frame);
    Connection* Find(Conversation conversation) const;
    void Drop(Conversation conversation);

    Handlers m_handlers;
    int m_listenFd = -1;
    std::string m_path;
    unsigned long long m_inode = 0;
    std::unique_ptr<class QSocketNotifier> m_pAccept;
    std::vector<std::unique_ptr<Connection>> m_connections;
    Conversation m_nextConversation = 1;
};
