// Add-on scripts kept up to date from a web server (a local one on
// 127.0.0.1): a script that names its url is copied into the add-on folder
// and listed in the menu; at the frame's timer or the reload command its
// new version is downloaded and run in place of the old; a download that
// fails leaves the running script and the add-on copy as they were and is
// told once; "autopullenable" decides whether to ask, load or refuse.

#include "mapprogram.h"

#include "app/menuholding.h"

#include "app/points/mpsscript.h"
#include "app/points/placehistory.h"
#include "app/shell/addondialogs.h"
#include "app/shell/mpscontroler.h"
#include "app/shell/resourceids.h"
#include "platform/files/atomicfile.h"
#include "support/dialogdriver.h"
#include "support/testhttpserver.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wintest;
using nettest::CTestHttpServer;

constexpr char kEnviron[] = "addondirectory=C:\\ADDON\r\naddonlistfile=addon.lst\r\n";
constexpr char kList[] = "C:\\ADDON\\addon.lst";
constexpr char kCopy[] = "C:\\ADDON\\w.mps";

// What the desktop is asked to open.
class CBrowserRecorder : public QObject {
    Q_OBJECT
public:
    CBrowserRecorder()
    {
        for (const char* scheme : {"http", "ftp", "file"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~CBrowserRecorder() override
    {
        for (const char* scheme : {"http", "ftp", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<std::string> m_urls;
public slots:
    void open(const QUrl& url) { m_urls.push_back(url.toString().toStdString()); }
};

class AddOnDownloadTest : public BoxAnsweringTest {
protected:
    AddOnDownloadTest() { SetAutoPull("TRUE"); }

    void SetAutoPull(const std::string& value) const
    {
        m_machine.WriteEnvironment(kEnviron + ("autopullenable=" + value + "\r\n"));
    }
    // A version of the script: its theme names it.
    std::string Script(const std::string& version, const std::string& updatable = "yes") const
    {
        return "addon url=\"" + m_server->Url("/w.mps") + "\" title=\"Weather\" updatable=\"" + updatable +
               "\";\ntheme str=\"" + version + "\"";
    }
    bool Run(const std::string& script)
    {
        m_machine.Write("C:\\MPS\\w.mps", script);
        return Doc()->RunScript(m_machine.Native("C:\\MPS\\w.mps").c_str());
    }
    CKivDoc* Doc() const { return m_program.m_doc; }
    std::string Theme() const
    {
        return Doc()->m_pScript ? std::string(Doc()->m_pScript->GetScript()->m_strTheme.view()) : std::string();
    }
    std::vector<std::string> Folder(const char* stored) const
    {
        std::vector<std::string> names;
        if (m_machine.Exists(stored))
            for (const auto& entry : std::filesystem::directory_iterator(m_machine.Native(stored)))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<CTestHttpServer> m_server = std::make_unique<CTestHttpServer>();
    MapMachine m_machine;
    MapProgram m_program;
};

// Registration, the menu, and two updates at the frame's timer: each runs
// once the old runner has gone, replaces the add-on copy, and leaves no
// downloaded file of an ended runner behind.
TEST_F(AddOnDownloadTest, AScriptIsRegisteredAndUpdatedAtTheTimer)
{
    ASSERT_TRUE(m_program.Ready());
    const std::string first = Script("v1");
    ASSERT_TRUE(Run(first));
    EXPECT_EQ(m_machine.Read(kCopy), first);
    EXPECT_EQ(m_machine.Read(kList), "Weather,w.mps\r\n");
    EXPECT_EQ(MenuHolding(m_program.m_frame, ID_ADDON_EDIT),
              (std::vector<std::string>{"42729 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ...", "-", "42713 Weather"}));
    EXPECT_TRUE(m_program.m_frame->KillTimer(kFrameTimerID)) << "the update timer is set";

    for (const char* version : {"v2", "v3"}) {
        const std::string served = Script(version) + "\n";
        m_server->Answer(nettest::Whole(200, QByteArray::fromStdString(served)));
        m_program.m_frame->SetFrameTimer(1);
        ASSERT_TRUE(PumpUntil([&] { return Theme() == version; })) << version;
        const std::string path(Doc()->m_strScriptPath.view());
        EXPECT_NE(path.find("ADDON\\temp\\"), std::string::npos) << path;
        // Saved as text of the old system, with CR LF line ends.
        std::string text = served;
        text.replace(text.find('\n'), 1, "\r\n");
        text.replace(text.rfind('\n'), 1, "\r\n");
        EXPECT_EQ(m_machine.Read(kCopy), text) << version;
        EXPECT_EQ(Folder("C:\\ADDON\\temp").size(), 1u) << "only the running script's file, " << version;
    }
    EXPECT_EQ(m_machine.Read(kList), "Weather,w.mps\r\n");
    EXPECT_EQ(Folder("C:\\ADDON"), (std::vector<std::string>{"addon.lst", "temp", "w.mps"}));
    EXPECT_EQ(m_server->m_requests.size(), 2u);
    EXPECT_TRUE(m_boxes.empty());

    Doc()->CloseScript();
    EXPECT_TRUE(Folder("C:\\ADDON\\temp").empty()) << "the downloaded file goes with its runner";
}

// A downloaded version that names no url any more is read again from its
// file at the reload command, and the file goes when the script is closed.
TEST_F(AddOnDownloadTest, ADownloadedScriptWithoutUrlReloadsFromItsFile)
{
    ASSERT_TRUE(m_program.Ready());
    ASSERT_TRUE(Run(Script("v1")));
    m_server->Answer(nettest::Whole(200, "theme str=\"v2\""));
    m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_RELOAD);
    ASSERT_TRUE(PumpUntil([&] { return Theme() == "v2"; }));
    const CString downloaded = Doc()->m_strScriptPath;
    m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_RELOAD);
    EXPECT_EQ(Theme(), "v2");
    EXPECT_EQ(Doc()->m_strScriptPath, downloaded);
    EXPECT_EQ(Folder("C:\\ADDON\\temp").size(), 1u);
    Doc()->CloseScript();
    EXPECT_TRUE(Folder("C:\\ADDON\\temp").empty());
    EXPECT_TRUE(m_boxes.empty());
}

// A reload whose file no longer reads is told and leaves the running
// script as it was; the downloaded file still goes when that runner ends.
TEST_F(AddOnDownloadTest, ADownloadedFileThatNoLongerReadsGoesWithItsRunner)
{
    ASSERT_TRUE(m_program.Ready());
    ASSERT_TRUE(Run(Script("v1")));
    m_server->Answer(nettest::Whole(200, "theme str=\"v2\""));
    m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_RELOAD);
    ASSERT_TRUE(PumpUntil([&] { return Theme() == "v2"; }));
    const std::string downloaded(Doc()->m_strScriptPath.view());
    m_machine.Write(downloaded, "// emptied\r\n");
    m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_RELOAD);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("を読み込めません。"), std::string::npos) << m_boxes[0];
    EXPECT_EQ(Theme(), "v2");
    EXPECT_EQ(Folder("C:\\ADDON\\temp").size(), 1u);
    m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_CLOSE);
    EXPECT_EQ(Doc()->m_pScript, nullptr);
    EXPECT_TRUE(Folder("C:\\ADDON\\temp").empty()) << "the file goes with the runner that stayed";
}

// The downloaded file goes with its runner: the place history and a new
// bookmark keep the add-on copy instead, so that going back to the place
// runs the script again.
TEST_F(AddOnDownloadTest, ThePlaceOfADownloadedScriptIsItsAddOnCopy)
{
    ASSERT_TRUE(m_program.Ready());
    ASSERT_TRUE(Run(Script("v1")));
    m_server->Answer(nettest::Whole(200, QByteArray::fromStdString(Script("v2"))));
    m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_RELOAD);
    ASSERT_TRUE(PumpUntil([&] { return Theme() == "v2"; }));
    ASSERT_NE(Doc()->m_strScriptPath.Find("temp"), -1);
    EXPECT_EQ(Doc()->GetCurrentView().scriptPath, CString(kCopy));

    // Another script, then back to the downloaded one's place.
    m_machine.Write("C:\\MPS\\other.mps", "theme str=\"other\"");
    ASSERT_TRUE(Doc()->RunScript(m_machine.Native("C:\\MPS\\other.mps").c_str()));
    EXPECT_TRUE(Folder("C:\\ADDON\\temp").empty());
    m_program.m_frame->SendMessage(WM_COMMAND, 32874);
    EXPECT_EQ(Theme(), "v2");
    EXPECT_EQ(Doc()->m_strScriptPath, CString(kCopy));
    for (int i = 0; i < Doc()->GetHistory()->GetCount(); ++i) {
        if (const auto* place = dynamic_cast<const CScriptPlace*>(Doc()->GetHistory()->GetEntry(i))) {
            EXPECT_EQ(place->m_strPath.Find("temp"), -1) << place->m_strPath.GetString();
        }
    }
    EXPECT_TRUE(m_boxes.empty());
}

// A download that fails leaves the running script with its tips and the
// add-on copy, and is told once.
TEST_F(AddOnDownloadTest, AFailedDownloadLeavesTheRunningScript)
{
    ASSERT_TRUE(m_program.Ready());
    const QByteArray body = QByteArray::fromStdString(Script("v2"));
    using nettest::Close;
    using nettest::Header;
    using nettest::Send;
    struct Case {
        const char* what;
        std::vector<std::vector<nettest::HttpStep>> answers;
    };
    const std::vector<nettest::HttpStep> broken = {Send(Header(200, body.size()) + body.left(20)), Close()};
    const Case cases[] = {
        {"not found", {nettest::Whole(404, "missing")}},
        {"broken off, and again when asked once more", {broken, broken, broken}},
        {"an empty answer", {nettest::Whole(200, "")}},
        {"no answer at all", {}},
    };
    CAsyncMonikerFile::SetTransferTimeout(300);
    for (const Case& c : cases) {
        m_recorder.Clear();
        m_server = std::make_unique<CTestHttpServer>();
        const std::string first = Script("v1");
        ASSERT_TRUE(Run(first)) << c.what;
        const CMPSControler* running = Doc()->m_pScript.get();
        for (const auto& answer : c.answers)
            m_server->Answer(answer);
        m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_RELOAD);
        EXPECT_TRUE(PumpUntil([&] { return !m_boxes.empty(); })) << c.what;
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(m_boxes, std::vector<std::string>{m_server->Url("/w.mps") + "がオープンできませんでした。"}) << c.what;
        EXPECT_EQ(Doc()->m_pScript.get(), running) << c.what;
        EXPECT_NE(running->GetHoverTips(), nullptr) << "its tips go on, " << c.what;
        EXPECT_EQ(Theme(), "v1") << c.what;
        EXPECT_EQ(m_machine.Read(kCopy), first) << c.what;
        EXPECT_TRUE(Folder("C:\\ADDON\\temp").empty()) << c.what;
    }
    CAsyncMonikerFile::SetTransferTimeout(30000);

    // The new version cannot be saved: told with its file, nothing runs.
    m_recorder.Clear();
    m_server = std::make_unique<CTestHttpServer>();
    ASSERT_TRUE(Run(Script("v1")));
    const CMPSControler* running = Doc()->m_pScript.get();
    m_server->Answer(nettest::Whole(200, body));
    platform::files::testing::FailTemporaryFilesAfter(0);
    m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_RELOAD);
    EXPECT_TRUE(PumpUntil([&] { return !m_boxes.empty(); }));
    platform::files::testing::FailTemporaryFilesAfter(-1);
    PumpUntil([] { return false; }, 100);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("/c/ADDON/temp/"), std::string::npos) << m_boxes[0];
    EXPECT_NE(m_boxes[0].find("に書き込めませんでした。"), std::string::npos) << m_boxes[0];
    EXPECT_EQ(Doc()->m_pScript.get(), running);
    EXPECT_TRUE(Folder("C:\\ADDON\\temp").empty());
}

// A new version that came whole but does not read as a script (a web
// page in its place, a value broken off) is told; the running script goes
// on, and its file is not left behind in the add-on folder.
TEST_F(AddOnDownloadTest, ADownloadThatDoesNotReadIsToldAndLeavesNoFile)
{
    ASSERT_TRUE(m_program.Ready());
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"a web page", "<html><body>Not Found</body></html>"},
        {"a value broken off", Script("v2") + ";\ntheme str=\"v3"},
    };
    for (const auto& c : cases) {
        m_recorder.Clear();
        ASSERT_TRUE(Run(Script("v1"))) << c.what;
        const CMPSControler* running = Doc()->m_pScript.get();
        m_server->Answer(nettest::Whole(200, QByteArray::fromStdString(c.body)));
        m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_RELOAD);
        EXPECT_TRUE(PumpUntil([&] { return !m_boxes.empty(); })) << c.what;
        PumpUntil([] { return false; }, 100);
        ASSERT_EQ(m_boxes.size(), 1u) << c.what;
        EXPECT_NE(m_boxes[0].find("を読み込めません。"), std::string::npos) << m_boxes[0];
        EXPECT_EQ(Doc()->m_pScript.get(), running) << c.what;
        EXPECT_EQ(Theme(), "v1") << c.what;
        EXPECT_TRUE(Folder("C:\\ADDON\\temp").empty()) << c.what;
    }
}

// An update at the timer that brings no new version (the server fails, the
// answer is no script, the user says no) leaves the timer set: the next
// period tries again, and a version served then runs.
TEST_F(AddOnDownloadTest, AnUpdateThatBringsNothingIsTriedAgainAtTheNextPeriod)
{
    ASSERT_TRUE(m_program.Ready());
    const struct {
        const char* what;
        const char* autoPull;
        std::vector<nettest::HttpStep> answer;
    } cases[] = {
        {"the server fails", "TRUE", nettest::Whole(404, "missing")},
        {"the answer is no script", "TRUE", nettest::Whole(200, "<html></html>")},
        {"the user says no", "ASK", {}},
    };
    for (const auto& c : cases) {
        SetAutoPull(c.autoPull);
        m_server = std::make_unique<CTestHttpServer>();
        ASSERT_TRUE(Run(Script("v1"))) << c.what;
        bool ended = false;
        if (c.answer.empty()) {
            wintest::WhenModal([&](QWidget* window) {
                Click(window, CAddonDownloadDlg::kDontLoad);
                ended = true;
            });
        } else {
            m_server->Answer(c.answer);
        }
        m_program.m_frame->SetFrameTimer(1);
        // The failure told, or the question answered 読み込まない.
        EXPECT_TRUE(PumpUntil([&] { return ended || !m_boxes.empty(); })) << c.what;
        EXPECT_EQ(Theme(), "v1") << c.what;
        EXPECT_TRUE(m_program.m_frame->KillTimer(kFrameTimerID)) << "checked again later, " << c.what;

        SetAutoPull("TRUE");
        m_server->Answer(nettest::Whole(200, QByteArray::fromStdString(Script("v2"))));
        m_program.m_frame->SetFrameTimer(1);
        EXPECT_TRUE(PumpUntil([&] { return Theme() == "v2"; })) << c.what;
        Doc()->CloseScript();
        m_recorder.Clear();
    }
}

// A server that sends without end, or never answers: the reload returns at
// once and the program goes on; the download ends in one message, with the
// running script, its copy and no file left behind.
TEST_F(AddOnDownloadTest, AServerThatSendsWithoutEndOrNeverAnswersIsToldOnce)
{
    ASSERT_TRUE(m_program.Ready());
    bool ended = false;
    int sent = 0;
    struct Case {
        const char* what;
        std::vector<nettest::HttpStep> answer;
    };
    const QByteArray megabyte(1 << 20, 'x');
    const Case cases[] = {
        {"sends without end", {nettest::Send(nettest::HeaderWithoutLength(200)),
                               nettest::RepeatUntil(megabyte, [&] { return ended || ++sent > 64; })}},
        {"never answers", {}},
    };
    CAsyncMonikerFile::SetTransferTimeout(300);
    for (const Case& c : cases) {
        m_recorder.Clear();
        ended = false;
        sent = 0;
        m_server = std::make_unique<CTestHttpServer>();
        const std::string first = Script("v1");
        ASSERT_TRUE(Run(first)) << c.what;
        const CMPSControler* running = Doc()->m_pScript.get();
        m_server->Answer(c.answer);
        m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_RELOAD);
        EXPECT_TRUE(m_boxes.empty()) << "nothing is told before the command returns, " << c.what;
        EXPECT_TRUE(PumpUntil([&] { return !m_boxes.empty(); })) << "the failure was never told, " << c.what;
        ended = true;
        EXPECT_LE(sent, 48) << "the download ends at its limit of 16 MiB, " << c.what;
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(m_boxes, std::vector<std::string>{m_server->Url("/w.mps") + "がオープンできませんでした。"}) << c.what;
        EXPECT_EQ(Doc()->m_pScript.get(), running) << c.what;
        EXPECT_EQ(Theme(), "v1") << c.what;
        EXPECT_EQ(m_machine.Read(kCopy), first) << c.what;
        EXPECT_TRUE(Folder("C:\\ADDON\\temp").empty()) << c.what;
    }
    CAsyncMonikerFile::SetTransferTimeout(30000);
}

// "ASK" (or nothing) shows the confirmation, "FALSE" refuses without it.
TEST_F(AddOnDownloadTest, TheSettingAsksLoadsOrRefuses)
{
    ASSERT_TRUE(m_program.Ready());
    struct Case {
        const char* setting;
        int answer;  // the confirmation's button, 0 when it must not show
        bool loads;
    };
    const Case cases[] = {
        {"ASK", IDCANCEL, false},
        {"", IDOK, true},
        {"FALSE", 0, false},
        {"TRUE", 0, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(Script("v1")));
        SetAutoPull(c.setting);
        if (c.loads)
            m_server->Answer(nettest::Whole(200, QByteArray::fromStdString(Script("v2"))));
        const size_t requests = m_server->m_requests.size();
        bool asked = false;
        if (c.answer)
            WhileModal({[&](QWidget* window) {
                asked = window->windowTitle() == QString::fromUtf8("ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄ ： ﾀﾞｳﾝﾛｰﾄﾞの確認");
                Click(window, c.answer);
            }});
        EXPECT_EQ(Doc()->m_pScript->DownloadScript(), c.loads) << c.setting;
        EXPECT_EQ(asked, c.answer != 0) << c.setting;
        if (c.loads)
            EXPECT_TRUE(PumpUntil([&] { return Theme() == "v2"; })) << c.setting;
        else
            EXPECT_EQ(m_server->m_requests.size(), requests) << c.setting;
        EXPECT_NE(Doc()->m_pScript->GetHoverTips(), nullptr) << c.setting;
    }
    // Without an add-on folder a script has nowhere to be saved.
    m_machine.WriteEnvironment("autopullenable=TRUE\r\n");
    const size_t requests = m_server->m_requests.size();
    EXPECT_FALSE(Doc()->m_pScript->DownloadScript());
    EXPECT_EQ(m_server->m_requests.size(), requests);
    EXPECT_TRUE(m_boxes.empty());
}

// A url that names no script is a page for the browser (one on a web or
// ftp server, not a file); the extension is compared without case.
TEST_F(AddOnDownloadTest, AUrlOfAnotherKindOpensInTheBrowser)
{
    ASSERT_TRUE(m_program.Ready());
    struct Case {
        std::string url;
        BOOL result;
        bool opened;
        bool downloaded;
    };
    const Case cases[] = {
        {m_server->Url("/news.html"), TRUE, true, false},
        {"ftp://s.test/news.html", TRUE, true, false},
        {"file:///tmp/news.html", FALSE, false, false},
        {m_server->Url("/W.MPS"), TRUE, false, true},
    };
    for (const Case& c : cases) {
        CBrowserRecorder browser;
        const size_t requests = m_server->m_requests.size();
        m_server->Answer(nettest::Whole(200, QByteArray::fromStdString(Script("v2"))));
        ASSERT_TRUE(Run("addon url=\"" + c.url + "\";\ntheme str=\"v1\""));
        EXPECT_EQ(Doc()->m_pScript->DownloadScript(), c.result) << c.url;
        EXPECT_EQ(browser.m_urls, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
        if (c.downloaded) {
            EXPECT_TRUE(PumpUntil([&] { return Theme() == "v2"; })) << c.url;
        }
        EXPECT_EQ(m_server->m_requests.size(), requests + (c.downloaded ? 1 : 0)) << c.url;
    }
}

// A script from the add-on folder may have come from the web: the user is
// asked before its link opens a document of the machine; a script of the
// user's own opens it at once.
TEST_F(AddOnDownloadTest, ADownloadedScriptAsksBeforeALocalDocumentOpens)
{
    ASSERT_TRUE(m_program.Ready());
    // A window point (0, 0) at 35.51 N 139.49 E, 0.1 second of arc a pixel:
    // the point at 35.5 N 139.5 E is at (100, 100).
    FakeScript(Doc()->m_map, "Projection=127836000 502164000 360\nPalettes=Normal|0\nPaletteID=0");
    const std::string point = "point pos=\"35.5,139.5\" str=\"S\" url=\"doc.html\"";
    m_machine.Write("C:\\ADDON\\temp\\doc.html", "<p>");
    m_machine.Write("C:\\MPS\\doc.html", "<p>");
    ASSERT_TRUE(Run(Script("v1")));
    m_server->Answer(nettest::Whole(200, QByteArray::fromStdString(point)));
    m_program.m_frame->SendMessage(WM_COMMAND, ID_SCRIPT_RELOAD);
    ASSERT_TRUE(PumpUntil([&] { return Doc()->m_strScriptPath.Find("temp") >= 0; }));

    m_recorder.Clear();
    m_recorder.Answer(IDNO);
    CBrowserRecorder browser;
    EXPECT_FALSE(Doc()->m_pScript->OpenObjectLink(100, 100)) << "the user said no";
    EXPECT_TRUE(browser.m_urls.empty());
    m_recorder.Answer(IDYES);
    EXPECT_TRUE(Doc()->m_pScript->OpenObjectLink(100, 100));
    ASSERT_EQ(browser.m_urls.size(), 1u);
    EXPECT_NE(browser.m_urls[0].find("ADDON/temp/doc.html"), std::string::npos) << browser.m_urls[0];
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_NE(m_boxes[0].find("doc.html を開きますか?"), std::string::npos) << m_boxes[0];

    ASSERT_TRUE(Run(point));
    EXPECT_TRUE(Doc()->m_pScript->OpenObjectLink(100, 100));
    EXPECT_EQ(m_boxes.size(), 2u) << "no question for the user's own script";
    EXPECT_EQ(browser.m_urls.size(), 2u);
}

// Before its update time a script is only checked again later (the time
// past 2038 is no problem); once the time has come it is downloaded.
TEST_F(AddOnDownloadTest, AnUpdateTimeIsWaitedFor)
{
    ASSERT_TRUE(m_program.Ready());
    ASSERT_TRUE(Run(Script("v1", "2099-01-02 03:04:05")));
    CMPSControler* runner = Doc()->m_pScript.get();
    const time_t due = runner->GetScript()->m_updateTime;
    ASSERT_GT(due, time(nullptr));
    EXPECT_TRUE(m_program.m_frame->KillTimer(kFrameTimerID));
    runner->CheckUpdate(due - 1);
    EXPECT_TRUE(m_program.m_frame->KillTimer(kFrameTimerID)) << "checked again later";
    EXPECT_TRUE(m_server->m_requests.empty());
    m_server->Answer(nettest::Whole(200, QByteArray::fromStdString(Script("v2"))));
    runner->CheckUpdate(due);
    EXPECT_TRUE(PumpUntil([&] { return Theme() == "v2"; }));
}

} // namespace

#include "addondownload_test.moc"
