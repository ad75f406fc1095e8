// Windows of other processes found by class name: here both sides run in
// one test program, the sending side on a thread of its own as it would in
// the starting process, while the user-interface thread serves.

#include "support/winsupport.h"

#include "platform/win/remotewindow.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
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

    TempFolder m_runtime;
    std::string m_previous;
    CServedWnd m_window;
};

TEST_F(RemoteWindowTest, NoWindowServesTheNameUntilOneDoes)
{
    EXPECT_EQ(CRemoteWindow::Find(kClass), nullptr);
    EXPECT_EQ(platform::win::WindowClassSocketPath(kClass), SocketPath());
    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&m_window, kClass));
    EXPECT_NE(CRemoteWindow::Find(kClass), nullptr);
    server.Stop();
    EXPECT_EQ(CRemoteWindow::Find(kClass), nullptr);
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
}

TEST_F(RemoteWindowTest, MessagesAndRecordsReachTheServedWindowAndAnswer)
{
    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&m_window, kClass));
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
    ASSERT_TRUE(server.Serve(&m_window, kClass));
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
    // A socket bound and left behind, as a process that was killed leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = SocketPath();
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(CRemoteWindow::Find(kClass), nullptr);

    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&m_window, kClass));
    EXPECT_EQ(Ask(1, 1), 2);
}

TEST_F(RemoteWindowTest, NewestWindowTakesTheNameOverAndKeepsItWhenTheOlderStops)
{
    CServedWnd newer;
    ASSERT_TRUE(newer.CreateEx(0, nullptr, "newer", WS_POPUP, 0, 0, 50, 50, 0, 0));
    newer.m_answer = 50;
    CWindowClassServer older;
    CWindowClassServer newest;
    ASSERT_TRUE(older.Serve(&m_window, kClass));
    ASSERT_TRUE(newest.Serve(&newer, kClass));
    older.Stop();
    EXPECT_EQ(Ask(0, 0), 50);
    newest.Stop();
    newer.DestroyWindow();
}

TEST_F(RemoteWindowTest, ServerThatEndsWhileAConnectionWaitsLeavesTheStarterUnanswered)
{
    auto server = std::make_unique<CWindowClassServer>();
    ASSERT_TRUE(server->Serve(&m_window, kClass));
    auto remote = CRemoteWindow::Find(kClass);
    ASSERT_NE(remote, nullptr);
    server.reset();
    LRESULT answer = 5;
    EXPECT_FALSE(remote->SendMessage(kAsk, 0, 0, &answer));
    EXPECT_EQ(answer, 5);
}

} // namespace
