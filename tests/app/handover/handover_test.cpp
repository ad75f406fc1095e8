// A second start of the program as a process of its own: with a script it
// hands the file to the first and ends, unless the first allows more
// instances; with any other file it starts its own window; a socket left
// by a killed instance does not stop it; and a second window that ended or
// was killed leaves the first to be found. Strangers on the socket are
// shut out. The first instance is either the program started in this
// test's process (so that the test sees what it received) or another
// process.

#include "app/menuuser.h"
#include "app/programmachine.h"
#include "app/programprocess.h"
#include "app/programrun.h"
#include "app/shell/startedprogram.h"

#include "app/shell/kivdoc.h"
#include "platform/win/commandids.h"
#include "platform/win/messagebox.h"
#include "platform/win/remotewindow.h"
#include "platform/win/windowrequest.h"
#include "support/boxwatch.h"
#include "support/socketclient.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

constexpr const char* kFrameClass = "Vistrano98Frame";

using programtest::PressKey;
using wintest::PumpUntil;

// Which socket is served on the class's name now: it changes when another
// window takes the name.
unsigned long long Served(const ProgramMachine& machine)
{
    struct stat status {};
    return ::lstat(machine.Socket(kFrameClass).c_str(), &status) == 0 ? status.st_ino : 0;
}

// The socket of a window of the class other than the one whose socket is
// the given one; empty while there is none.
std::string SocketOtherThan(unsigned long long socket)
{
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::win::WindowClassSocketFolder(kFrameClass), error)) {
        struct stat status {};
        if (!entry.path().filename().string().starts_with('.') && ::lstat(entry.path().c_str(), &status) == 0 &&
            S_ISSOCK(status.st_mode) && status.st_ino != socket)
            return entry.path().string();
    }
    return {};
}

// What the window serving the socket answers a message with, asked from a
// thread of its own while this one goes on handling its own windows'
// messages; none when it closes the connection unanswered.
std::optional<LRESULT> Ask(const std::string& socket, UINT message)
{
    std::atomic<bool> done = false;
    std::optional<std::vector<std::uint8_t>> answered;
    std::thread asker([&] {
        const RawSocketClient client(socket);
        if (client.Connected() && client.Send(WindowRequestBytes(message, 0, 0))) {
            client.EndSending();
            answered = client.ReadUntilClosed(30000);
        }
        done = true;
    });
    PumpUntil([&] { return done.load(); });
    asker.join();
    if (!answered || answered->size() != kWindowAnswerBytes)
        return std::nullopt;
    return ReadWindowAnswer(std::span<const BYTE, kWindowAnswerBytes>(answered->data(), kWindowAnswerBytes));
}

// The file the first instance's document has open.
QString OpenedPath(StartedProgram& program)
{
    return QString::fromUtf8(program.Frame()->GetActiveDocument()->GetPathName().GetString());
}

// A script and a photograph on the machine, as the starts are handed them.
QString WriteScript(const ProgramMachine& machine)
{
    machine.Write("C:\\TOUR\\tour.mps", "[MPS]\r\n");
    return QString::fromStdString(machine.Native("C:\\TOUR\\tour.mps"));
}
QString WritePhoto(const ProgramMachine& machine)
{
    machine.Write("C:\\PHOTO\\photo.jpg", "\xFF\xD8\xFF\xE0");
    return QString::fromStdString(machine.Native("C:\\PHOTO\\photo.jpg"));
}

// A second window started beside the first, whose socket is the given
// one; it answers that it allows no further instance, and no other
// program closes it through its socket.
void ExpectSecondWindowThenEnd(unsigned long long firstSocket, ProgramProcess& second)
{
    std::string socket;
    ASSERT_TRUE(PumpUntil([&] { return second.Ended() || !(socket = SocketOtherThan(firstSocket)).empty(); }));
    ASSERT_FALSE(second.Ended()) << "the second start ended instead of opening its window";
    EXPECT_EQ(Ask(socket, WM_USER + 1001), 0);
    EXPECT_EQ(Ask(socket, WM_CLOSE), std::nullopt) << "refused unanswered";
    EXPECT_EQ(Ask(socket, WM_USER + 1001), 0) << "still there";
    second.Kill();
}

TEST(HandOver, ASecondStartWithAScriptHandsItToTheFirstAndEnds)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    const QString script = WriteScript(first.m_machine);
    ProgramProcess second({script});
    ASSERT_TRUE(second.WaitForEnd());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(PumpUntil([&] { return OpenedPath(first) == script; })) << OpenedPath(first).toStdString();
}

TEST(HandOver, WithMoreInstancesAllowedASecondStartWithAScriptOpensItsOwnWindow)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    first.Frame()->m_bAllowMultiInstance = TRUE;
    const unsigned long long firstSocket = Served(first.m_machine);
    ASSERT_NE(firstSocket, 0u);
    ProgramProcess second({WriteScript(first.m_machine)});
    ExpectSecondWindowThenEnd(firstSocket, second);
    EXPECT_EQ(first.Frame()->GetActiveDocument()->GetPathName(), CString());
}

// Files that are not handed over: any other kind than a script, and a
// script whose path is longer than the frame takes (there it would be
// refused and lost); the second start opens them itself.
TEST(HandOver, ASecondStartWithAFileItDoesNotHandOverOpensItsOwnWindow)
{
    struct Case {
        const char* what;
        std::function<QString(const ProgramMachine&)> file;
    };
    const Case cases[] = {
        {"a photograph", WritePhoto},
        {"a script path too long", [](const ProgramMachine&) { return "/" + QString(4096, 'p') + ".mps"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedProgram first;
        ASSERT_TRUE(first.Start());
        const unsigned long long firstSocket = Served(first.m_machine);
        ProgramProcess second({c.file(first.m_machine)});
        ExpectSecondWindowThenEnd(firstSocket, second);
        EXPECT_EQ(first.Frame()->GetActiveDocument()->GetPathName(), CString());
    }
}

TEST(HandOver, TheSocketOfAKilledInstanceDoesNotStopTheNextStart)
{
    ProgramMachine machine;
    ProgramProcess killed({});
    ASSERT_TRUE(PumpUntil([&] { return killed.Ended() || Served(machine) != 0; }));
    ASSERT_FALSE(killed.Ended());
    killed.Kill();
    const unsigned long long stale = Served(machine);
    ASSERT_NE(stale, 0u) << "a killed instance leaves its socket behind";
    ProgramProcess next({WriteScript(machine)});
    ExpectSecondWindowThenEnd(stale, next);
}

// A second window started beside the first (with a photograph, which is
// not handed over) and ended with Ctrl+Q leaves the first to be found: a
// script started then is handed to it. The first runs as a process of its
// own here, the second in this test's, where the person's key reaches it.
TEST(HandOver, AfterASecondWindowEndsAScriptStillReachesTheFirst)
{
    ProgramMachine machine;
    ProgramProcess first({});
    ASSERT_TRUE(PumpUntil([&] { return first.Ended() || Served(machine) != 0; }));
    ASSERT_FALSE(first.Ended());
    const unsigned long long firstSocket = Served(machine);
    {
        const std::string photo = WritePhoto(machine).toStdString();
        ProgramRun second({photo.c_str()});
        ASSERT_TRUE(second.Start());
        ASSERT_NE(SocketOtherThan(firstSocket), "");
        PressKey(second.Frame(), Qt::Key_Q, Qt::ControlModifier);
        ASSERT_TRUE(PumpUntil([&] { return second.m_app.m_pMainWnd == nullptr; })) << "Ctrl+Q did not end it";
    }
    ProgramProcess third({WriteScript(machine)});
    EXPECT_TRUE(third.WaitForEnd()) << "the script opened a window of its own";
    EXPECT_EQ(third.ExitCode(), 0);
    EXPECT_EQ(Served(machine), firstSocket);
    EXPECT_FALSE(first.Ended());
}

// A second window killed leaves its socket behind; a script started then
// still reaches the first.
TEST(HandOver, AfterASecondWindowIsKilledAScriptStillReachesTheFirst)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    const unsigned long long firstSocket = Served(first.m_machine);
    ProgramProcess second({WritePhoto(first.m_machine)});
    ASSERT_TRUE(PumpUntil([&] { return second.Ended() || !SocketOtherThan(firstSocket).empty(); }));
    ASSERT_FALSE(second.Ended());
    second.Kill();
    const QString script = WriteScript(first.m_machine);
    ProgramProcess third({script});
    EXPECT_TRUE(third.WaitForEnd()) << "the script opened a window of its own";
    EXPECT_EQ(third.ExitCode(), 0);
    EXPECT_TRUE(PumpUntil([&] { return OpenedPath(first) == script; })) << OpenedPath(first).toStdString();
}

// What a stranger sends on the socket, by kind: random bytes, a message the
// frame does not take, a hand-over record of an unbounded length, or a
// record of another kind or without its path's terminating zero.
std::vector<BYTE> StrangerBytes(std::mt19937& random, int kind)
{
    std::uniform_int_distribution<int> byte(0, 255);
    const auto randomBytes = [&](size_t count) {
        std::vector<BYTE> bytes(count);
        for (BYTE& b : bytes)
            b = static_cast<BYTE>(byte(random));
        return bytes;
    };
    switch (kind) {
    case 0:
        return randomBytes(1 + random() % 64);
    case 1: {
        const UINT messages[] = {WM_CLOSE, WM_DESTROY, WM_COMMAND, WM_USER + 1003,
                                 0x8000 + static_cast<UINT>(random() % 0x4000)};
        const UINT message = messages[random() % std::size(messages)];
        return WindowRequestBytes(message, message == WM_COMMAND ? static_cast<DWORD>(ID_APP_EXIT) : random(), random());
    }
    case 2: {
        const DWORD lengths[] = {4097, 65537, 0x7FFFFFFF, 0xFFFFFFFF, 0x10000u | static_cast<DWORD>(random())};
        std::vector<BYTE> bytes = WindowRequestBytes(WM_COPYDATA, 33, lengths[random() % std::size(lengths)]);
        const std::vector<BYTE> some = randomBytes(random() % 32);
        bytes.insert(bytes.end(), some.begin(), some.end());
        return bytes;
    }
    default: {
        // A path without its terminating zero, or a whole one in a record of
        // another kind.
        std::vector<BYTE> path = randomBytes(1 + random() % 32);
        std::replace(path.begin(), path.end(), BYTE{0}, BYTE{'a'});
        DWORD dwData = 33;
        if (random() % 2) {
            path.push_back(0);
            dwData = 34 + static_cast<DWORD>(random() % 1000);
        }
        return WindowRequestBytes(WM_COPYDATA, dwData, static_cast<DWORD>(path.size()), path);
    }
    }
}

// A first hand-over that the first instance cannot open (a folder named as
// a script) puts a box up; a second start hands a script over while the box
// waits for its answer. The box stays in front and the script is not run
// under it, and it opens once the person has closed the box.
TEST(HandOver, AScriptHandedOverWhileABoxIsOpenOpensOnceTheBoxIsClosed)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    const QString script = WriteScript(first.m_machine);
    const std::string folder = first.m_machine.Native("C:\\TOUR\\folder.mps");
    std::filesystem::create_directories(folder);

    struct UnderTheBox {
        bool handedOver = false;
        bool boxModal = false;
        bool boxActive = false;
        QString opened;
    } underTheBox;
    // The real box, as the person meets it.
    SetMessageBoxAnswerer(nullptr);
    bool closed = false;
    const wintest::BoxWatch watch([&](QMessageBox* box) {
        if (closed)
            return;
        ProgramProcess second({script});
        underTheBox.handedOver = second.WaitForEnd() && second.ExitCode() == 0;
        underTheBox.boxModal = QApplication::activeModalWidget() == box;
        underTheBox.boxActive = QApplication::activeWindow() == box;
        underTheBox.opened = OpenedPath(first);
        closed = true;
        box->buttons().constFirst()->click();
    });
    ProgramProcess folderStart({QString::fromStdString(folder)});
    ASSERT_TRUE(folderStart.WaitForEnd());
    ASSERT_TRUE(PumpUntil([&] { return closed; })) << "no box for a folder handed over";
    EXPECT_TRUE(underTheBox.handedOver);
    EXPECT_NE(underTheBox.opened, script) << "the script ran under the box";
    EXPECT_TRUE(underTheBox.boxModal) << "the box went";
    EXPECT_TRUE(underTheBox.boxActive) << "the frame came over its box";
    EXPECT_TRUE(PumpUntil([&] { return OpenedPath(first) == script; })) << OpenedPath(first).toStdString();
}

// Any program of the user can reach the socket. Ten thousand connections
// of a stranger, each closed unanswered by the frame: the program keeps
// running and serving, nothing is opened, and a genuine hand-over that
// comes afterwards still opens its file.
TEST(HandOver, StrangersOnTheSocketAreShutOutAndAGenuineHandOverStillOpensItsFile)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    const unsigned long long served = Served(first.m_machine);
    const std::string socket = first.m_machine.Socket(kFrameClass);
    constexpr int kRounds = 10000;
    int rounds = 0;
    int unclosed = 0;
    std::atomic<bool> done = false;
    std::thread stranger([&] {
        std::mt19937 random(59);
        for (; rounds < kRounds; ++rounds) {
            const RawSocketClient client(socket);
            if (!client.Connected())
                break;
            client.Send(StrangerBytes(random, rounds % 4));
            client.EndSending();
            if (!client.ReadUntilClosed(5000)) {
                ++unclosed;
                break;
            }
        }
        done = true;
    });
    PumpUntil([&] { return done.load(); });
    stranger.join();
    EXPECT_EQ(rounds, kRounds);
    EXPECT_EQ(unclosed, 0);
    ASSERT_NE(first.Frame(), nullptr);
    EXPECT_TRUE(first.Frame()->GetSafeHwnd()) << "the program keeps running";
    EXPECT_EQ(Served(first.m_machine), served);
    EXPECT_EQ(first.Frame()->GetActiveDocument()->GetPathName(), CString());

    const QString script = WriteScript(first.m_machine);
    ProgramProcess genuine({script});
    ASSERT_TRUE(genuine.WaitForEnd());
    EXPECT_EQ(genuine.ExitCode(), 0);
    EXPECT_TRUE(PumpUntil([&] { return OpenedPath(first) == script; })) << OpenedPath(first).toStdString();
}

} // namespace
