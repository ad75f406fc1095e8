// Conversations with a DDE server in another process (tools/dde_peer):
// the topic accepted or refused, answers waited for within the bound, the
// server's terminate, the name taken over by the newest server and a
// stale socket replaced.

#include "support/ddepeer.h"

#include "platform/dde/ddeclient.h"
#include "platform/dde/ddeserver.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

using ddetest::DdePeer;

std::unique_ptr<CDdeConversation> Open(const std::string& service, const char* topic)
{
    return CDdeConversation::Initiate(service.c_str(), topic, 0, ddetest::kWaitBoundMs);
}

std::optional<CDdeFrame> Ask(CDdeConversation& conversation, const char* item)
{
    EXPECT_TRUE(conversation.Post(CDdeFrame{WM_DDE_REQUEST, 0, CF_TEXT, item, ""}));
    return conversation.WaitFor({WM_DDE_ACK, WM_DDE_DATA}, ddetest::kWaitBoundMs);
}

TEST(DdeConversation, TopicsAreAcceptedOrRefused)
{
    DdePeer peer(ddetest::UniqueService("DDETEST"));
    EXPECT_NE(Open(peer.Service(), "ANY"), nullptr);
    EXPECT_EQ(Open(peer.Service(), "REFUSE"), nullptr);
    EXPECT_EQ(Open(peer.Service() + "-NONE", "ANY"), nullptr) << "no server";
    EXPECT_NE(peer.Log().find("initiate REFUSE"), std::string::npos);
}

TEST(DdeConversation, RequestsAreAnsweredAndRefused)
{
    DdePeer peer(ddetest::UniqueService("DDETEST"));
    auto conversation = Open(peer.Service(), "ANY");
    ASSERT_NE(conversation, nullptr);
    const std::optional<CDdeFrame> text = Ask(*conversation, "TEXT=abc");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->opcode, WM_DDE_DATA);
    EXPECT_EQ(text->data, "abc");
    const std::optional<CDdeFrame> refused = Ask(*conversation, "REFUSE");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->opcode, WM_DDE_ACK);
    EXPECT_EQ(refused->status & DDE_FACK, 0);
}

TEST(DdeConversation, AWaitEndsAtItsBound)
{
    DdePeer peer(ddetest::UniqueService("DDETEST"));
    auto conversation = Open(peer.Service(), "ANY");
    ASSERT_NE(conversation, nullptr);
    ASSERT_TRUE(conversation->Post(CDdeFrame{WM_DDE_REQUEST, 0, CF_TEXT, "HANG", ""}));
    EXPECT_FALSE(conversation->WaitFor({WM_DDE_DATA}, 200)) << "the peer answers only after seconds";
    EXPECT_TRUE(conversation->IsOpen());
}

TEST(DdeConversation, TheServersTerminateAndItsGoingEndTheConversation)
{
    DdePeer peer(ddetest::UniqueService("DDETEST"));
    auto conversation = Open(peer.Service(), "ANY");
    ASSERT_NE(conversation, nullptr);
    ASSERT_TRUE(peer.Control("terminate"));
    EXPECT_TRUE(conversation->WaitFor({WM_DDE_TERMINATE}, ddetest::kWaitBoundMs)) << "the terminate never came";

    auto second = Open(peer.Service(), "ANY");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(peer.Control("quit"));
    // The server went without a word: as if it had ended the conversation.
    EXPECT_TRUE(second->WaitFor({WM_DDE_TERMINATE}, ddetest::kWaitBoundMs)) << "the terminate never came";
    EXPECT_FALSE(second->IsOpen());
    EXPECT_FALSE(second->Post(CDdeFrame{WM_DDE_REQUEST, 0, CF_TEXT, "TEXT=x", ""}));
}

TEST(DdeConversation, TheNewestServerHasTheName)
{
    const std::string service = ddetest::UniqueService("DDETEST");
    DdePeer first(service);
    DdePeer second(service);
    auto conversation = Open(service, "WHO");
    ASSERT_NE(conversation, nullptr);
    EXPECT_NE(second.Log().find("initiate WHO"), std::string::npos);
    EXPECT_EQ(first.Log().find("initiate WHO"), std::string::npos);
}

TEST(DdeConversation, AStaleSocketIsReplaced)
{
    const std::string service = ddetest::UniqueService("DDETEST");
    const std::string path = platform::dde::ServiceSocketPath(service.c_str());
    // A socket left by a server that died: its name is there, nobody listens.
    // An earlier run under the same process number may have left one too.
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    EXPECT_EQ(Open(service, "ANY"), nullptr);

    DdePeer peer(service);
    EXPECT_NE(Open(service, "ANY"), nullptr);
}

} // namespace
