// The browser launchers against a browser that is a DDE peer in another
// process (tools/dde_peer serving "NETSCAPE"): a running browser asked,
// one not running started with the URL as its own argument and then
// asked, one not found given up at the user's word; the desktop's handler
// reached through the default launcher.

#include "support/ddepeer.h"
#include "support/messageboxrecorder.h"
#include "support/scopedddewait.h"
#include "support/scopedenvironment.h"
#include "support/testmachine.h"

#include "app/shell/browser.h"
#include "platform/registry/registry.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ddetest::DdePeer;

TEST(Browser, TheWindowTitleOfTheWindowInformation)
{
    struct Case {
        const char* answer;
        const char* title;
    };
    const Case cases[] = {
        {"\"http://a/\",\"Peer Window\"", "Peer Window"},
        {"Peer Window", "Peer Window"},  // no comma: the whole answer
        {"\"http://a/\",\"Say \"hi\"\"", "Say \"hi\""},
        {"\"http://a/\",", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNetscapeBrowser::WindowTitleOf(c.answer), c.title) << c.answer;
}

TEST(Browser, ARunningBrowserIsAskedAndBroughtUp)
{
    ScopedRegistryFolder registry;
    const ScopedDdeWait wait;
    // The second argument is what this peer answers to WWW_GetWindowInfo: a URL, a comma, then the
    // quoted window title.
    DdePeer peer("NETSCAPE", "\"http://example.org/\",\"Peer Window\"");
    QWidget window;
    // This must be the title in the peer's answer, since the launcher finds the window to bring up
    // by it. The test itself never shows the window, so its being visible later is the work of
    // Open.
    window.setWindowTitle("Peer Window");
    CNetscapeBrowser browser;
    browser.SetURL("http://example.org/a");
    EXPECT_TRUE(browser.Open());
    const std::string log = peer.Log();
    EXPECT_NE(log.find("request WWW_OpenURL http://example.org/a,,0xFFFFFFFF,0x0"), std::string::npos) << log;
    EXPECT_NE(log.find("request WWW_Activate 0xFFFFFFFF,0x0"), std::string::npos);
    EXPECT_NE(log.find("request WWW_GetWindowInfo 0xFFFFFFFF,0x0"), std::string::npos);
    EXPECT_TRUE(window.isVisible()) << "the window of the answer's title is shown";
    EXPECT_TRUE(browser.Exit());
    // The blank before the line end is the poke's text, which is empty.
    EXPECT_NE(peer.Log().find("poke WWW_Exit \n"), std::string::npos);
}

TEST(Browser, ABrowserNotRunningIsStartedWithTheURLAsItsOwnArgument)
{
    TestMachine machine;
    // The key's default value names the peer program, so the launcher's search for Netscape.exe
    // ends at a program the test can question.
    machine.SetRegistry(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Netscape.exe]\r\n@=\"" +
        std::string(KIV_DDE_PEER) + "\"\r\n");
    TempFolder folder;
    const std::string log = (folder.Path() / "started.log").string();
    // The launcher passes nothing but the URL, so the peer learns its service name and log path
    // from the environment. These have to be set before Open, as the started process takes over
    // the environment of that moment.
    const ScopedEnvironment service("KIV_DDE_PEER_SERVICE", "NETSCAPE");
    const ScopedEnvironment logFile("KIV_DDE_PEER_LOG", log);
    const ScopedEnvironment windowInfo("KIV_DDE_PEER_WINDOWINFO", "none");
    // Were the service already served, Open would ask that server and start nothing, and the
    // checks below would fail for another reason.
    ASSERT_FALSE(IsDdeServiceServed("NETSCAPE"));
    const ScopedDdeWait wait;  // however long the started browser takes to serve

    CNetscapeBrowser browser;
    EXPECT_EQ(browser.GetExecutable(), KIV_DDE_PEER) << "found under App Paths";
    // A shell would split this URL at the blank, the "&" and the ";". The log's start line must
    // hold it whole, which shows that it was passed as a single argument.
    const char* url = "http://example.org/?a=1&b=2;exit 1";
    browser.SetURL(url);
    EXPECT_TRUE(browser.Open());
    const std::string said = DdePeer::ReadLog(log);
    EXPECT_NE(said.find(std::string("start ") + url + "\n"), std::string::npos) << said;
    EXPECT_NE(said.find(std::string("request WWW_OpenURL ") + url + ",,0xFFFFFFFF,0x0"), std::string::npos) << said;

    // No DdePeer object owns the process that Open started, so the test ends it over the CONTROL
    // topic and waits, within a bound, for the acknowledgement.
    auto control = CDdeConversation::Initiate("NETSCAPE", "CONTROL", 0, ddetest::kWaitBoundMs);
    ASSERT_NE(control, nullptr);
    control->Post(CDdeFrame{WM_DDE_EXECUTE, 0, CF_TEXT, "", "quit"});
    control->WaitFor({WM_DDE_ACK}, ddetest::kWaitBoundMs);
}

TEST(Browser, ABrowserNotFoundIsGivenUpAtTheUsersWord)
{
    TestMachine machine;
    // The recorder answers the question with IDNO, so Open gives up after asking once.
    const wintest::MessageBoxRecorder questions(IDNO);
    CNetscapeBrowser browser;
    browser.SetURL("http://example.org/");
    EXPECT_FALSE(browser.Open());
    EXPECT_EQ(questions.Texts(), std::vector<std::string>{"ネットスケープが見つかりません。\n自分で探しますか？"});
}

// Takes the URLs the desktop hands it.
class CUrlHandler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> m_urls;
public slots:
    void open(const QUrl& url) { m_urls << url; }
};

TEST(Browser, TheDefaultBrowserReachesTheDesktopsHandler)
{
    CUrlHandler handler;
    // Qt calls the slot by its name, "open", for URLs of this scheme only.
    QDesktopServices::setUrlHandler("kivtest", &handler, "open");
    CDefaultBrowser browser;
    browser.SetURL("kivtest://map/page?x=1");
    EXPECT_TRUE(browser.Open());
    browser.SetURL("");
    EXPECT_FALSE(browser.Open());
    // The handler is a local object, so it is unregistered while it still lives, and before the
    // assertion below, which could leave the test early.
    QDesktopServices::unsetUrlHandler("kivtest");
    // One URL after two calls of Open: the empty one was refused before it reached the desktop.
    ASSERT_EQ(handler.m_urls.size(), 1);
    EXPECT_EQ(handler.m_urls[0].toString(), "kivtest://map/page?x=1");
}

} // namespace

#include "browser_test.moc"
