// A second start of the program as a process of its own: with a script it
// hands the file to the first and ends, unless the first allows more
// instances; with any other file it starts its own window; a socket left
// by a killed instance does not stop it; and a second window that ended or
// was killed leaves the first to be found. Strangers on the socket are
// shut out. The first instance is either the program started in this
// test's process (so that the test sees what it received) or another
// process.

#include "app/handingover.h"
#include "app/menuuser.h"
#include "app/programmachine.h"
#include "app/programprocess.h"
#include "app/programrun.h"
#include "app/shell/startedprogram.h"

#include "app/export/exifinfodlg.h"
#include "app/shell/kivdoc.h"
#include "platform/win/commandids.h"
#include "platform/win/messagebox.h"
#include "platform/win/remotewindow.h"
#include "platform/win/windowrequest.h"
#include "support/boxwatch.h"
#include "support/messageboxrecorder.h"
#include "support/photofixtures.h"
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
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* kFrameClass = "Vistrano98Frame";

using programtest::PressKey;
using programtest::ServedSocket;
using programtest::SocketOtherThan;
using wintest::PumpUntil;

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
    machine.Write("C:\\TOUR\\tour.mps", "zazodoraz script;\r\n");
    return QString::fromStdString(machine.Native("C:\\TOUR\\tour.mps"));
}
QString WritePhoto(const ProgramMachine& machine)
{
    machine.Write("C:\\PHOTO\\photo.jpg", photofixtures::SolidJpeg(16, 12, 40, 120, 200));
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
    const unsigned long long firstSocket = ServedSocket();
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
        const unsigned long long firstSocket = ServedSocket();
        ProgramProcess second({c.file(first.m_machine)});
        ExpectSecondWindowThenEnd(firstSocket, second);
        EXPECT_EQ(first.Frame()->GetActiveDocument()->GetPathName(), CString());
    }
}

TEST(HandOver, TheSocketOfAKilledInstanceDoesNotStopTheNextStart)
{
    ProgramMachine machine;
    ProgramProcess killed({});
    ASSERT_TRUE(PumpUntil([&] { return killed.Ended() || ServedSocket() != 0; }));
    ASSERT_FALSE(killed.Ended());
    killed.Kill();
    const unsigned long long stale = ServedSocket();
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
    ASSERT_TRUE(PumpUntil([&] { return first.Ended() || ServedSocket() != 0; }));
    ASSERT_FALSE(first.Ended());
    const unsigned long long firstSocket = ServedSocket();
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
    EXPECT_EQ(ServedSocket(), firstSocket);
    EXPECT_FALSE(first.Ended());
}

// A second start with a photo, which is not handed over, shows it in its
// own program as a photo opened there by File > 開く: its dialog, its row
// in the recent files and the frame's title. The first runs as a process
// of its own, the second in this test's.
TEST(HandOver, ASecondStartWithAPhotoShowsItInItsOwnProgram)
{
    ProgramMachine machine;
    ProgramProcess first({});
    ASSERT_TRUE(PumpUntil([&] { return first.Ended() || ServedSocket() != 0; }));
    ASSERT_FALSE(first.Ended());
    const std::string photo = WritePhoto(machine).toStdString();
    const wintest::MessageBoxRecorder boxes;
    ProgramRun second({photo.c_str()});
    ASSERT_TRUE(second.Start());
    const CExifInfoDlg& dialog = second.Frame()->m_dlgExifInfo;
    ASSERT_TRUE(PumpUntil([&] { return dialog.GetSafeHwnd() && dialog.IsWindowVisible(); })) << "no photo";
    CString shown;
    dialog.GetDlgItemText(CExifInfoDlg::IDC_FILE_NAME, shown);
    EXPECT_EQ(shown, CString("photo.jpg"));
    EXPECT_EQ(second.Frame()->GetActiveDocument()->GetTitle(), CString("photo.jpg"));
    const QAction* recent = programtest::MenuRow(second.Frame(), ID_FILE_MRU_FILE1);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text().toStdString(), "&1 " + photo);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    EXPECT_FALSE(first.Ended());
}

// A served window of the frame's class standing for a running program whose
// end began between a start's two questions: it lets no other start when
// first asked, refuses the file handed over, and lets another start then.
class CEndingFrameWnd : public CWnd {
public:
    int m_nAsked = 0;
    std::vector<std::string> m_handed;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 1001)
            return m_nAsked++ == 0 ? 0 : 1;
        if (message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            m_handed.emplace_back(static_cast<const char*>(data->lpData));
            return FALSE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The start whose script that program refused opens the script in its own
// window, instead of ending with the file lost.
TEST(HandOver, AStartWhoseFileARunningProgramRefusesAsItsEndBeginsOpensItsOwnWindow)
{
    ProgramMachine machine;
    CEndingFrameWnd ending;
    ASSERT_TRUE(ending.CreateEx(0, nullptr, "ending", WS_POPUP, 0, 0, 50, 50, 0, 0));
    CWindowClassServer server;
    ASSERT_TRUE(server.Serve(&ending, kFrameClass, {{WM_USER + 1001}, {{kCopyDataOpenFile, kMaxHandedPath, true}}}));
    const unsigned long long endingSocket = ServedSocket();
    ASSERT_NE(endingSocket, 0u);
    const QString script = WriteScript(machine);
    ProgramProcess second({script});
    ExpectSecondWindowThenEnd(endingSocket, second);
    EXPECT_EQ(ending.m_handed, std::vector<std::string>{script.toStdString()});
    server.Stop();
    ending.DestroyWindow();
}

// A second window killed leaves its socket behind; a script started then
// still reaches the first.
TEST(HandOver, AfterASecondWindowIsKilledAScriptStillReachesTheFirst)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    const unsigned long long firstSocket = ServedSocket();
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

// While the end's question waits for its answer, the program lets another
// start and refuses a file handed over, which the start then opens in its
// own program: the file would go with the end, unasked. Once the end has
// been refused, the program takes files again.
TEST(HandOver, WhileTheEndIsAskedAFileHandedOverIsRefusedAndTakenAgainOnceTheEndIsRefused)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    CKivDoc* doc = dynamic_cast<CKivDoc*>(first.Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();  // the end asks whether to save it
    const std::string photo = WritePhoto(first.m_machine).toStdString();
    struct WhileAsked {
        bool asked = false;
        std::optional<LRESULT> handed;
        std::optional<LRESULT> anotherMayStart;
        int boxesAfter = 0;
    } whileAsked;
    // The real box, as the person meets it.
    SetMessageBoxAnswerer(nullptr);
    {
        // A box after the end's own (the document's question again, as the
        // file it took opens) is turned down.
        const wintest::BoxWatch watch([&](QMessageBox* box) {
            if (std::exchange(whileAsked.asked, true)) {
                ++whileAsked.boxesAfter;
                box->reject();
                return;
            }
            whileAsked.handed = programtest::HandOver(photo);
            whileAsked.anotherMayStart = programtest::AskWhetherAnotherMayStart();
            box->button(QMessageBox::Cancel)->click();
        });
        PressKey(first.Frame(), Qt::Key_Q, Qt::ControlModifier);
        ASSERT_TRUE(PumpUntil([&] { return whileAsked.asked; })) << "the end asked nothing";
    }
    EXPECT_EQ(whileAsked.handed, std::optional<LRESULT>(FALSE));
    EXPECT_NE(whileAsked.anotherMayStart.value_or(0), 0);
    EXPECT_EQ(whileAsked.boxesAfter, 0);
    ASSERT_NE(first.Frame(), nullptr) << "the refused end ended the program";
    const CExifInfoDlg& dialog = first.Frame()->m_dlgExifInfo;
    EXPECT_EQ(dialog.GetSafeHwnd(), 0u) << "the refused photo opened";

    // Its changes given up, the document asks nothing as the photo opens.
    doc->SetModifiedFlag(FALSE);
    EXPECT_EQ(programtest::AskWhetherAnotherMayStart(), std::optional<LRESULT>(0));
    EXPECT_EQ(programtest::HandOver(photo), std::optional<LRESULT>(TRUE));
    EXPECT_TRUE(PumpUntil([&] { return dialog.GetSafeHwnd() && dialog.IsWindowVisible(); })) << "no photo";
}

// Any program of the user can reach the socket. Ten thousand connections
// of a stranger, each closed unanswered by the frame: the program keeps
// running and serving, nothing is opened, and a genuine hand-over that
// comes afterwards still opens its file.
TEST(HandOver, StrangersOnTheSocketAreShutOutAndAGenuineHandOverStillOpensItsFile)
{
    StartedProgram first;
    ASSERT_TRUE(first.Start());
    const unsigned long long served = ServedSocket();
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
    EXPECT_EQ(ServedSocket(), served);
    EXPECT_EQ(first.Frame()->GetActiveDocument()->GetPathName(), CString());

    const QString script = WriteScript(first.m_machine);
    ProgramProcess genuine({script});
    ASSERT_TRUE(genuine.WaitForEnd());
    EXPECT_EQ(genuine.ExitCode(), 0);
    EXPECT_TRUE(PumpUntil([&] { return OpenedPath(first) == script; })) << OpenedPath(first).toStdString();
}

} // namespace
