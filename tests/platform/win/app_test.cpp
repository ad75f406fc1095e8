/*
 * Runs the application and window classes over Qt's event loop and checks idle counting, message
 * pre-translation, the life of control objects, command line parsing and the end of Run. Posted
 * messages are handled only while events are processed, so PumpUntil drives the loop until a
 * condition holds. The command line cases fill m_arguments themselves, so the arguments of the
 * test process play no part.
 */
#include "support/winsupport.h"

#include "platform/win/commandlineinfo.h"
#include "platform/win/winapp.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>

using wintest::PumpUntil;

namespace {

constexpr UINT kPrivate = WM_USER + 5;

// Counts its idle passes and wants two more after the base's.
class CIdleApp : public CWinApp {
public:
    std::vector<LONG> m_counts;
    BOOL OnIdle(LONG lCount) override
    {
        m_counts.push_back(lCount);
        // The base is asked first, so its own idle work is done on every pass. Counts 0, 1 and 2
        // give TRUE whatever it answers; at 3 its answer decides, and FALSE ends the series.
        return CWinApp::OnIdle(lCount) || lCount < 3;
    }
};

TEST(Application, IdleRunsAfterEachMessageUntilItWantsNoMore)
{
    CIdleApp app;
    wintest::CRecorderWnd window({kPrivate});
    ASSERT_TRUE(window.CreateEx(0, nullptr, "idle", WS_POPUP, 0, 0, 10, 10, 0, 0));
    window.PostMessage(kPrivate);
    ASSERT_TRUE(PumpUntil([&] { return app.m_counts.size() >= 4; }));
    // Five more turns of the loop give a needless fifth idle pass the chance to appear before the
    // counts are compared.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(app.m_counts, (std::vector<LONG>{0, 1, 2, 3})) << "the count starts at 0 and stops on FALSE";
    EXPECT_EQ(window.m_messages.size(), 1u);

    app.m_counts.clear();
    window.PostMessage(kPrivate);
    ASSERT_TRUE(PumpUntil([&] { return app.m_counts.size() >= 4; }));
    EXPECT_EQ(app.m_counts.front(), 0) << "a new message starts the count over";
    window.DestroyWindow();
}

// A window that swallows every message it is shown first.
class CSwallowWnd : public CWnd {
public:
    int m_seen = 0;
    BOOL PreTranslateMessage(MSG*) override
    {
        ++m_seen;
        // TRUE stops the message here: it is not dispatched to the window it was meant for.
        return TRUE;
    }
};

TEST(Application, PreTranslationWalksFromTheWindowUpToItsTopLevelParent)
{
    CWinApp app;
    CSwallowWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 100, 100, 0, 0));
    wintest::CRecorderWnd child({kPrivate});
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1012));
    EXPECT_EQ(child.GetParent(), &top);
    EXPECT_EQ(top.GetDlgItem(1012), &child);

    // Handed straight to PreTranslateMessage, so no key event is needed. The child does not take
    // it, and the walk goes on to its parent.
    MSG msg{child.GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(app.PreTranslateMessage(&msg));
    EXPECT_EQ(top.m_seen, 1);

    // A posted message is pre-translated too: the parent swallows it here.
    child.PostMessage(kPrivate);
    ASSERT_TRUE(PumpUntil([&] { return top.m_seen == 2; }));
    EXPECT_TRUE(child.m_messages.empty());
    top.DestroyWindow();
    EXPECT_EQ(child.GetSafeHwnd(), 0u) << "children go with their parent";
}

TEST(Window, AControlsWindowObjectLivesAsLongAsItsWidget)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 100, 100, 0, 0));
    auto* group = new QWidget(top.GetWidget());
    auto* edit = new QLineEdit(group);
    // GetDlgItem finds a Qt widget by its object name, the control's number in decimal.
    edit->setObjectName("1080");
    CWnd* control = top.GetDlgItem(1080);
    ASSERT_NE(control, nullptr) << "found inside a plain container";
    EXPECT_EQ(control->GetWidget(), edit);
    EXPECT_EQ(control->GetParent(), &top);
    EXPECT_EQ(CWnd::FromWidget(edit), control) << "one object per widget";
    // The handle is kept because deleting the group deletes the edit and ends the control's
    // window; the pointer is not used after that.
    const HWND hWnd = control->GetSafeHwnd();
    EXPECT_TRUE(::IsWindow(hWnd));
    delete group;
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(top.GetDlgItem(1080), nullptr);

    CWnd refused;
    EXPECT_FALSE(refused.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 1, 1), &refused, 5))
        << "a parent without a window";
    top.DestroyWindow();
}

} // namespace

namespace {

TEST(Application, CommandLineNamesTheFileOrAStartForAnotherProgram)
{
    struct Case {
        std::vector<const char*> arguments;
        int command;
        const char* file;
        BOOL splash;
        BOOL embedded;
        BOOL automated;
    };
    // The first name that is no flag becomes the file, and a later one is ignored. An unknown flag
    // changes nothing. "/tmp" counts as a flag but "/tmp/a", with a second slash, as a path.
    // "/Embedding" sets FileNothing even after a file, whose name is kept.
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, "", TRUE, FALSE, FALSE},
        {{"/home/u/a.mps"}, CCommandLineInfo::FileOpen, "/home/u/a.mps", TRUE, FALSE, FALSE},
        {{"/home/u/a.mps", "/home/u/b.rdd"}, CCommandLineInfo::FileOpen, "/home/u/a.mps", TRUE, FALSE, FALSE},
        {{"-Embedding"}, CCommandLineInfo::FileNothing, "", FALSE, TRUE, FALSE},
        {{"/AUTOMATION"}, CCommandLineInfo::FileNothing, "", FALSE, FALSE, TRUE},
        {{"/unknown", "C:\\KIV\\x.csv"}, CCommandLineInfo::FileOpen, "C:\\KIV\\x.csv", TRUE, FALSE, FALSE},
        {{"/tmp", "-x"}, CCommandLineInfo::FileNew, "", TRUE, FALSE, FALSE},  // a word after '/' is a flag
        {{"/tmp/a", "/Embedding"}, CCommandLineInfo::FileNothing, "/tmp/a", FALSE, TRUE, FALSE},
        // A file URI from the desktop is no name relative to the folder.
        {{"file:///opt/kiv/Kiv.rdd#%2CKIV900"}, CCommandLineInfo::FileOpen, "file:///opt/kiv/Kiv.rdd#%2CKIV900", TRUE,
         FALSE, FALSE},
    };
    for (const Case& c : cases) {
        CWinApp app;
        for (const char* argument : c.arguments)
            app.m_arguments.emplace_back(argument);
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.arguments.size();
        EXPECT_EQ(info.m_strFileName, CString(c.file));
        EXPECT_EQ(info.m_bShowSplash, c.splash);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
        EXPECT_EQ(info.m_bRunAutomated, c.automated);
    }
}

TEST(Application, FileOnTheCommandLineIsTakenFromTheFolderItWasGivenIn)
{
    CWinApp app;
    app.m_arguments.emplace_back("tour.mps");
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    // The name comes back as a full path, so a later change of the current folder cannot lead to
    // another file.
    EXPECT_EQ(info.m_strFileName, CString((std::filesystem::current_path() / "tour.mps").c_str()));
}

} // namespace

namespace {

TEST(Application, RunEndsWhenTheMainWindowGoesThoughAnotherWindowStillShows)
{
    CWinApp app;
    CWnd main;
    CWnd other;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "splash", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0));
    app.m_pMainWnd = &main;
    bool timedOut = false;
    // A timer of 0 fires once the loop runs, so the window goes while Run is waiting and not
    // before it.
    QTimer::singleShot(0, [&] { main.DestroyWindow(); });
    // Only keeps a broken run from hanging; it goes with the test.
    const QObject scope;
    // The lambda writes to the local timedOut; tying the timer to scope cancels it when the test
    // returns, so it cannot write to a variable that is gone.
    QTimer::singleShot(5000, &scope, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    app.Run();
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(other.GetSafeHwnd()) << "the other window is the program's to end";
    other.DestroyWindow();
}

} // namespace
