// Windows of other processes found by class name: here both sides run in
// one test program, the sending side on a thread of its own as it would in
// the starting process, while the user-interface thread serves.

#include "support/winsupport.h"

#include "platform/win/remotewindow.h"
#include "support/boundsocket.h"
#include "support/scopedenvironment.h"
#include "support/socketclient.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using wintest::PumpUntil;

namespace {

constexpr const char* kClass = "KivTestFrame";
constexpr UINT kAsk = WM_USER + 1001;
// What the test's window takes: kAsk, records of kind 33 of up to 64 bytes,
// and text records of kind 34 of up to 16 bytes.
const CServedMessages kServed{{kAsk}, {{33, 64, false}, {34, 16, true}}};

// A served window that answers kAsk with the sum of its parameters and keeps
// the records handed to it.
class CServedWnd : public CWnd {
public:
    std::vector<std::pair<DWORD, std::string>> m_records;
    LRESULT m_answer = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kAsk)
            return m_answer + static_cast<LRESULT>(wParam) + lParam;
        if (message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            m_records.emplace_back(data->dwData, std::string(static_cast<const char*>(data->lpData), data->cbData));
            return 7;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class RemoteWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR"))
            m_previous = previous;
        ::chmod(m_runtime.Path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "served", WS_POPUP, 0, 0, 50, 50, 0, 0));
    }
    void TearDown() override
    {
        m_window.DestroyWindow();
        if (m_previous.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", m_previous.c_str(), 1);
    }

    // Runs the sending side on a thread while this thread serves.
    void AsStarter(const std::function<void()>& starter)
    {
        std::atomic<bool> done = false;
        std::thread thread([&] {
            starter();
            done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
        thread.join();
    }

    // What the served window answers kAsk with; -1 when nothing answers.
    LRESULT Ask(DWORD wParam, DWORD lParam)
    {
        LRESULT answer = -1;
        AsStarter([&] {
            const auto remote = CRemoteWindow::Find(kClass);
            if (!remote || !remote->SendMessage(kAsk, wParam, lParam, &answer))
                answer = -1;
        });
        return answer;
    }

    std::string SocketPath() const { return m_runtime / kClass; }

    // A socket bound and left behind, as a process that was killed leaves it.
    static void LeaveDeadSocket(const std::string& path)
    {
        const BoundSocket socket(path);
        EXPECT_TRUE(socket.Bound()) << path;
    }

    TempFolder m_runtime;
    // On no display unless a test puts it on one.
    ScopedEnvironment m_display{"DISPLAY", ""};
    ScopedEnvironment m_waylandDisplay{"WAYLAND_DISPLAY", ""};
    std::string m_previous;
    CServedWnd m_window;
};

TEST_F(RemoteWindowTest, NoWindowServesTheNameUntilOneDoes)
{
    EXPECT_EQ(CRemoteWindow::Find(kClass), nullptr);
    EXPECT_EQ(platform::win::WindowClassSocketPath(kClass), SocketPath());
    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&m_window, kClass, kServed));
    EXPECT_NE(CRemoteWindow::Find(kClass), nullptr);
    server.Stop();
    EXPECT_EQ(CRemoteWindow::Find(kClass), nullptr);
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
}

// One user with a window on each of two displays: a start finds the
// window of its own display, whichever of its screens it names, and no
// other.
TEST_F(RemoteWindowTest, AWindowIsFoundFromItsOwnDisplayOnly)
{
    CWindowClassServer server;
    {
        const ScopedEnvironment display("DISPLAY", ":1");
        ASSERT_TRUE(server.Serve(&m_window, kClass, kServed));
    }
    struct Case {
        const char* what;
        const char* display;
        bool found;
    };
    const Case cases[] = {
        {"the same display", ":1", true},
        {"another screen of it", ":1.1", true},
        {"the same display through its socket", "unix:1", true},
        {"another display", ":2", false},
        {"no display", "", false},
    };
    for (const Case& c : cases) {
        const ScopedEnvironment display("DISPLAY", c.display);
        EXPECT_EQ(Ask(1, 2) != -1, c.found) << c.what;
    }
}

TEST_F(RemoteWindowTest, MessagesAndRecordsReachTheServedWindowAndAnswer)
{
    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&m_window, kClass, kServed));
    m_window.m_answer = 100;
    const std::string path("/home/user/tour.mps", 20);  // with its terminating zero
    LRESULT asked = 0;
    LRESULT handed = 0;
    BOOL sentAsk = FALSE;
    BOOL sentRecord = FALSE;
    AsStarter([&] {
        const auto remote = CRemoteWindow::Find(kClass);
        ASSERT_NE(remote, nullptr);
        sentAsk = remote->SendMessage(kAsk, 0xFFFFFFFF, 3, &asked);
        const COPYDATASTRUCT data{33, static_cast<DWORD>(path.size()), path.data()};
        sentRecord = remote->SendCopyData(data, &handed);
    });
    EXPECT_TRUE(sentAsk);
    EXPECT_EQ(asked, 102);  // 100 + 0xFFFFFFFF + 3 in 32 bits: parameters and answer are 32-bit
    EXPECT_TRUE(sentRecord);
    EXPECT_EQ(handed, 7);
    ASSERT_EQ(m_window.m_records.size(), 1u);
    EXPECT_EQ(m_window.m_records[0].first, 33u);
    EXPECT_EQ(m_window.m_records[0].second, path);
}

TEST_F(RemoteWindowTest, RecordsTooLargeAreRefusedBeforeAnythingIsSent)
{
    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&m_window, kClass, kServed));
    const std::string large(kMaxCopyData + 1, 'x');
    BOOL sent = TRUE;
    LRESULT answer = -1;
    AsStarter([&] {
        const auto remote = CRemoteWindow::Find(kClass);
        ASSERT_NE(remote, nullptr);
        sent = remote->SendCopyData({33, static_cast<DWORD>(large.size()), large.data()}, &answer);
    });
    EXPECT_FALSE(sent);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(m_window.m_records.empty());
}

TEST_F(RemoteWindowTest, StaleSocketOfADeadProcessIsReplaced)
{
    LeaveDeadSocket(SocketPath());
    ASSERT_TRUE(std::filesystem::exists(SocketPath()));
    EXPECT_EQ(CRemoteWindow::Find(kClass), nullptr);

    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&m_window, kClass, kServed));
    EXPECT_EQ(Ask(1, 1), 2);
}

// A runtime folder deeper down than a socket's address reaches still has
// its windows found.
TEST_F(RemoteWindowTest, AWindowIsFoundInARuntimeFolderDeepDown)
{
    const std::filesystem::path deep = m_runtime.Path() / std::string(120, 'd');
    std::filesystem::create_directory(deep);
    ::chmod(deep.c_str(), 0700);
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", deep.string());
    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&m_window, kClass, kServed));
    EXPECT_EQ(Ask(1, 2), 3);
}

// The test's window served first, and a later window of the class beside
// it, which answers 50 more.
struct TwoWindows {
    explicit TwoWindows(CWnd& firstWnd)
    {
        later.m_answer = 50;
        served = later.CreateEx(0, nullptr, "later", WS_POPUP, 0, 0, 50, 50, 0, 0) &&
                 first.Serve(&firstWnd, kClass, kServed) && second.Serve(&later, kClass, kServed);
    }
    ~TwoWindows()
    {
        first.Stop();
        second.Stop();
        later.DestroyWindow();
    }

    CServedWnd later;
    CWindowClassServer first;
    CWindowClassServer second;
    bool served = false;
};

// Two windows of the class: the first answers on the class's name, and
// whichever of the two stops, a start finds the other.
TEST_F(RemoteWindowTest, WhicheverWindowStopsAStartFindsTheOther)
{
    struct Case {
        const char* what;
        bool firstStops;
        LRESULT found;  // what the window found answers Ask(1, 1)
    };
    const Case cases[] = {
        {"the later one stops", false, 2},
        {"the first one stops", true, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoWindows windows(m_window);
        ASSERT_TRUE(windows.served);
        EXPECT_EQ(Ask(1, 1), 2) << "the first answers on the class's name";
        (c.firstStops ? windows.first : windows.second).Stop();
        EXPECT_EQ(Ask(1, 1), c.found);
    }
}

// A start passes the sockets that killed processes left among the
// class's windows by, removes them, and finds a window that still runs.
TEST_F(RemoteWindowTest, AStartRemovesTheSocketsOfDeadWindowsItMeets)
{
    TwoWindows windows(m_window);
    ASSERT_TRUE(windows.served);
    const std::string dead = platform::win::WindowClassSocketFolder(kClass) + "/0-dead";  // before the live one
    LeaveDeadSocket(dead);
    windows.first.Stop();
    EXPECT_EQ(Ask(1, 1), 52);
    EXPECT_FALSE(std::filesystem::exists(dead));
    windows.second.Stop();
    EXPECT_EQ(Ask(1, 1), -1);
}

TEST_F(RemoteWindowTest, ServerThatEndsWhileAConnectionWaitsLeavesTheStarterUnanswered)
{
    auto server = std::make_unique<CWindowClassServer>();
    ASSERT_TRUE(server->Serve(&m_window, kClass, kServed));
    auto remote = CRemoteWindow::Find(kClass);
    ASSERT_NE(remote, nullptr);
    server.reset();
    LRESULT answer = 5;
    EXPECT_FALSE(remote->SendMessage(kAsk, 0, 0, &answer));
    EXPECT_EQ(answer, 5);
}

// Anything but a request the window takes closes the connection: what came
// before it is answered, it is not, and the window hears nothing of it. A
// record too large is refused from its header, without waiting for it.
TEST_F(RemoteWindowTest, AStrangersRequestClosesItsConnectionUnanswered)
{
    using Bytes = std::vector<BYTE>;
    const auto request = [](UINT message, DWORD first, DWORD second, std::string record = "") {
        return WindowRequestBytes(message, first, second,
                                  std::span(reinterpret_cast<const BYTE*>(record.data()), record.size()));
    };
    const auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        size_t answered;  // bytes of answers before the connection closes
    };
    const Case cases[] = {
        {"a message the window does not take", request(WM_CLOSE, 0, 0), 0},
        {"one it takes, then one it does not", join(request(kAsk, 1, 2), request(WM_DESTROY, 0, 0)), 4},
        {"a record of another kind", request(WM_COPYDATA, 35, 4, std::string("abc", 4)), 0},
        {"a record larger than its kind allows", request(WM_COPYDATA, 33, 65), 0},
        {"a record of the largest length", request(WM_COPYDATA, 33, 0xFFFFFFFF), 0},
        {"a text record without its zero", request(WM_COPYDATA, 34, 3, "abc"), 0},
        {"a text record with a zero inside", request(WM_COPYDATA, 34, 4, std::string("a\0c", 4)), 0},
        {"an empty text record", request(WM_COPYDATA, 34, 0), 0},
    };
    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&m_window, kClass, kServed));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::vector<std::uint8_t>> answered;
        AsStarter([&] {
            const RawSocketClient client(SocketPath());
            ASSERT_TRUE(client.Connected());
            ASSERT_TRUE(client.Send(c.bytes));
            answered = client.ReadUntilClosed(5000);
        });
        ASSERT_TRUE(answered) << "the connection stays open";
        EXPECT_EQ(answered->size(), c.answered);
    }
    EXPECT_TRUE(m_window.m_records.empty());
    ASSERT_TRUE(m_window.GetSafeHwnd());
    EXPECT_EQ(Ask(2, 3), 5) << "the window still answers";
}

// A client that asks without taking its answers in is dropped once they
// no longer fit, instead of holding the window's thread.
TEST_F(RemoteWindowTest, AClientThatTakesNoAnswersInIsDropped)
{
    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&m_window, kClass, kServed));
    const std::vector<BYTE> asks = [] {
        std::vector<BYTE> bytes;
        for (int i = 0; i < 1000; ++i) {
            const std::vector<BYTE> ask = WindowRequestBytes(kAsk, 0, 0);
            bytes.insert(bytes.end(), ask.begin(), ask.end());
        }
        return bytes;
    }();
    bool dropped = false;
    AsStarter([&] {
        const RawSocketClient client(SocketPath());
        ASSERT_TRUE(client.Connected());
        for (int round = 0; round < 10000 && !dropped; ++round)
            dropped = !client.Send(asks);
    });
    EXPECT_TRUE(dropped);
    EXPECT_EQ(Ask(2, 3), 5);
}

} // namespace
