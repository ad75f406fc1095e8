// The traffic-information link against the scripted centre on a
// pseudo-terminal: the dialogue of each way in, the blocks, the errors, and
// a cancel in the middle of a block.

#include "app/traffic/atislinkwnd.h"
#include "app/traffic/atissession.h"

#include "atiscentre.h"

#include "support/modempeer.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using atistest::Sjis;
using wintest::Message;
using wintest::PumpUntil;

// Stands in for the window that owns a link. It records the link's three kinds of message, so a
// test can examine them after the run instead of reacting while it lasts.
class COwnerWnd : public wintest::CRecorderWnd {
public:
    COwnerWnd() : CRecorderWnd({UM_ATIS_DONE, UM_ATIS_ERROR, UM_ATIS_PROGRESS})
    {
        // The link is given this window to report to, so it has to exist before Connect. EXPECT is
        // used because ASSERT returns from its function, which a constructor does not allow.
        EXPECT_TRUE(CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, 0, 0));
    }
    // Destroyed here, while the recorder base is still whole, and not left to the base's
    // destructor.
    ~COwnerWnd() override { DestroyWindow(); }

    // An error counts as an end too; otherwise a failed run would keep Run pumping until its wait
    // gives up.
    bool Ended() const { return !Of(UM_ATIS_DONE).empty() || !Of(UM_ATIS_ERROR).empty(); }
    // The progress texts shown, in order, each once.
    std::vector<std::string> ProgressTexts() const
    {
        // The wParam is the step and the text is looked up from it. Messages with a non-zero
        // lParam and steps without a text are passed over. Repeats collapse when they are
        // adjacent: steps showing A, A, B, A give A, B, A.
        std::vector<std::string> texts;
        for (const Message& m : Of(UM_ATIS_PROGRESS)) {
            const CString text = CAtisLinkWnd::GetStepMessage(static_cast<int>(m.wParam));
            if (m.lParam == 0 && !text.IsEmpty() && (texts.empty() || texts.back() != text.str()))
                texts.push_back(text.str());
        }
        return texts;
    }
};

// Holds what one call needs: the registry that names the modem, the session with its accounts and
// numbers, the owner window and the link. A test scripts a peer, calls Run, and then reads the
// owner's messages and the link's blocks.
class AtisLink : public ::testing::Test {
protected:
    AtisLink()
    {
        // Every account and number has a different value, so an expected string in a test shows
        // which setting it came from. The second account is the one the gateway login uses.
        AtisSettings& settings = m_session.m_settings;
        settings.m_strId1 = "myid";
        settings.m_strPassword1 = "mypass";
        settings.m_strId2 = "nifid";
        settings.m_strPassword2 = "nifpass";
        settings.m_strAccessPoint = "0312345678";
        settings.m_strAreaCode = "03";
        // Kept short because some dialogues wait out silent reads. The failure test lowers it to
        // 300, and the cancel test raises it to 4000.
        settings.m_nReadTimeout = 800;
        m_session.m_strDialQ2Number = "0990123456";
        m_session.m_strDirectNumber = "0355556666";
    }

    // Runs one update against the peer until the link tells its end.
    void Run(ModemPeer& peer, int connectionType)
    {
        // The modem's section contains the peer's path, which differs from peer to peer, so it is
        // written for each run and before the link connects.
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg",
                                  "REGEDIT4\r\n\r\n" + ModemDeviceSection(0, peer.Path(), "modem", 0x14, kPatientModem));
        // Set before Connect, because the session derives the account and the number to dial from
        // this code.
        m_session.m_settings.m_nConnectCode = connectionType;
        m_link = std::make_unique<CAtisLinkWnd>(&m_session);
        ASSERT_TRUE(m_link->Connect(&m_owner));
        // A failed ASSERT here leaves Run but not the test that called it. The callers therefore
        // check the number of end messages themselves before they go on.
        ASSERT_TRUE(PumpUntil([&] { return m_owner.Ended(); })) << "the link never told its end";
    }
    std::string ErrorText() const
    {
        // Empty when no error was told, so it can also be streamed into the failure message of a
        // run that should have succeeded.
        const std::vector<Message> errors = m_owner.Of(UM_ATIS_ERROR);
        return errors.empty() ? "" : CAtisLinkWnd::GetErrorText(errors[0].wParam, errors[0].lParam).str();
    }

    ScopedRegistryFolder m_registry;
    CAtisSession m_session;
    COwnerWnd m_owner;
    // Declared last and so destroyed first: the link holds pointers to the session and the owner
    // window above.
    std::unique_ptr<CAtisLinkWnd> m_link;
};

// The texts of a whole successful dialogue with the centre: the inquiry, then request and
// reception for each of the two blocks, then the end. The gateway test puts its own two texts in
// front.
const std::vector<std::string> kCentreProgress = {
    Sjis("ＡＴＩＳセンターへ問い合わせ中です。"), Sjis("交通情報を要求しています。"),
    Sjis("交通情報受信中。"),                     Sjis("渋滞、駐車場情報を要求しています。"),
    Sjis("渋滞、駐車場情報受信中。"),             Sjis("受信終了しました。"),
};

TEST_F(AtisLink, TheConnectionTypeChoosesAccountAndNumber)
{
    struct Case {
        int connectionType;
        const char* id;
        const char* password;
        const char* number;
    };
    // The direct call uses the user's first account, while the other two ways use fixed accounts
    // that differ in their id. Each way has its own number: two come from the session, the
    // gateway's from the access point setting.
    const Case cases[] = {
        {CAtisSession::kDialQ2, "RMT20417", "71C30582", "0990123456"},
        {CAtisSession::kDirect, "myid", "mypass", "0355556666"},
        {CAtisSession::kGateway, "RMP20417", "71C30582", "0312345678"},
    };
    for (const Case& c : cases) {
        // One session serves all cases, so the getters must follow the setting at each call and
        // not keep an earlier answer.
        m_session.m_settings.m_nConnectCode = c.connectionType;
        EXPECT_EQ(m_session.GetLoginId().str(), c.id);
        EXPECT_EQ(m_session.GetLoginPassword().str(), c.password);
        EXPECT_EQ(m_session.GetDialNumber().str(), c.number);
    }
}

TEST_F(AtisLink, CallsTheCentreDirectlyOrByDialQ2AndReceivesBothBlocks)
{
    struct Case {
        int connectionType;
        const char* login;
    };
    const Case cases[] = {
        {CAtisSession::kDirect, "myid/mypass"},
        {CAtisSession::kDialQ2, "RMT20417/71C30582"},
    };
    for (const Case& c : cases) {
        // The owner outlives the case. With the previous end message still recorded, Ended would
        // be true at once and Run would return before this call had finished.
        m_owner.m_messages.clear();
        ModemPeer peer(atistest::ConnectSteps() + atistest::CentreSteps(c.login, "03"));
        Run(peer, c.connectionType);
        ASSERT_EQ(m_owner.Of(UM_ATIS_DONE).size(), 1u) << ErrorText();
        EXPECT_TRUE(m_owner.Of(UM_ATIS_ERROR).empty());
        EXPECT_EQ(m_owner.ProgressTexts(), kCentreProgress);
        EXPECT_EQ(m_link->GetTrafficBlock(), atistest::kTrafficBlock);
        EXPECT_EQ(m_link->GetTrafficLength(), atistest::kTrafficBlock.size());
        EXPECT_EQ(m_link->GetCongestionBlock(), atistest::kCongestionBlock);
        // The link goes before Finish, so the peer's result and the bytes it received cover the
        // link's whole life.
        m_link.reset();
        EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
        const std::string received = peer.Received();
        // One unbroken search string proves the order as well as the content: login, the two
        // requests each followed by an empty line, then the modem escape and the hang-up. The
        // "-A03" in the second request is the area code setting. The hex escape ends at the plus
        // sign, which is no hex digit.
        EXPECT_NE(received.find("\\CONNECT ATIS\r" + std::string(c.login) +
                                "\rRI -K6202718D\r\rTI -K5127093C -A03\r\r\x04+++ATH\r"),
                  std::string::npos)
            << received;
    }
}

TEST_F(AtisLink, PassesTheOnlineServicesGatewayHoweverItsNetworkAnswers)
{
    struct Case {
        const char* name;
        std::string opening;  // the network's answer to the call up to the gateway's first prompt
        const char* sent;     // what the host sent before "ＳＶＣ"
    };
    // The opening may be silent, whole, or split between two reads, and a split prompt must still
    // be recognised. A "Login:" prompt is answered with the network's name and an empty password,
    // hence the two returns. When both prompts arrive together, the host name prompt decides the
    // answer.
    const Case cases[] = {
        // Silent: after six empty reads the packet network's opening.
        {"silent", "expect @P\nsend HOST NAME?\\r\nexpect C NIF\n", "@P\rC NIF\r"},
        {"host name", "pause 100\nsend HOST NAME?\\r\nexpect C NIF\n", "C NIF\r"},
        {"host name in pieces", "pause 100\nsend HOST\npause 50\nsend  NAME?\\r\nexpect C NIF\n", "C NIF\r"},
        {"login", "pause 100\nsend Login:\\r\nexpect NIFTY\nsend Password:\\r\npause 200\n", "NIFTY\r\r"},
        {"both prompts", "pause 100\nsend Login: HOST NAME?\\r\nexpect C NIF\n", "C NIF\r"},
    };
    for (const Case& c : cases) {
        m_owner.m_messages.clear();
        // The script follows the layers of the call: modem, network opening, gateway login, then
        // the same centre dialogue as a direct call, but with the gateway's account.
        ModemPeer peer(atistest::ConnectSteps() + c.opening + atistest::GatewaySteps("nifid", "nifpass") +
                       atistest::CentreSteps("RMP20417/71C30582", "03"));
        Run(peer, CAtisSession::kGateway);
        ASSERT_EQ(m_owner.Of(UM_ATIS_DONE).size(), 1u) << c.name << ": " << ErrorText();
        std::vector<std::string> progress = {Sjis("ニフティサーブへ接続中です。"),
                                             Sjis("ニフティサーブへ接続しました。")};
        progress.insert(progress.end(), kCentreProgress.begin(), kCentreProgress.end());
        EXPECT_EQ(m_owner.ProgressTexts(), progress) << c.name;
        EXPECT_EQ(m_link->GetCongestionBlock(), atistest::kCongestionBlock) << c.name;
        m_link.reset();
        EXPECT_EQ(peer.Finish(), 0) << c.name << ": " << peer.Errors();
        // What precedes the service name depends on the opening; what follows is the same for all:
        // the second account's id and password and the command that leads to the centre.
        EXPECT_NE(peer.Received().find(std::string(c.sent) + Sjis("ＳＶＣ") + "\rnifid\rnifpass\rGO GWATIS2\r\r"),
                  std::string::npos)
            << c.name << ": " << peer.Received();
    }
}

TEST_F(AtisLink, FailuresEndInOneErrorWithItsText)
{
    // The general text, expected wherever the centre's answer has no text of its own: a TIMEOUT
    // word, a code that is cut off, or an unknown code.
    const std::string closing = Sjis("予期せぬエラーが発生しました。");
    struct Case {
        const char* name;
        int connectionType;
        std::string script;  // after the modem's connection
        std::string text;
    };
    // The direct dialogue up to the point where the host has received the login; the direct cases
    // continue from here.
    const std::string toLogin = "expect \\CONNECT ATIS\nsend USER-ID:\\r\nexpect myid/mypass\n";
    // Each script ends with the hang-up steps, so a failure must also release the line. The two
    // cut-off codes have no line end after them and still give the general text, not the read
    // time-out. The talkative gateway sends 2100 characters without a prompt and gets the
    // gateway's failure text.
    const Case cases[] = {
        {"refused login", CAtisSession::kDirect, toLogin + "send ERROR(02)\\r\n" + atistest::HangUpSteps(),
         Sjis("ＩＤまたはパスワードが不正です。")},
        {"refused login in pieces", CAtisSession::kDirect,
         toLogin + "send ERR\npause 50\nsend OR(02)\\r\n" + atistest::HangUpSteps(),
         Sjis("ＩＤまたはパスワードが不正です。")},
        {"refused request", CAtisSession::kDirect,
         toLogin + "send COMMAND:\\r\nexpect RI -K6202718D\nsend ERROR(12)\\r\n" + atistest::HangUpSteps(),
         Sjis("ＡＴＩＳからの情報取得に失敗しました。")},
        {"request timed out by the host", CAtisSession::kDirect,
         toLogin + "send COMMAND:\\r\nexpect RI -K6202718D\nsend TIMEOUT\\r\n" + atistest::HangUpSteps(), closing},
        {"no digits", CAtisSession::kDirect, toLogin + "send ERROR(\n" + atistest::HangUpSteps(), closing},
        {"one digit", CAtisSession::kDirect, toLogin + "send ERROR(7\n" + atistest::HangUpSteps(), closing},
        {"unknown code", CAtisSession::kDirect, toLogin + "send ERROR(77)\\r\n" + atistest::HangUpSteps(), closing},
        {"host time-out", CAtisSession::kDirect, toLogin + "send TIMEOUT\\r\n" + atistest::HangUpSteps(), closing},
        {"silent centre", CAtisSession::kDirect, toLogin + atistest::HangUpSteps(),
         Sjis("読み込みタイムアウトです。")},
        {"silent in a block", CAtisSession::kDirect,
         toLogin + "send COMMAND:\\r\nexpect RI -K6202718D\nsend OK\\r" +
             atistest::Escaped(atistest::kTrafficBlock.substr(0, 40)) + "\n" + atistest::HangUpSteps(),
         Sjis("読み込みタイムアウトです。")},
        {"talkative gateway", CAtisSession::kGateway,
         "pause 100\nsend HOST NAME?\\r\nexpect C NIF\nsend " + std::string(2100, 'x') + "\n" +
             atistest::HangUpSteps(),
         Sjis("ニフティサーブ経由でＡＴＩＳ交通情報に接続できませんでした。")},
        {"refused gateway login", CAtisSession::kGateway,
         "pause 100\nsend HOST NAME?\\r\nexpect C NIF\nsend Access Error\\r\n" + atistest::HangUpSteps(),
         Sjis("ニフティサーブのＩＤまたはパスワードが不正です。")},
    };
    // Several cases end by waiting out a silence, so a shorter time-out keeps the loop quick.
    m_session.m_settings.m_nReadTimeout = 300;
    for (const Case& c : cases) {
        m_owner.m_messages.clear();
        ModemPeer peer(atistest::ConnectSteps() + c.script);
        Run(peer, c.connectionType);
        EXPECT_TRUE(m_owner.Of(UM_ATIS_DONE).empty()) << c.name;
        ASSERT_EQ(m_owner.Of(UM_ATIS_ERROR).size(), 1u) << c.name;
        // These failures come from the dialogue after the modem has connected, which the code
        // keeps apart from kLineError, used for the line itself.
        EXPECT_EQ(m_owner.Of(UM_ATIS_ERROR)[0].wParam, WPARAM{CAtisLinkWnd::kAtisError}) << c.name;
        EXPECT_EQ(ErrorText(), c.text) << c.name;
        m_link.reset();
        EXPECT_EQ(peer.Finish(), 0) << c.name << ": " << peer.Errors();
    }
}

TEST_F(AtisLink, BusyLineIsToldWithTheLinesText)
{
    // Written out in full, because the shared connection steps end in a connection and this call
    // gets BUSY for its dialling.
    ModemPeer peer("expect ATE0V1\nreply OK\nexpect ATDT*\nreply BUSY\nexpect ATH\nreply OK\n");
    Run(peer, CAtisSession::kDirect);
    const std::vector<Message> errors = m_owner.Of(UM_ATIS_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].wParam, WPARAM{CAtisLinkWnd::kLineError});
    EXPECT_EQ(ErrorText(), Sjis("話し中か、外線番号が正しくない可能性があります。"));
    // Whole messages are compared here, since ProgressTexts would drop this one for its non-zero
    // lParam.
    EXPECT_EQ(m_owner.Of(UM_ATIS_PROGRESS), (std::vector<Message>{{UM_ATIS_PROGRESS, 0, 1}}))
        << "the dropped line comes first";
    m_link.reset();
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
}

TEST_F(AtisLink, DeletedInTheMiddleOfABlockItHangsUpAndTellsNothingMore)
{
    // The block stops after 40 bytes, so the link is certain to be waiting for more when it is
    // deleted. The hang-up steps then have to be met by the deletion itself.
    ModemPeer peer(atistest::ConnectSteps() +
                   "expect \\CONNECT ATIS\nsend USER-ID:\\r\nexpect myid/mypass\nsend COMMAND:\\r\n"
                   "expect RI -K6202718D\nsend OK\\r" +
                   atistest::Escaped(atistest::kTrafficBlock.substr(0, 40)) + "\n" + atistest::HangUpSteps());
    // Run is not used, because it waits for an end message and this test is about a link that
    // sends none.
    m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg",
                              "REGEDIT4\r\n\r\n" + ModemDeviceSection(0, peer.Path(), "modem", 0x14, kPatientModem));
    m_session.m_settings.m_nConnectCode = CAtisSession::kDirect;
    // Long enough that the silence after the partial block does not end in a time-out before the
    // link is deleted.
    m_session.m_settings.m_nReadTimeout = 4000;
    m_link = std::make_unique<CAtisLinkWnd>(&m_session);
    ASSERT_TRUE(m_link->Connect(&m_owner));
    const UINT receiving = 20;
    // Reaching the receiving step shows that the request was accepted and the link is reading the
    // block.
    ASSERT_TRUE(PumpUntil([&] {
        for (const Message& m : m_owner.Of(UM_ATIS_PROGRESS))
            if (m.wParam == receiving)
                return true;
        return false;
    }));
    PumpUntil([] { return false; }, 100);  // the first frame is read
    m_link.reset();
    // Counted after the deletion, so a message that arrives during the pumping that follows shows
    // up as a difference.
    const size_t told = m_owner.m_messages.size();
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(m_owner.m_messages.size(), told);
    EXPECT_EQ(peer.Finish(), 0) << peer.Errors();
}

} // namespace
