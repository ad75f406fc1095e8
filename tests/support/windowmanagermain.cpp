// The main of a test program whose tests need a real X display, with or
// without a window manager: what stays above what, the windows' frames and
// which window is transient for which are the window manager's to decide
// where there is one, and the program's own where there is none. It starts
// a virtual X display of its own on a free display number, runs the tests
// there, each starting or ending openbox on it as it needs
// (wmtest::UseWindowManager), and ends both after the last test. Without
// Xvfb, openbox, xprop or xwininfo the tests skip (wmtest::DisplayPresent()).

#include "support/widgettestguards.h"
#include "support/windowmanager.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/prctl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

bool g_present = false;
bool g_running = false;
pid_t g_manager = -1;

// A program started with its standard output on fdOut (or this one's); it
// ends with this process, however this one ends.
pid_t Spawn(std::vector<std::string> arguments, int fdOut = -1)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        ::_exit(127);
    if (fdOut >= 0)
        ::dup2(fdOut, STDOUT_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

void End(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Xvfb picks a free display number itself and writes it out once it
// serves: "-displayfd".
std::string StartDisplay(pid_t& pid)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    pid = Spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd entry{fds[0], POLLIN, 0};
    char c = 0;
    while (pid > 0 && ::poll(&entry, 1, 30000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

// openbox has taken the display when it names itself on the root window
// and has said what it supports there: a window Qt maps before Qt has read
// that the window manager reports frame extents never learns its frame.
bool WaitForWindowManager()
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        const QString root = wmtest::Xprop({"-root", "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"});
        if (root.contains("window id") && root.contains("_NET_FRAME_EXTENTS"))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Qt reads what the window manager supports again when the root window's
// _NET_SUPPORTED changes (openbox sets it as it starts and removes it as
// it ends). The X server sends that change to Qt before it answers a later
// question of Qt's: once the answer is in and the events before it are
// handled, Qt knows the display's window manager.
void LetQtSeeTheWindowManager()
{
    wmtest::CatchUpWithTheServer();
    QCoreApplication::processEvents();
}

} // namespace

namespace wmtest {

bool DisplayPresent() { return g_present; }
bool DisplayRunning() { return g_running; }

WindowManager CurrentWindowManager() { return g_manager > 0 ? WindowManager::Openbox : WindowManager::None; }

bool UseWindowManager(WindowManager wanted)
{
    if (wanted == CurrentWindowManager())
        return true;
    if (wanted == WindowManager::None) {
        End(g_manager);
        g_manager = -1;
    } else {
        g_manager = Spawn({"openbox", "--sm-disable"});
        if (!WaitForWindowManager()) {
            End(g_manager);
            g_manager = -1;
            return false;
        }
    }
    LetQtSeeTheWindowManager();
    return true;
}

} // namespace wmtest

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    pid_t display = -1;
    g_present = true;
    for (const char* tool : {"Xvfb", "openbox", "xprop", "xwininfo"})
        g_present = g_present && !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
    const std::string name = g_present ? StartDisplay(display) : std::string();
    g_running = !name.empty();
    if (g_running) {
        ::setenv("DISPLAY", name.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int result = 0;
    {
        QApplication application(argc, argv);
        HoldWidgetTestsToTheirWindows();
        result = RUN_ALL_TESTS();
    }
    End(g_manager);
    End(display);
    return result;
}
