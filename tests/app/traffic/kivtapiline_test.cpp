// The telephone line against the scripted modem on a pseudo-terminal, with
// a window that notes the line messages it gets.

#include "app/traffic/kivtapiline.h"

#include "support/modempeer.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include "platform/tapi/commport.h"
#include "platform/text/cp932.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

using platform::text::Utf8ToCp932;
using wintest::Message;
using wintest::PumpUntil;

// Drives CKivTapiLine end to end through a registry file, a scripted modem and an owner window,
// then checks both what the modem was sent and what the window was told. A modem test starts the
// peer first, because its path goes into the registry text, and makes the line after that. Results
// arrive as window messages, so a test pumps messages until the wanted one is noted before it
// looks at anything else. Calls are ended before the peer is asked for its verdict, since the
// hang-up is part of the script.
constexpr DWORD kVoice = LINEMEDIAMODE_INTERACTIVEVOICE;
constexpr DWORD kData = LINEMEDIAMODE_DATAMODEM;

// Tokyo: country 81, area 03.
const std::string kTokyo =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Locations]\r\n\"CurrentLocation\"=dword:00000001\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Locations\\1]\r\n\"Name\"=\"" + Utf8ToCp932("自宅") +
    "\"\r\n\"CountryCode\"=dword:00000051\r\n\"CityCode\"=\"03\"\r\n\r\n";

// The owner window: notes each line message and whether it came on the
// user-interface thread.
class COwnerWnd : public wintest::CRecorderWnd {
public:
    COwnerWnd() : CRecorderWnd({UM_LINE_CONNECTED, UM_LINE_DISCONNECTED, UM_LINE_PROGRESS, UM_LINE_ERROR})
    {
        EXPECT_TRUE(CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, 0, 0));
    }
    // Destroys the window here, while this class's WindowProc is still the one in force; in the
    // base destructor the override would already be gone.
    ~COwnerWnd() override { DestroyWindow(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The range test relies on the line messages being numbered between UM_LINE_CONNECTED and
        // UM_LINE_ERROR. The flag is only ever set, so one check at the end of a test covers every
        // message before it.
        if (message >= UM_LINE_CONNECTED && message <= UM_LINE_ERROR &&
            QThread::currentThread() != QCoreApplication::instance()->thread())
            m_bOffThread = true;
        return CRecorderWnd::WindowProc(message, wParam, lParam);
    }
    bool Got(UINT message) const { return !Of(message).empty(); }
    // Looks at the noted messages, not at new arrivals: one left from an earlier call satisfies
    // the wait at once. Loops therefore clear m_messages before each case.
    bool WaitFor(UINT message) { return PumpUntil([&] { return Got(message); }); }

    bool m_bOffThread = false;
};

class KivTapiLine : public ::testing::Test {
protected:
    // Adds the Tokyo location after the given device sections, so even an empty argument leaves a
    // current location to dial from.
    void Configure(const std::string& sections) const
    {
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg", "REGEDIT4\r\n\r\n" + sections + kTokyo);
    }

    // Declared before the window, so it is set up first and outlives it.
    ScopedRegistryFolder m_registry;
    COwnerWnd m_owner;
};

TEST_F(KivTapiLine, VoiceCallDialsTheLocalNumberAndTellsItsProgress)
{
    struct Case {
        BOOL international;
        const char* number;
        const char* dial;
    };
    // The hyphens are dropped in both cases. The trailing semicolon is the modem convention for
    // staying in command mode after dialling, as a voice call needs.
    const Case cases[] = {
        {TRUE, "1234-5678", "ATDT12345678;"},        // "+81 (03) 1234-5678": the local number
        {FALSE, "045-123-4567", "ATDT0451234567;"},  // dialled as it is
    };
    for (const Case& c : cases) {
        m_owner.m_messages.clear();
        ModemPeer peer(ModemDialScript(c.dial, "OK"));
        Configure(ModemDeviceSection(0, peer.Path(), "modem", kVoice | kData, kPatientModem));
        auto line = std::make_unique<CKivTapiLine>(m_owner.GetSafeHwnd(), 0, FALSE);
        line->m_strNumber = c.number;
        line->m_bInternational = c.international;
        line->MakeCall();
        ASSERT_TRUE(m_owner.WaitFor(UM_LINE_CONNECTED)) << c.dial;
        // Compares the whole list, so a repeated, extra or reordered message fails too: dialling,
        // then connected, and only then UM_LINE_CONNECTED.
        EXPECT_EQ(m_owner.m_messages, (std::vector<Message>{{UM_LINE_PROGRESS, LINECALLSTATE_DIALING, 0},
                                                             {UM_LINE_PROGRESS, LINECALLSTATE_CONNECTED, 0},
                                                             {UM_LINE_CONNECTED, 0, 0}}));
        // Must come before Finish, because destroying the line is what sends the ATH seen at the
        // end of the received text.
        line.reset();  // the voice call ends with its line
        EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
        EXPECT_EQ(peer.Received(), "ATE0V1\r" + std::string(c.dial) + "\rATH\r");
    }
    EXPECT_FALSE(m_owner.m_bOffThread);
}

TEST_F(KivTapiLine, RefusedCallsAreDisconnectedWithTheReasonsText)
{
    struct Case {
        const char* answer;
        DWORD mode;
        const char* text;
    };
    // Each modem answer is paired with the disconnect mode expected in lParam and the text made
    // from that mode.
    const Case cases[] = {
        {"BUSY", 0x20, "話し中か、外線番号が正しくない可能性があります。"},
        {"NO ANSWER", 0x40, "応答がありません。"},
        {"NO CARRIER", 0x100, "到達できませんでした。"},
    };
    for (const Case& c : cases) {
        m_owner.m_messages.clear();
        ModemPeer peer(ModemDialScript("ATDT117", c.answer));
        Configure(ModemDeviceSection(0, peer.Path(), "modem", kVoice | kData, kPatientModem));
        // TRUE asks for a data call, so the dial command is a bare ATDT117 without the semicolon.
        auto line = std::make_unique<CKivTapiLine>(m_owner.GetSafeHwnd(), 0, TRUE);
        line->m_strNumber = "117";
        line->MakeCall();
        ASSERT_TRUE(m_owner.WaitFor(UM_LINE_ERROR)) << c.answer;
        // Nothing is pumped after the wait, so the disconnect must have been noted by the time the
        // wait for the error ended.
        EXPECT_TRUE(m_owner.Got(UM_LINE_DISCONNECTED));
        EXPECT_FALSE(m_owner.Got(UM_LINE_CONNECTED));
        const std::vector<Message> errors = m_owner.Of(UM_LINE_ERROR);
        ASSERT_EQ(errors.size(), 1u);
        // Zero in wParam goes with a call that was ended, and lParam then holds the disconnect
        // mode. Requests that fail outright carry 1 and an error code, as the tests without
        // telephony and with a bad index show.
        EXPECT_EQ(errors[0].wParam, 0u);
        EXPECT_EQ(static_cast<DWORD>(errors[0].lParam), c.mode);
        EXPECT_EQ(CKivTapiLine::GetTapiErrorText(static_cast<LONG>(errors[0].lParam)).str(), Utf8ToCp932(c.text));
        line.reset();
        EXPECT_EQ(peer.Finish(), 0) << c.answer << ": " << peer.Errors();
    }
}

TEST_F(KivTapiLine, DataCallReadsAndWritesThroughItsPortAndHangsUpOnClose)
{
    // In the script, "\\r" is an escape for the peer to send as a carriage return, while "\n" ends
    // the script line. After CONNECT the modem is in data mode, so "+++" has to bring it back to
    // command mode before ATH.
    ModemPeer peer("expect ATE0V1\nreply OK\nexpect ATDT12345678\nreply CONNECT 9600\nsend HOST NAME?\\r\n"
                   "expect atis\nsend USER-ID:\\r\nexpect +++\nreply OK\nexpect ATH\nreply OK\n");
    Configure(ModemDeviceSection(0, peer.Path(), "modem", kVoice | kData, kPatientModem));
    CKivTapiLine line(m_owner.GetSafeHwnd(), 0, TRUE);
    line.m_strNumber = "1234-5678";
    line.MakeCall();
    ASSERT_TRUE(m_owner.WaitFor(UM_LINE_CONNECTED));
    HANDLE port = 0;
    line.GetCommHandle(&port);
    const int fd = CommHandleDescriptor(port);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ReadPortUntil(fd, "\r"), "HOST NAME?\r");
    ASSERT_EQ(::write(fd, "atis\r", 5), 5);
    EXPECT_EQ(ReadPortUntil(fd, "\r"), "USER-ID:\r");

    // The handle must be unusable as soon as Close returns; the disconnect message is waited for
    // only afterwards.
    EXPECT_GT(line.Close(port), 0);
    EXPECT_EQ(CommHandleDescriptor(port), -1) << "the port's handle is closed";
    ASSERT_TRUE(m_owner.WaitFor(UM_LINE_DISCONNECTED));
    EXPECT_FALSE(m_owner.Got(UM_LINE_ERROR)) << "a normal hang-up is no error";
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
    EXPECT_EQ(peer.Received(), "ATE0V1\rATDT12345678\ratis\r+++ATH\r");
}

TEST_F(KivTapiLine, SilentModemEndsTheCallWithAnErrorInItsTime)
{
    // The peer takes the first command and never answers, so no dial command is expected.
    // kPatientModem is left out here, unlike in the tests whose modem replies.
    ModemPeer peer("expect ATE0V1\n");
    Configure(ModemDeviceSection(0, peer.Path(), "modem", kVoice | kData));
    CKivTapiLine line(m_owner.GetSafeHwnd(), 0, TRUE);
    line.m_strNumber = "117";
    line.MakeCall();
    ASSERT_TRUE(m_owner.WaitFor(UM_LINE_ERROR));
    const Message error = m_owner.Of(UM_LINE_ERROR).at(0);
    EXPECT_EQ(error.wParam, 0u);
    EXPECT_EQ(CKivTapiLine::GetTapiErrorText(static_cast<LONG>(error.lParam)).str(),
              Utf8ToCp932("モデムの電源がOFFか、正しく接続されていない可能性があります。"));
    EXPECT_FALSE(m_owner.Got(UM_LINE_CONNECTED));
}

TEST_F(KivTapiLine, WithoutTelephonyEachFailingCallIsToldOnce)
{
    Configure("");
    CKivTapiLine line(m_owner.GetSafeHwnd(), 0, FALSE);
    EXPECT_EQ(line.GetLineCount(), 0);
    EXPECT_EQ(line.GetLineCount(), 0);
    line.m_strNumber = "117";
    line.MakeCall();
    // Three failing calls are made, two GetLineCount and one MakeCall, and each should post one
    // error.
    ASSERT_TRUE(PumpUntil([&] { return m_owner.Of(UM_LINE_ERROR).size() >= 3; }));
    // The condition is never true, so this pumps for the full time and lets a surplus fourth error
    // show up before the exact count is checked.
    PumpUntil([] { return false; }, 50);
    const std::vector<Message> errors = m_owner.Of(UM_LINE_ERROR);
    ASSERT_EQ(errors.size(), 3u);
    for (const Message& error : errors) {
        EXPECT_EQ(error.wParam, 1u);
        // The cast keeps the low 32 bits, so the comparison holds even if the negative code was
        // sign-extended in a wider LPARAM.
        EXPECT_EQ(static_cast<DWORD>(error.lParam), 0x80000049u);
    }
    EXPECT_EQ(CKivTapiLine::GetTapiErrorText(static_cast<LONG>(errors[0].lParam)).str(),
              Utf8ToCp932("要求された操作は利用可能ではありません。"));
    CString name;
    EXPECT_FALSE(line.GetDeviceName(0, name));
}

TEST_F(KivTapiLine, ASecondLineLeavesTheFirstOnesCallWithItsOwner)
{
    // The pause holds back the modem's OK, which keeps the first call dialling while the second
    // line is made, used and destroyed.
    ModemPeer peer("expect ATE0V1\nreply OK\nexpect ATDT117;\npause 300\nreply OK\nexpect ATH\nreply OK\n");
    Configure(ModemDeviceSection(0, peer.Path(), "modem", kVoice | kData, kPatientModem));
    auto first = std::make_unique<CKivTapiLine>(m_owner.GetSafeHwnd(), 0, FALSE);
    first->m_strNumber = "117";
    first->m_bInternational = FALSE;
    first->MakeCall();
    // Progress shows that dialling has begun, so the second line really does overlap a call.
    ASSERT_TRUE(m_owner.WaitFor(UM_LINE_PROGRESS));

    // The settings dialog's line, made and used while the call is being dialled.
    COwnerWnd settingsOwner;
    {
        CKivTapiLine second(settingsOwner.GetSafeHwnd(), 0, TRUE);
        EXPECT_EQ(second.GetLineCount(), 1);
        EXPECT_STREQ(second.GetTranslateCaps(TRUE), Utf8ToCp932("自宅").c_str());
    }
    // The second line is gone by now; the first call must still connect and report to its own
    // window, with nothing sent to the other.
    ASSERT_TRUE(m_owner.WaitFor(UM_LINE_CONNECTED));
    EXPECT_TRUE(settingsOwner.m_messages.empty());
    first.reset();
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
}

TEST_F(KivTapiLine, OnlyVoiceDevicesAreListedAndTheIndexCountsThem)
{
    // The last character takes two bytes, numbers 127 and 128. A cut at 127 bytes would split it,
    // so the whole character goes and 126 letters remain.
    const std::string longName = std::string(126, 'a') + Utf8ToCp932("あ");  // 128 bytes
    // Device 0 is data only and is skipped, so index 0 means device 1 and index 1 means device 2.
    Configure(ModemDeviceSection(0, "/dev/null", "data", kData) + ModemDeviceSection(1, "/dev/null", "voice", kVoice) +
              ModemDeviceSection(2, "/dev/null", longName, kVoice | kData));
    // Index 5 lies beyond the two listed devices, yet counting and naming still work; only
    // MakeCall fails on it.
    CKivTapiLine line(m_owner.GetSafeHwnd(), 5, FALSE);
    EXPECT_EQ(line.GetLineCount(), 2);
    CString name;
    ASSERT_TRUE(line.GetDeviceName(0, name));
    EXPECT_EQ(name.str(), "voice");
    ASSERT_TRUE(line.GetDeviceName(1, name));
    EXPECT_EQ(name.str(), std::string(126, 'a')) << "cut whole characters at 127 bytes";
    EXPECT_FALSE(line.GetDeviceName(2, name));
    EXPECT_FALSE(line.GetDeviceName(-1, name));

    // A stored index beyond the listed devices (a modem since removed).
    line.m_strNumber = "117";
    line.MakeCall();
    ASSERT_TRUE(m_owner.WaitFor(UM_LINE_ERROR));
    const Message error = m_owner.Of(UM_LINE_ERROR).at(0);
    EXPECT_EQ(error.wParam, 1u);
    EXPECT_EQ(CKivTapiLine::GetTapiErrorText(static_cast<LONG>(error.lParam)).str(),
              Utf8ToCp932("回線デバイスＩＤが無効です。"));
}

} // namespace

// "+81 (03) " and the number must fit the call's address: a number cut to
// fit would ring someone else.
TEST_F(KivTapiLine, ANumberTooLongForTheAddressIsRefusedNotDialledCut)
{
    // With the nine characters of "+81 (03) " this makes an address of 79 characters.
    const std::string longest(70, '1');
    {
        ModemPeer peer(ModemDialScript("ATDT" + longest + ";", "OK"));
        Configure(ModemDeviceSection(0, peer.Path(), "modem", kVoice | kData, kPatientModem));
        auto line = std::make_unique<CKivTapiLine>(m_owner.GetSafeHwnd(), 0, FALSE);
        line->m_strNumber = longest.c_str();
        line->MakeCall();
        ASSERT_TRUE(m_owner.WaitFor(UM_LINE_CONNECTED));
        line.reset();
        EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
    }
    for (const BOOL international : {TRUE, FALSE}) {
        m_owner.m_messages.clear();
        ModemPeer peer("");
        Configure(ModemDeviceSection(0, peer.Path(), "modem", kVoice | kData, kPatientModem));
        auto line = std::make_unique<CKivTapiLine>(m_owner.GetSafeHwnd(), 0, FALSE);
        // Both cases reach 80 characters, one more than the longest above: 9 + 71 with the prefix,
        // or 80 digits on their own.
        line->m_strNumber = std::string(international ? 71 : 80, '1').c_str();
        line->m_bInternational = international;
        line->MakeCall();
        ASSERT_TRUE(m_owner.WaitFor(UM_LINE_ERROR));
        // The error is the only message, so the refusal comes before any dialling progress is
        // reported.
        ASSERT_EQ(m_owner.m_messages.size(), 1u);
        const Message error = m_owner.m_messages[0];
        EXPECT_EQ(error.message, UM_LINE_ERROR);
        EXPECT_EQ(CKivTapiLine::GetTapiErrorText(static_cast<LONG>(error.lParam)).str(),
                  Utf8ToCp932("無効なアドレスです。"));
        line.reset();
        EXPECT_EQ(peer.Received(), "") << "nothing is dialled";
    }
}
