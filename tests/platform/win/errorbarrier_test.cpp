// The error barrier: whatever a handler throws is reported once, with the
// exception's own message, and the program goes on.

#include "support/winsupport.h"

#include "platform/com/oleexception.h"
#include "platform/core/exceptions.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dialog.h"
#include "platform/win/messagebox.h"
#include "platform/win/winapp.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using platform::text::Cp932Literal;
using wintest::PumpUntil;

namespace {

// Both messages are caught in CThrowingWnd::WindowProc before the base class sees them, so neither
// passes through the command map.
constexpr UINT kThrow = WM_USER + 40;  // its handler throws
constexpr UINT kCount = WM_USER + 41;  // its handler counts
constexpr UINT ID_THROW = 33001;
constexpr UINT ID_COUNT = 33002;

// The tests compare whole texts, so this must stay in step with the path and cause in
// ThrowFileError: the path, a colon, then the message for fileNotFound.
const char* const kFileErrorText = "C:\\KIV\\DATA\\x.blr: ファイルが見つかりません";
// Expected where an exception has no words meant for the user: an automation refusal with a null
// text, a std::runtime_error, a thrown int.
const char* const kGeneralText = "予期しないエラーが発生しました。";

// Being noreturn lets handlers with a result, such as OnCreate and OnIdle below, end in this call
// without a return statement.
[[noreturn]] void ThrowFileError()
{
    throw CFileException(CFileException::fileNotFound, -1, "C:\\KIV\\DATA\\x.blr");
}

// Every test answers the reports itself and keeps their texts (UTF-8).
class ErrorBarrierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stands in for the user: each box is answered with IDOK at once, so no test waits for a
        // click.
        SetMessageBoxAnswerer([this](const CMessageBoxRequest& request) {
            // The request carries CP932 text, while the expected texts here are UTF-8 literals, so
            // it is converted before it is kept.
            m_reports.push_back(platform::text::Cp932ToUtf8(request.text.str()));
            EXPECT_EQ(request.nType, static_cast<UINT>(MB_ICONEXCLAMATION)) << m_reports.back();
            // Runs after the text is stored and before the box is answered, so the hook acts while
            // the report is still open and m_reports already counts it.
            if (m_duringReport)
                m_duringReport();
            return IDOK;
        });
    }

    // Lets whatever is still due arrive, so that a second report would show.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Grows through the whole test; tests that loop over cases clear it at the start of each one.
    std::vector<std::string> m_reports;
    // Empty unless a test sets it; then it runs once within each report.
    std::function<void()> m_duringReport;
};

// Throws from its handlers of kThrow, command ID_THROW and its timers;
// counts kCount and command ID_COUNT.
class CThrowingWnd : public CWnd {
public:
    int m_nCounted = 0;
    // Used by kThrow only. The timers and ID_THROW throw the file error whatever is set here.
    std::function<void()> m_throw = ThrowFileError;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case kThrow:
            m_throw();
            // Not reached when m_throw throws. A sender that gets 0 instead of 1 therefore has the
            // barrier's result, not the handler's.
            return 1;
        case kCount:
            return ++m_nCounted;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }

protected:
    void OnTimer(UINT_PTR nIDEvent) override
    {
        // The timer must be stopped before the throw, since nothing after the throw runs; a timer
        // left ticking would add further reports and break the check for exactly one.
        KillTimer(nIDEvent);
        ThrowFileError();
    }
    void OnThrowCommand() { ThrowFileError(); }
    void OnCountCommand() { ++m_nCounted; }
    DECLARE_COMMAND_MAP()
};

BEGIN_COMMAND_MAP(CThrowingWnd, CWnd)
    ON_COMMAND(ID_THROW, OnThrowCommand)
    ON_COMMAND(ID_COUNT, OnCountCommand)
END_COMMAND_MAP()

TEST_F(ErrorBarrierTest, EachWayIntoAHandlerReportsItsExceptionOnceAndTheLoopGoesOn)
{
    struct Case {
        const char* name;
        std::function<void(CThrowingWnd&)> start;
    };
    // The sent cases have reported by the time start returns, while the posted and timer cases
    // need the event loop. The wait for the first report below serves both.
    const Case cases[] = {
        {"sent message", [](CThrowingWnd& w) { EXPECT_EQ(w.SendMessage(kThrow), 0); }},
        {"posted message", [](CThrowingWnd& w) { w.PostMessage(kThrow); }},
        {"command", [](CThrowingWnd& w) { w.SendMessage(WM_COMMAND, ID_THROW); }},
        {"posted command", [](CThrowingWnd& w) { w.PostMessage(WM_COMMAND, ID_THROW); }},
        {"timer", [](CThrowingWnd& w) { w.SetTimer(1, 10); }},
        {"timer callback",
         [](CThrowingWnd& w) {
             // The callback is handed only the window handle, so it finds the window through
             // FromHandle, and it too stops its timer before throwing.
             w.SetTimer(2, 10, [](HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD) {
                 CWnd::FromHandle(hWnd)->KillTimer(nIDEvent);
                 ThrowFileError();
             });
         }},
    };
    for (const Case& c : cases) {
        m_reports.clear();
        CThrowingWnd window;
        ASSERT_TRUE(window.CreateEx(0, nullptr, "throws", WS_POPUP, 0, 0, 50, 50, 0, 0)) << c.name;
        c.start(window);
        ASSERT_TRUE(PumpUntil([&] { return !m_reports.empty(); })) << c.name;
        // One posted message and one sent command after the report: a count of 2 shows that both
        // the queue and direct sending still work, in whichever order they arrive.
        window.PostMessage(kCount);
        window.SendMessage(WM_COMMAND, ID_COUNT);
        ASSERT_TRUE(PumpUntil([&] { return window.m_nCounted == 2; })) << c.name;
        // The comparison comes only after the loop has run a little longer, so a duplicate report
        // would make the list two long and fail.
        Settle();
        EXPECT_EQ(m_reports, std::vector<std::string>{kFileErrorText}) << c.name;
        window.DestroyWindow();
    }
}

TEST_F(ErrorBarrierTest, AMessageSentFromAnotherThreadIsReportedOnTheUserInterfaceThread)
{
    CThrowingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "throws", WS_POPUP, 0, 0, 50, 50, 0, 0));
    const HWND hWnd = window.GetSafeHwnd();
    std::atomic<bool> answered = false;
    // Starts at -1 so that the 0 expected below can only have come from SendMessage.
    LRESULT result = -1;
    std::thread sender([&] {
        result = ::SendMessage(hWnd, kThrow, 0, 0);
        answered = true;
    });
    // The sender blocks until this thread handles its message, so this thread has to keep pumping;
    // joining first would leave each waiting for the other.
    const bool done = PumpUntil([&] { return answered.load(); });
    // Joined before the assertion, because a failing ASSERT returns from the test, and destroying
    // a thread that is still joinable ends the program. The join also makes result safe to read
    // here.
    sender.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_reports, std::vector<std::string>{kFileErrorText});
    window.DestroyWindow();
}

TEST_F(ErrorBarrierTest, TheReportIsTheExceptionsOwnMessage)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        // A list, so that an exception expected to stay silent, CUserException, can be written as
        // an empty one.
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"file", ThrowFileError, {kFileErrorText}},
        {"archive", [] { throw CArchiveException(CArchiveException::badSchema, "/kiv/Kivbook.srl"); },
         {"/kiv/Kivbook.srl: ファイルの版が正しくありません"}},
        {"memory", [] { throw CMemoryException(); }, {"メモリが不足しています。"}},
        {"library's memory", [] { throw std::bad_alloc(); }, {"メモリが不足しています。"}},
        {"resource", [] { throw CResourceException(); }, {"リソースが不足しています。"}},
        {"automation refusal",
         [] { AfxThrowOleDispatchException(0, Cp932Literal("この値 [ -5 ] は使用できません。").c_str()); },
         {"この値 [ -5 ] は使用できません。"}},
        {"automation refusal without a text", [] { AfxThrowOleDispatchException(0, nullptr); }, {kGeneralText}},
        {"OLE", [] { AfxThrowOleException(static_cast<SCODE>(0x80004005)); }, {"OLEの操作に失敗しました (0x80004005)"}},
        // A library's own English words go to the log, not to the person.
        {"library", [] { throw std::runtime_error("vector too long"); }, {kGeneralText}},
        {"not an exception class", [] { throw 7; }, {kGeneralText}},
        {"the user was told already", [] { throw CUserException(); }, {}},
    };
    CThrowingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "throws", WS_POPUP, 0, 0, 50, 50, 0, 0));
    for (const Case& c : cases) {
        m_reports.clear();
        window.m_throw = c.raise;
        // Sent rather than posted, so the report is complete when the call returns and no pumping
        // is needed before the comparison.
        window.SendMessage(kThrow);
        EXPECT_EQ(m_reports, c.reports) << c.name;
    }
    window.DestroyWindow();
}

TEST_F(ErrorBarrierTest, AWindowWhoseCreationThrowsIsNotMade)
{
    class CFailingWnd : public CWnd {
    protected:
        int OnCreate(LPCREATESTRUCT) override { ThrowFileError(); }
    };
    CFailingWnd window;
    EXPECT_FALSE(window.CreateEx(0, nullptr, "fails", WS_POPUP, 0, 0, 50, 50, 0, 0));
    EXPECT_EQ(window.GetSafeHwnd(), 0u);
    EXPECT_EQ(m_reports, std::vector<std::string>{kFileErrorText});
}

// A dialog with one number to exchange, or an exchange that throws.
class CExchangeDlg : public CDialog {
public:
    CExchangeDlg() : CDialog(300) {}
    bool m_bThrow = false;
    int m_nCount = 0;

protected:
    BOOL BuildTemplate(UINT, QWidget* pDialog) override
    {
        auto* edit = new QLineEdit;
        // The control's ID is its object name in decimal, matching the 1001 that DDX_Text and
        // SetDlgItemText use.
        edit->setObjectName("1001");
        (new QVBoxLayout(pDialog))->addWidget(edit);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Throws only when reading the controls back, so an exchange that fills them still
        // succeeds and the dialog can open.
        if (m_bThrow && pDX->m_bSaveAndValidate)
            throw CArchiveException(CArchiveException::endOfFile, "/kiv/points.rdc");
        DDX_Text(pDX, 1001, m_nCount);
    }
};

TEST_F(ErrorBarrierTest, AFailedDataExchangeIsReportedOnceAndKeepsTheDialogOpen)
{
    struct Case {
        const char* name;
        bool exchangeThrows;
        const char* text;  // in the edit
        const char* report;
    };
    // The first case holds a valid number, so only the throw can fail it; in the second nothing
    // throws from DoDataExchange itself, but "five" does not convert to an int.
    const Case cases[] = {
        {"the exchange throws", true, "5", "/kiv/points.rdc: ファイルが途中で終わっています"},
        {"a value is refused", false, "five", "整数を入力してください。"},
    };
    for (const Case& c : cases) {
        m_reports.clear();
        CExchangeDlg dialog;
        dialog.m_bThrow = c.exchangeThrows;
        ASSERT_TRUE(dialog.Create(300)) << c.name;
        dialog.SetDlgItemText(1001, c.text);
        // OK performs the first failing exchange and the direct UpdateData below the second, hence
        // the same report twice in the expected list.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
        EXPECT_TRUE(dialog.IsWindowVisible()) << c.name;
        EXPECT_FALSE(dialog.UpdateData(TRUE)) << c.name;
        EXPECT_EQ(m_reports, (std::vector<std::string>{c.report, c.report})) << c.name << ": once per exchange";
        dialog.DestroyWindow();
    }
}

TEST_F(ErrorBarrierTest, AnIdlePassThatThrowsIsTheLastUntilTheNextMessage)
{
    class CThrowingApp : public CWinApp {
    public:
        int m_nPasses = 0;
        BOOL OnIdle(LONG) override
        {
            // Counted before the throw, so a pass that fails is still seen.
            ++m_nPasses;
            ThrowFileError();
        }
    };
    CThrowingApp app;
    CThrowingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "idle", WS_POPUP, 0, 0, 50, 50, 0, 0));
    // The report's box runs the event loop while the user reads it.
    m_duringReport = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); };
    app.RestartIdle();
    ASSERT_TRUE(PumpUntil([&] { return !m_reports.empty(); }));
    // Together with the loop run inside the report, this gives a second idle pass every chance to
    // start; the count must still be 1.
    Settle();
    EXPECT_EQ(app.m_nPasses, 1);
    EXPECT_EQ(m_reports.size(), 1u);

    // One message allows exactly one more pass: m_nCounted becomes 1, m_nPasses 2, and the reports
    // go from one to two.
    window.PostMessage(kCount);
    ASSERT_TRUE(PumpUntil([&] { return m_reports.size() == 2; }));
    Settle();
    EXPECT_EQ(window.m_nCounted, 1);
    EXPECT_EQ(app.m_nPasses, 2);
    window.DestroyWindow();
}

class CUpdateTarget : public CCmdTarget {
protected:
    void OnUpdateThrows(CCmdUI*) { ThrowFileError(); }
    void OnUpdateDisables(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_COMMAND_MAP()
};

// Items 1 and 2 have update handlers but no ON_COMMAND entry, which is why DoUpdate with TRUE
// disables item 1 after its handler has failed.
BEGIN_COMMAND_MAP(CUpdateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(1, OnUpdateThrows)
    ON_UPDATE_COMMAND_UI(2, OnUpdateDisables)
END_COMMAND_MAP()

TEST_F(ErrorBarrierTest, AnUpdateHandlerThatThrowsLeavesTheOtherItemsUpdated)
{
    class CRecordingCmdUI : public CCmdUI {
    public:
        std::vector<UINT> m_disabled;
        void Enable(BOOL bOn) override
        {
            // This override replaces the base one, so it must set the flag itself; DoUpdate uses
            // it to tell that a handler already decided the state. Item 2 is thus recorded once,
            // not twice.
            m_bEnableChanged = TRUE;
            if (!bOn)
                m_disabled.push_back(m_nID);
        }
    };
    CUpdateTarget target;
    CRecordingCmdUI state;
    for (UINT nID : {1u, 2u}) {
        state.m_nID = nID;
        EXPECT_TRUE(state.DoUpdate(&target, TRUE)) << nID;
    }
    // The first has no command to carry out either: it is disabled as usual.
    EXPECT_EQ(state.m_disabled, (std::vector<UINT>{1, 2}));
    // One report for two updates: item 1 threw, item 2 did not.
    EXPECT_EQ(m_reports, std::vector<std::string>{kFileErrorText});
}

TEST_F(ErrorBarrierTest, WaitCursorsAHandlerLeftOnEndWithItsReport)
{
    const auto shape = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? cursor->shape() : Qt::ArrowCursor;
    };
    CThrowingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "wait", WS_POPUP, 0, 0, 50, 50, 0, 0));
    // Starts as the wrong answer, so the check below also fails if the hook never runs.
    Qt::CursorShape whileReported = Qt::WaitCursor;
    m_duringReport = [&] { whileReported = shape(); };
    // Leaves two wait cursors without their EndWaitCursor. With the caller's own that makes three
    // at the throw, of which one must remain after the report.
    window.m_throw = [] {
        BeginWaitCursor();
        BeginWaitCursor();
        ThrowFileError();
    };
    BeginWaitCursor();
    window.SendMessage(kThrow);
    EXPECT_EQ(whileReported, Qt::ArrowCursor) << "the user reads the report under the arrow";
    EXPECT_EQ(shape(), Qt::WaitCursor) << "the caller's own wait cursor stays";
    // Ends the caller's one; if either of the handler's two were left, an override cursor would
    // still be set afterwards.
    EndWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the handler's two are gone";
    window.DestroyWindow();
}

} // namespace
