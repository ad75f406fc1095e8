#pragma once
// Another program at the running program's socket, as a start of the
// program meets it: asked whether another program may start, or handed a
// file, each from a thread of its own while this one serves the program's
// windows (the answer is none when the program could not be asked); and
// the sockets of the program's windows, by which a test sees a second
// program's window come.

#include "app/shell/mainframe.h"
#include "platform/win/remotewindow.h"
#include "support/winsupport.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace programtest {

inline std::optional<LRESULT> AskTheRunningProgram(const std::function<BOOL(CRemoteWindow&, LRESULT*)>& ask)
{
    std::atomic<bool> done = false;
    std::optional<LRESULT> answer;
    std::thread peer([&] {
        if (const auto frame = CRemoteWindow::Find("Vistrano98Frame")) {
            LRESULT result = 0;
            if (ask(*frame, &result))
                answer = result;
        }
        done = true;
    });
    wintest::PumpUntil([&] { return done.load(); });
    peer.join();
    return answer;
}

// The file handed over as a start hands its script over: TRUE when the
// program took it.
inline std::optional<LRESULT> HandOver(const std::string& path)
{
    return AskTheRunningProgram([&path](CRemoteWindow& frame, LRESULT* result) {
        const COPYDATASTRUCT record{kCopyDataOpenFile, static_cast<DWORD>(path.size() + 1), path.c_str()};
        return frame.SendCopyData(record, result);
    });
}

// Non-zero when the program lets another start: a start then opens its
// own program with its file.
inline std::optional<LRESULT> AskWhetherAnotherMayStart()
{
    return AskTheRunningProgram(
        [](CRemoteWindow& frame, LRESULT* result) { return frame.SendMessage(WM_USER + 1001, 0, 0, result); });
}

// Which socket is served on the frame's class name now: it changes when
// another window takes the name; 0 when none is.
inline unsigned long long ServedSocket()
{
    struct stat status {};
    return ::lstat(platform::win::WindowClassSocketPath("Vistrano98Frame").c_str(), &status) == 0 ? status.st_ino : 0;
}

// The socket of a window of the class other than the one whose socket is
// the given one; empty while there is none.
inline std::string SocketOtherThan(unsigned long long socket)
{
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::win::WindowClassSocketFolder("Vistrano98Frame"), error)) {
        struct stat status {};
        if (!entry.path().filename().string().starts_with('.') && ::lstat(entry.path().c_str(), &status) == 0 &&
            S_ISSOCK(status.st_mode) && status.st_ino != socket)
            return entry.path().string();
    }
    return {};
}

} // namespace programtest
