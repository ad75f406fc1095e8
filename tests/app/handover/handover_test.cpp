// A second start of the program as a process of its own: with a script it
// hands the file to the first and ends, unless the first allows more
// instances; with any other file it starts its own window; and a socket
// left by a killed instance does not stop it. Strangers on the socket are
// shut out. The first instance is either
// the program started in this test's process (so that the test sees what
// it received) or another process.

#include "app/programmachine.h"
#include "app/programprocess.h"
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
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

constexpr const char* kFrameClass = "Vistrano98Frame";

using wintest::PumpUntil;

// Which socket is served now: it changes when another window takes the name.
unsigned long long Served(const ProgramMachine& machine)
{
    struct stat status {};
    return ::lstat(machine.Socket(kFrameClass).c_str(), &status) == 0 ? status.st_ino : 0;
}

// A message to the window serving the name, sent from a thread of its own
// while this one goes on handling its own windows' messages.
BOOL SendToServing(UINT message, LRESULT* answer)
{
    std::atomic<bool> done = false;
    BOOL sent = FALSE;
    std::thread sender([&] {
        if (const auto serving = CRemoteWindow::Find(kFrameClass))
            sent = serving->SendMessage(message, 0, 0, answer);
        done = true;
    });
    PumpUntil([&] { return done.load(); });
    sender.join();
    return sent;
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

// A second window started and took the name over; it answers that it allows
// no further instance, and no other program closes it through its socket.
void ExpectSecondWindowThenEnd(const ProgramMachine& machine, unsigned long long firstSocket,
                               ProgramProcess& second)
{
    ASSERT_TRUE(PumpUntil([&] { return second.Ended() || Served(machine) != firstSocket; }));
    ASSERT_FALSE(second.Ended()) << "the second start ended instead of opening its window";
    LRESULT allows = -1;
    EXPECT_TRUE(SendToServing(WM_USER + 1001, &allows));
    EXPECT_EQ(allows, 0);
    LRESULT ignored = 0;
    EXPECT_FALSE(SendToServing(WM_CLOSE, &ignored)) << "refused unanswered";
    EXPECT_TRUE(SendToServing(WM_USER + 1001, &allows)) << "still there";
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
    ExpectSecondWindowThenEnd(first.m_machine, firstSocket, second);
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
        ExpectSecondWindowThenEnd(first.m_machine, firstSocket, second);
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
    ExpectSecondWindowThenEnd(machine, stale, next);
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
