// Calls through the line functions to the scripted modem on a
// pseudo-terminal.

#include "telephonyfixture.h"

#include "platform/tapi/commport.h"

#include <unistd.h>

namespace {

// Drives the line functions against a scripted modem peer and checks return values, the events the
// fixture records and, in some tests, the exact bytes the modem received. A test opens the line on
// the peer's terminal, makes a call and pumps the event loop until the wanted state or reply is in
// m_events. An accepted request returns a positive id at once; its outcome arrives later as
// LINE_REPLY or LINE_CALLSTATE. Calls made with these data parameters dial without the trailing
// semicolon that calls with null parameters get. A test that shuts down itself zeroes m_app, so
// that the fixture's destructor does not shut down again.
LINECALLPARAMS DataCallParams()
{
    LINECALLPARAMS params{};
    params.dwTotalSize = sizeof params;
    params.dwBearerMode = LINEBEARERMODE_VOICE;
    params.dwMediaMode = LINEMEDIAMODE_DATAMODEM;
    return params;
}

using LineCalls = TelephonyTest;

TEST_F(LineCalls, VoiceCallDialsWithSemicolonConnectsAndHangsUp)
{
    ModemPeer peer(ModemDialScript("ATDT0312345678;", "OK"));
    const HLINE line = OpenLineOn(peer);
    HCALL call = 0;
    const LONG request = lineMakeCall(line, &call, "0312345678", 0, nullptr);
    ASSERT_GT(request, 0);
    EXPECT_NE(call, 0u);
    EXPECT_TRUE(m_events.empty()) << "the callback runs from the event loop, not inside the call";
    ASSERT_TRUE(WaitForState(LINECALLSTATE_CONNECTED));
    // The order is fixed: first the reply, carrying the request id and a zero result, then
    // DIALING, then CONNECTED.
    ASSERT_EQ(m_events.size(), 3u);
    EXPECT_EQ(m_events[0].message, LINE_REPLY);
    EXPECT_EQ(m_events[0].param1, static_cast<DWORD_PTR>(request));
    EXPECT_EQ(m_events[0].param2, 0u);
    EXPECT_EQ(m_events[1].param1, LINECALLSTATE_DIALING);
    EXPECT_EQ(m_events[2].param1, LINECALLSTATE_CONNECTED);
    EXPECT_EQ(m_events[2].device, call);

    const LONG drop = lineDrop(call, nullptr, 0);
    ASSERT_GT(drop, 0);
    ASSERT_TRUE(WaitForState(LINECALLSTATE_IDLE));
    EXPECT_TRUE(HasState(LINECALLSTATE_DISCONNECTED));
    EXPECT_EQ(lineDeallocateCall(call), 0);
    for (const LineEvent& event : m_events)
        EXPECT_TRUE(event.onUserInterfaceThread);
    EXPECT_EQ(lineShutdown(m_app), 0);
    m_app = 0;
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
    // A voice call hangs up with ATH alone, whereas the data call further down has to send +++
    // first.
    EXPECT_EQ(peer.Received(), "ATE0V1\rATDT0312345678;\rATH\r");
}

TEST_F(LineCalls, ModemAnswersEndTheCallWithTheirDisconnectModes)
{
    struct Case {
        const char* answer;
        DWORD mode;
    };
    const Case cases[] = {
        {"BUSY", LINEDISCONNECTMODE_BUSY},
        {"NO ANSWER", LINEDISCONNECTMODE_NOANSWER},
        {"NO CARRIER", LINEDISCONNECTMODE_UNREACHABLE},
        {"NO DIALTONE", LINEDISCONNECTMODE_UNAVAIL},
        {"ERROR", LINEDISCONNECTMODE_BADADDRESS},
    };
    for (const Case& c : cases) {
        // A DISCONNECTED left from the round before would satisfy WaitForState at once and hide
        // the new answer.
        m_events.clear();
        ModemPeer peer(ModemDialScript("ATDT117", c.answer));
        const HLINE line = OpenLineOn(peer);
        HCALL call = 0;
        const LINECALLPARAMS params = DataCallParams();
        ASSERT_GT(lineMakeCall(line, &call, "117", 0, &params), 0);
        ASSERT_TRUE(WaitForState(LINECALLSTATE_DISCONNECTED)) << c.answer;
        EXPECT_EQ(m_events.back().param2, c.mode) << c.answer;
        EXPECT_FALSE(HasState(LINECALLSTATE_CONNECTED)) << c.answer;
        // Each round ends its own session, because the next OpenLineOn initialises again and
        // overwrites m_app.
        EXPECT_EQ(lineShutdown(m_app), 0);
        m_app = 0;
        EXPECT_EQ(peer.Finish(), 0) << c.answer << ": " << peer.Errors();
    }
}

TEST_F(LineCalls, DataCallHandsOverItsPortAndHangsUpWithTheEscape)
{
    // In the script \\r reaches the peer as two characters that stand for a carriage return, while
    // \n ends the script line. The peer sends its first text straight after CONNECT, so bytes that
    // arrive before the application has the port must still be there to read.
    ModemPeer peer("expect ATE0V1\nreply OK\nexpect ATDT5551234\nreply CONNECT 9600\nsend HOST NAME?\\r\n"
                   "expect atis\nsend Login OK\\r\nexpect +++\nreply OK\nexpect ATH\nreply OK\n");
    Configure(ModemDeviceSection(0, peer.Path(), "modem", LINEMEDIAMODE_DATAMODEM, kPatientModem));
    const HLINE line = OpenLine();
    HCALL call = 0;
    const LINECALLPARAMS params = DataCallParams();
    ASSERT_GT(lineMakeCall(line, &call, "5551234", 0, &params), 0);
    ASSERT_TRUE(WaitForState(LINECALLSTATE_CONNECTED));

    // The handle comes in a string grown to the size asked for.
    std::vector<BYTE> buffer(sizeof(VARSTRING));
    auto* id = reinterpret_cast<VARSTRING*>(buffer.data());
    // Only the fixed head fits, so the first call succeeds without the handle and reports the size
    // needed for both.
    id->dwTotalSize = sizeof(VARSTRING);
    ASSERT_EQ(lineGetID(line, 0, 0, LINECALLSELECT_LINE, id, "comm/datamodem"), 0);
    ASSERT_EQ(id->dwNeededSize, sizeof(VARSTRING) + sizeof(HANDLE));
    buffer.resize(id->dwNeededSize);
    // The resize may have moved the buffer, so the pointer is taken anew and the total size is set
    // to the grown one.
    id = reinterpret_cast<VARSTRING*>(buffer.data());
    id->dwTotalSize = static_cast<DWORD>(buffer.size());
    ASSERT_EQ(lineGetID(line, 0, 0, LINECALLSELECT_LINE, id, "comm/datamodem"), 0);
    HANDLE port = 0;
    // Copied bytewise, since the offset into the buffer need not be aligned for a HANDLE.
    std::memcpy(&port, buffer.data() + id->dwStringOffset, sizeof port);
    const int fd = CommHandleDescriptor(port);
    ASSERT_GE(fd, 0);

    EXPECT_EQ(ReadPortUntil(fd, "\r"), "HOST NAME?\r");
    ASSERT_EQ(::write(fd, "atis\r", 5), 5);
    EXPECT_EQ(ReadPortUntil(fd, "\r"), "Login OK\r");
    EXPECT_TRUE(CloseHandle(port));
    // A handle closes once only. Closing it does not end the call: the drop below still sends the
    // escape and ATH through the modem.
    EXPECT_FALSE(CloseHandle(port));

    ASSERT_GT(lineDrop(call, nullptr, 0), 0);
    ASSERT_TRUE(WaitForState(LINECALLSTATE_IDLE));
    // The modem is let go once its call is idle, before the application
    // deallocates the call: an owner that is busy elsewhere holds nothing.
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
    // The escape goes out without a carriage return of its own, so ATH follows +++ directly.
    EXPECT_EQ(peer.Received(), "ATE0V1\rATDT5551234\ratis\r+++ATH\r");
    EXPECT_EQ(lineDeallocateCall(call), 0);
}

TEST_F(LineCalls, SilentModemFailsTheRequestWithinItsTime)
{
    ModemPeer peer("expect ATE0V1\n");
    // The default times replace the patient ones, because this test has to wait until the limit
    // passes.
    const HLINE line = OpenLineOn(peer, ModemTimes{});
    HCALL call = 0;
    const LONG request = lineMakeCall(line, &call, "117", 0, nullptr);
    ASSERT_GT(request, 0);
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(Reply()->param1, static_cast<DWORD_PTR>(request));
    EXPECT_EQ(Reply()->param2, static_cast<DWORD>(LINEERR_OPERATIONFAILED));
    // The initialisation was never answered, so the request fails before any dialling starts.
    EXPECT_FALSE(HasState(LINECALLSTATE_DIALING));
}

TEST_F(LineCalls, ModemSilentAfterDiallingIsNoAnswer)
{
    // Here the initialisation is answered and only the dial command is not, so the silence ends
    // the call with a disconnect mode instead of failing the request.
    ModemPeer peer("expect ATE0V1\nreply OK\nexpect ATDT117;\n");
    const HLINE line = OpenLineOn(peer, ModemTimes{});
    HCALL call = 0;
    ASSERT_GT(lineMakeCall(line, &call, "117", 0, nullptr), 0);
    ASSERT_TRUE(WaitForState(LINECALLSTATE_DISCONNECTED));
    EXPECT_EQ(m_events.back().param2, LINEDISCONNECTMODE_NOANSWER);
}

TEST_F(LineCalls, NothingReachesTheApplicationAfterItsShutdown)
{
    ModemPeer peer(ModemDialScript("ATDT117;", "OK"));
    const HLINE line = OpenLineOn(peer);
    HCALL call = 0;
    ASSERT_GT(lineMakeCall(line, &call, "117", 0, nullptr), 0);
    wintest::PumpUntil([] { return false; }, 100);  // some of the call's news may be under way
    const size_t seen = m_events.size();
    EXPECT_EQ(lineShutdown(m_app), 0);
    m_app = 0;
    // The predicate is never true, so the loop runs for its whole limit and gives late events the
    // chance to arrive.
    wintest::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_events.size(), seen);
}

TEST_F(LineCalls, OneCallAndOneOwnerALine)
{
    ModemPeer peer(ModemDialScript("ATDT117;", "OK"));
    const HLINE line = OpenLineOn(peer);
    HCALL call = 0;
    ASSERT_GT(lineMakeCall(line, &call, "117", 0, nullptr), 0);
    HCALL second = 0;
    // The line counts as occupied as soon as the first call is requested, before it connects.
    EXPECT_EQ(lineMakeCall(line, &second, "117", 0, nullptr), LINEERR_CALLUNAVAIL);
    HLINE again = 0;
    EXPECT_EQ(lineOpen(m_app, 0, &again, 0x00010004, 0, 0, LINECALLPRIVILEGE_NONE, LINEMEDIAMODE_DATAMODEM, nullptr),
              LINEERR_ALLOCATED);
    // The line is still occupied, yet the answer is about the address: the address is checked
    // before the line's availability.
    EXPECT_EQ(lineMakeCall(line, &second, "117;ATH", 0, nullptr), LINEERR_INVALADDRESS);
    // The refused requests must leave the first call running.
    ASSERT_TRUE(WaitForState(LINECALLSTATE_CONNECTED));
}

TEST_F(LineCalls, DeviceThatWillNotOpenFailsTheRequest)
{
    Configure(ModemDeviceSection(0, "/nonexistent/tty", "modem", LINEMEDIAMODE_INTERACTIVEVOICE));
    // Opening the line succeeds even with this path; the device is opened for the call, so the
    // failure shows only in the reply.
    const HLINE line = OpenLine();
    HCALL call = 0;
    ASSERT_GT(lineMakeCall(line, &call, "117", 0, nullptr), 0);
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(Reply()->param2, static_cast<DWORD>(LINEERR_OPERATIONFAILED));
}

} // namespace
