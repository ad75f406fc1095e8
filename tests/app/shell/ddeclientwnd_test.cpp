// The program's DDE client against a server in another process
// (tools/dde_peer): the conversation's edge cases, each with a peer of its
// own, and a server that stops answering.

#include "support/ddepeer.h"
#include "support/scopedddewait.h"

#include "app/shell/ddeclientwnd.h"
#include "platform/dde/ddeclient.h"
#include "platform/win/framewnd.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

using ddetest::DdePeer;
using ddetest::PumpFor;
using ddetest::PumpUntil;

// The message the client is told to send when advised data arrives; Advise passes it along with
// the window.
constexpr UINT kNotify = 0x428;

// A window that counts the notify messages it gets.
class CNotifyWnd : public CFrameWnd {
public:
    // The window exists from construction on, so Advise can be given its handle at once.
    CNotifyWnd() { Create(nullptr, ""); }
    // Destroying the window here, not in a base destructor, keeps the PostNcDestroy below in
    // effect while it goes.
    ~CNotifyWnd() override { DestroyWindow(); }
    int m_nNotified = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only a message with both parameters zero counts, so a notify that carried anything else
        // would leave the count short and fail the test.
        if (message == kNotify && wParam == 0 && lParam == 0)
            ++m_nNotified;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // As in MFC, the frame's own version deletes the object. This one is a member of Conversation,
    // so that must not happen.
    void PostNcDestroy() override {}
};

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A peer process, a client for its service and the place for the data, made new for each case.
// Members are built in the order declared, whatever the initializer list says: the wait is in
// force before the peer starts, and the peer exists before the client asks it for the service
// name.
struct Conversation {
    Conversation() : peer(ddetest::UniqueService("DDECLIENT")), client(peer.Service().c_str(), "TOPIC")
    {
        // Filling with x shows which bytes a transaction wrote: "abcdxxxx" means exactly four.
        buffer.fill('x');
    }
    // Built from the size, not as a C string, because the expected contents hold zero bytes.
    std::string Buffer() const { return std::string(buffer.data(), buffer.size()); }
    // The length 8 is the whole buffer, so advised text shorter than that is zero-filled to the
    // buffer's end.
    int Advise(const char* item) { return client.Advise(item, notify.GetSafeHwnd(), kNotify, buffer.data(), 8); }

    // The peer answers in its time, however busy the machine.
    ScopedDdeWait wait;
    DdePeer peer;
    CDdeClientWnd client;
    CNotifyWnd notify;
    std::array<char, 8> buffer{};
};

TEST(DdeClientWnd, TheConversationsEdgeCases)
{
    struct Case {
        const char* what;
        std::function<void(Conversation&)> run;
    };
    // The numbers the client answers with: 0 for done, 1 for not connected, 3 for refused by the
    // server; kTimedOut is tested on its own below.
    const Case cases[] = {
        {"Initiate when connected answers 0 and starts nothing",
         [](Conversation& c) {
             EXPECT_EQ(c.client.Initiate(), 0);
             EXPECT_EQ(c.client.Initiate(), 0);
             // The second Initiate must not open another conversation, so the peer has seen one.
             EXPECT_EQ(Count(c.peer.Log(), "initiate TOPIC"), 1u);
         }},
        {"never connected: every transaction 1, Terminate 0, nothing sent",
         [](Conversation& c) {
             EXPECT_EQ(c.Advise("POSITION"), 1);
             EXPECT_EQ(c.client.Unadvise("POSITION"), 1);
             EXPECT_EQ(c.client.Request("TEXT=a", c.buffer.data(), 8), 1);
             EXPECT_EQ(c.client.Poke("ITEM"), 1);
             EXPECT_EQ(c.client.Terminate(), 0);
             // The log is compared whole: beyond the peer's own two starting lines there is
             // nothing, so no call reached the server.
             EXPECT_EQ(c.peer.Log(), "start \nserving\n");
         }},
        {"a text longer than the buffer is cut at its length, unterminated",
         [](Conversation& c) {
             ASSERT_EQ(c.client.Initiate(), 0);
             EXPECT_EQ(c.client.Request("TEXT=abcdef", c.buffer.data(), 4), 0);
             // Length 4 takes "abcd" with no terminating zero; the fifth byte is still the fill.
             EXPECT_EQ(c.Buffer(), "abcdxxxx");
         }},
        {"a shorter text is zero-filled to the length",
         [](Conversation& c) {
             ASSERT_EQ(c.client.Initiate(), 0);
             EXPECT_EQ(c.client.Request("TEXT=abc", c.buffer.data(), 6), 0);
             // Three letters, three zeros up to length 6, then two untouched bytes. The string is
             // given its length because a literal with zeros in it would otherwise end at the
             // first.
             EXPECT_EQ(c.Buffer(), std::string("abc\0\0\0xx", 8));
         }},
        {"-4 copies four raw bytes, -2 two, zeros where the data ends",
         [](Conversation& c) {
             ASSERT_EQ(c.client.Initiate(), 0);
             // A negative length asks for that many raw bytes instead of text, so -4 takes the
             // first four bytes of the item.
             EXPECT_EQ(c.client.Request("RAW", c.buffer.data(), -4), 0);
             EXPECT_EQ(c.Buffer(), "\x01\x02\x03\x04xxxx");
             c.buffer.fill('x');
             EXPECT_EQ(c.client.Request("RAW", c.buffer.data(), -2), 0);
             EXPECT_EQ(c.Buffer(), "\x01\x02xxxxxx");
             c.buffer.fill('x');
             EXPECT_EQ(c.client.Request("EMPTY", c.buffer.data(), -4), 0);
             EXPECT_EQ(c.Buffer(), std::string("\0\0\0\0xxxx", 8)) << "nothing is read beyond the data";
         }},
        {"refused transactions answer 3",
         [](Conversation& c) {
             ASSERT_EQ(c.client.Initiate(), 0);
             EXPECT_EQ(c.client.Request("REFUSE", c.buffer.data(), 8), 3);
             EXPECT_EQ(c.Advise("REFUSE"), 3);
             EXPECT_EQ(c.client.Poke("REFUSE"), 3);
             EXPECT_EQ(c.client.Poke("ITEM"), 0);
             // Poke takes an item name only; the text sent with it is empty, hence the blank
             // before the line end.
             EXPECT_NE(c.peer.Log().find("poke ITEM \n"), std::string::npos) << "an empty text";
         }},
        {"advised data is copied, acknowledged and told",
         [](Conversation& c) {
             ASSERT_EQ(c.client.Initiate(), 0);
             ASSERT_EQ(c.Advise("POSITION"), 0);
             // The peer is told the item, the status flags in hex, the format and the text. In
             // DDE, 8000 is the bit that asks for an acknowledgement, and format 1 is CF_TEXT.
             ASSERT_TRUE(c.peer.Control("send POSITION 8000 1 RID=1"));
             EXPECT_TRUE(PumpUntil([&] { return c.notify.m_nNotified == 1; }));
             EXPECT_EQ(c.Buffer(), std::string("RID=1\0\0\0", 8));
             // The log writes the status in decimal: 32768 is 0x8000, the bit of a positive
             // acknowledgement. It is written by another process, so it may come later than the
             // notify and is waited for separately.
             EXPECT_TRUE(PumpUntil([&] { return c.peer.Log().find("ack POSITION 32768") != std::string::npos; }));
         }},
        {"data of length 0 still acknowledges and tells",
         [](Conversation& c) {
             ASSERT_EQ(c.client.Initiate(), 0);
             ASSERT_EQ(c.Advise("POSITION"), 0);
             ASSERT_TRUE(c.peer.Control("send POSITION 8000 1"));
             EXPECT_TRUE(PumpUntil([&] { return c.notify.m_nNotified == 1; }));
             EXPECT_EQ(c.Buffer(), std::string(8, '\0'));
             EXPECT_TRUE(PumpUntil([&] { return c.peer.Log().find("ack POSITION 32768") != std::string::npos; }));
         }},
        {"data of another format is told but not copied, nor acknowledged unasked",
         [](Conversation& c) {
             ASSERT_EQ(c.client.Initiate(), 0);
             ASSERT_EQ(c.Advise("POSITION"), 0);
             // Flags 0 ask for no acknowledgement and format 2 is not CF_TEXT, so the window is
             // told while the buffer keeps its fill and the log shows no ack.
             ASSERT_TRUE(c.peer.Control("send POSITION 0 2 binary"));
             EXPECT_TRUE(PumpUntil([&] { return c.notify.m_nNotified == 1; }));
             EXPECT_EQ(c.Buffer(), "xxxxxxxx");
             EXPECT_EQ(c.peer.Log().find("ack POSITION"), std::string::npos);
         }},
        {"no notify after Unadvise",
         [](Conversation& c) {
             ASSERT_EQ(c.client.Initiate(), 0);
             ASSERT_EQ(c.Advise("POSITION"), 0);
             EXPECT_EQ(c.client.Unadvise("POSITION"), 0);
             ASSERT_TRUE(c.peer.Control("send POSITION 8000 1 RID=2"));
             // That nothing comes cannot be waited for as a condition, so messages are pumped for
             // a fixed time in which a notify would have arrived.
             PumpFor(300);
             EXPECT_EQ(c.notify.m_nNotified, 0);
             EXPECT_EQ(c.Buffer(), "xxxxxxxx");
         }},
        {"a server's terminate is answered once, then 1",
         [](Conversation& c) {
             ASSERT_EQ(c.client.Initiate(), 0);
             ASSERT_TRUE(c.peer.Control("terminate"));
             EXPECT_TRUE(PumpUntil([&] { return !c.client.IsConnected(); }));
             EXPECT_TRUE(PumpUntil([&] { return c.peer.Log().find("ended TOPIC") != std::string::npos; }))
                 << "the answer ended the server's side";
             // Time for a second answer to show up, if the client sent one; the count below must
             // still be 1.
             PumpFor(100);
             EXPECT_EQ(Count(c.peer.Log(), "ended TOPIC"), 1u);
             EXPECT_EQ(c.client.Request("TEXT=a", c.buffer.data(), 8), 1);
             EXPECT_EQ(c.client.Terminate(), 0);
             // The request after the end was turned away on this side and never reached the peer.
             EXPECT_EQ(c.peer.Log().find("request TOPIC"), std::string::npos);
         }},
        {"this side's terminate ends the conversation",
         [](Conversation& c) {
             ASSERT_EQ(c.client.Initiate(), 0);
             EXPECT_EQ(c.client.Terminate(), 0);
             EXPECT_TRUE(PumpUntil([&] { return c.peer.Log().find("ended TOPIC") != std::string::npos; }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new peer, client and buffer each time, so no case sees the connection, the log or the
        // data of another.
        Conversation conversation;
        c.run(conversation);
    }
}

// A server that stops answering: Advise, Request and Poke give 4 at the
// bound, and the conversation goes on.
TEST(DdeClientWnd, ASilentServerTimesOut)
{
    Conversation c;
    ASSERT_EQ(c.client.Initiate(), 0);
    // Declared after Initiate, so connecting still has the long wait of the Conversation and only
    // the transactions below run into this short one.
    const ScopedDdeWait wait(300);
    EXPECT_EQ(c.client.Request("HANG", c.buffer.data(), 8), CDdeClientWnd::kTimedOut);
    EXPECT_EQ(c.Advise("HANG"), CDdeClientWnd::kTimedOut);
    EXPECT_EQ(c.client.Poke("HANG"), CDdeClientWnd::kTimedOut);
    // Neither the request nor the advise wrote anything, since no data came.
    EXPECT_EQ(c.Buffer(), "xxxxxxxx");
    EXPECT_TRUE(c.client.IsConnected());
}

} // namespace
