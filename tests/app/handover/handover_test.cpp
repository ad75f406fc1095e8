// A second start of the program as a process of its own: with a script it
// hands the file to the first and ends, unless the first allows more
// instances; with any other file it starts its own window; and a socket
// left by a killed instance does not stop it. The first instance is either
// the program started in this test's process (so that the test sees what
// it received) or another process.

#include "app/programmachine.h"
#include "app/shell/startedprogram.h"

#include "app/shell/kivdoc.h"
#include "platform/win/remotewindow.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr const char* kFrameClass = "Vistrano98Frame";

// Starting the program, as checking its memory makes it, takes longer
// than a window's event; this bound only keeps a broken test from hanging.
bool PumpUntil(const std::function<bool()>& done) { return wintest::PumpUntil(done, 60000); }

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

// The program as a process of its own, killed if the test leaves it running.
class ProgramProcess {
public:
    explicit ProgramProcess(const QStringList& arguments)
    {
        m_process.setProgram(QStringLiteral(KIV_PROGRAM));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
    }
    ~ProgramProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool Ended() const { return m_process.state() == QProcess::NotRunning; }
    // Waits, serving this process's windows meanwhile, until it ends.
    bool WaitForEnd() { return PumpUntil([this] { return Ended(); }); }
    int ExitCode() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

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
// no further instance, and it closes as its user closes it.
void ExpectSecondWindowThenClose(const ProgramMachine& machine, unsigned long long firstSocket,
                                 ProgramProcess& second)
{
    ASSERT_TRUE(PumpUntil([&] { return second.Ended() || Served(machine) != firstSocket; }));
    ASSERT_FALSE(second.Ended()) << "the second start ended instead of opening its window";
    LRESULT allows = -1;
    EXPECT_TRUE(SendToServing(WM_USER + 1001, &allows));
    EXPECT_EQ(allows, 0);
    LRESULT ignored = 0;
    SendToServing(WM_CLOSE, &ignored);
    ASSERT_TRUE(second.WaitForEnd());
    EXPECT_EQ(second.ExitCode(), 0);
}

TEST(HandOver, ASecondStartWithAScriptHandsItToTheFirstAndEnds)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    const QString script = WriteScript(first.m_machine);
    ProgramProcess second({script});
    ASSERT_TRUE(second.WaitForEnd());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(first.Frame()->GetActiveDocument()->GetPathName(), CString(script.toStdString().c_str()));
}

TEST(HandOver, WithMoreInstancesAllowedASecondStartWithAScriptOpensItsOwnWindow)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    first.Frame()->m_bAllowMultiInstance = TRUE;
    const unsigned long long firstSocket = Served(first.m_machine);
    ASSERT_NE(firstSocket, 0u);
    ProgramProcess second({WriteScript(first.m_machine)});
    ExpectSecondWindowThenClose(first.m_machine, firstSocket, second);
    EXPECT_EQ(first.Frame()->GetActiveDocument()->GetPathName(), CString());
}

TEST(HandOver, ASecondStartWithAnotherKindOfFileOpensItsOwnWindow)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    const unsigned long long firstSocket = Served(first.m_machine);
    ProgramProcess second({WritePhoto(first.m_machine)});
    ExpectSecondWindowThenClose(first.m_machine, firstSocket, second);
    EXPECT_EQ(first.Frame()->GetActiveDocument()->GetPathName(), CString());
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
    ExpectSecondWindowThenClose(machine, stale, next);
}

} // namespace
