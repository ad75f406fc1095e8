/*
 * Drives main frames with their documents, views and bars through the calls a program makes, and
 * checks the outcome both there and in the Qt widgets behind them. CRun starts an application,
 * opens a new document through its template and hands out the frame that appears. Settings go to a
 * memory profile made before the run, so a later run can load what an earlier one saved; the first
 * run ends before the second begins. The tests of plain window placement and of the default frame
 * size make their windows without an application.
 */
#include "testframe.h"

#include "support/messageboxrecorder.h"
#include "support/widgetinput.h"

#include "platform/win/dockstate.h"
#include "platform/win/messagebox.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace wintest;

namespace {

// One run of the program: an application with the template and its frame.
class CRun {
public:
    explicit CRun(CProfileStore* profile) : m_app(profile)
    {
        // OnFileNew() makes the document from a template, so the template has to be added first.
        // The frame it opens is then found in m_pMainWnd, and Frame() gives null if that is no
        // CTestFrame.
        m_app.AddDocTemplate(NewTestTemplate());
        m_app.OnFileNew();
        m_frame = dynamic_cast<CTestFrame*>(m_app.m_pMainWnd);
    }

    CTestFrame* Frame() const { return m_frame; }
    // Asks Qt where the bar lies, not the bar itself, so a dock that changed only our own records
    // would be noticed. The casts are unchecked: the bar's widget must be a QToolBar.
    Qt::ToolBarArea AreaOf(CControlBar& bar) const
    {
        return static_cast<QMainWindow*>(m_frame->GetWidget())
            ->toolBarArea(static_cast<QToolBar*>(bar.GetWidget()));
    }

    CTestApp m_app;

private:
    // Not owned, and not reset when the frame closes. After WM_CLOSE the tests look at
    // m_app.m_pMainWnd, which does go back to null.
    CTestFrame* m_frame = nullptr;
};

TEST(Frame, ATemplateMakesTheDocumentItsFrameViewAndBars)
{
    CMemoryProfile profile;
    {
        CRun run(&profile);
        CTestFrame* frame = run.Frame();
        ASSERT_NE(frame, nullptr);
        CDocument* doc = frame->GetActiveDocument();
        ASSERT_NE(doc, nullptr);
        POSITION pos = doc->GetFirstViewPosition();
        auto* view = dynamic_cast<CTestView*>(doc->GetNextView(pos));
        ASSERT_NE(view, nullptr);
        // GetNextView() moves the position on, and null after the first view means there is no
        // second.
        EXPECT_EQ(pos, nullptr) << "one view";
        EXPECT_EQ(frame->GetActiveView(), view);
        EXPECT_EQ(view->GetParentFrame(), frame);
        EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
        EXPECT_EQ(static_cast<QMainWindow*>(frame->GetWidget())->centralWidget(), view->GetWidget());
        // The view gets its first update once, although both the template and the frame take part
        // in setting it up.
        EXPECT_EQ(view->m_nInitialUpdates, 1);
        EXPECT_TRUE(frame->IsWindowVisible());

        EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), &frame->m_wndToolBar);
        EXPECT_EQ(frame->GetControlBar(AFX_IDW_STATUS_BAR), &frame->m_wndStatusBar);
        EXPECT_EQ(frame->GetControlBar(ID_DIALOG_BAR), &frame->m_wndDialogBar);
        EXPECT_EQ(frame->GetMessageBar(), &frame->m_wndStatusBar);
        frame->SetMessageText("hello");
        EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "hello");

        CString title;
        frame->GetWindowText(title);
        EXPECT_EQ(title, CString("\x96\xB3\x91\xE8 - TestApp")) << "the untitled document's title first";
    }
    // The end of the scope destroyed the application, and it must no longer count as the current
    // one, since the following tests make their own.
    EXPECT_EQ(AfxGetApp(), nullptr);
}

// The frame hands the keyboard it is given as it becomes the active window
// on to its view, though the dialog bar's buttons come first in its order
// of keyboard stops: the view takes the keys with no click first.
TEST(Frame, TheActiveFrameGivesTheKeyboardToItsView)
{
    CMemoryProfile profile;
    CRun run(&profile);
    CView* view = run.Frame()->GetActiveView();
    ASSERT_NE(view, nullptr);
    // The window becomes active through an event, so the focus is waited for and not read at once.
    EXPECT_TRUE(PumpUntil([&] { return CWnd::GetFocus() == view; }));
}

TEST(Frame, BarStateIsSavedAndRestoredInTheNextRun)
{
    CMemoryProfile profile;
    {
        CRun first(&profile);
        CTestFrame* frame = first.Frame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(first.AreaOf(frame->m_wndDialogBar), Qt::TopToolBarArea);
        // The last argument asks for the change at once and not delayed, so the state saved below
        // already has it.
        frame->ShowControlBar(&frame->m_wndToolBar, FALSE, FALSE);
        frame->DockControlBar(&frame->m_wndDialogBar, AFX_IDW_DOCKBAR_BOTTOM);
        frame->ShowControlBar(&frame->m_wndStatusBar, FALSE, FALSE);
        // Saving comes before WM_CLOSE, because closing takes the frame and its bars away.
        frame->SaveBarState("CntrlBar");
        frame->SendMessage(WM_CLOSE);
        EXPECT_EQ(first.m_app.m_pMainWnd, nullptr) << "closing the main frame closed the document";
    }
    // The state is a summary section with the number of bars and one section for each bar, counted
    // from 0: three bars fill Bar0 to Bar2.
    EXPECT_EQ(profile.GetInt("test.prf", "CntrlBar-Summary", "Bars", 0), 3);
    EXPECT_EQ(profile.GetInt("test.prf", "CntrlBar-Bar2", "BarID", 0), static_cast<int>(ID_DIALOG_BAR));
    EXPECT_EQ(profile.GetInt("test.prf", "CntrlBar-Bar2", "DockBar", 0), static_cast<int>(AFX_IDW_DOCKBAR_BOTTOM));
    // The default of 1 is the opposite of what is expected, so a missing key fails the check.
    EXPECT_EQ(profile.GetInt("test.prf", "CntrlBar-Bar0", "Visible", 1), 0);

    CRun second(&profile);
    CTestFrame* frame = second.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->m_wndToolBar.IsVisible()) << "until the state is loaded, the bars are as made";
    frame->LoadBarState("CntrlBar");
    EXPECT_FALSE(frame->m_wndToolBar.IsVisible());
    EXPECT_FALSE(frame->m_wndStatusBar.IsVisible());
    EXPECT_TRUE(frame->m_wndDialogBar.IsVisible());
    EXPECT_EQ(second.AreaOf(frame->m_wndDialogBar), Qt::BottomToolBarArea);
    // The tool bar is hidden but still has its place, which loading must not change.
    EXPECT_EQ(second.AreaOf(frame->m_wndToolBar), Qt::TopToolBarArea);
}

TEST(Frame, ADamagedBarStateFallsBackOrIsIgnored)
{
    CMemoryProfile profile;
    CRun run(&profile);
    CTestFrame* frame = run.Frame();
    ASSERT_NE(frame, nullptr);
    frame->DockControlBar(&frame->m_wndDialogBar, AFX_IDW_DOCKBAR_LEFT);
    frame->SaveBarState("CntrlBar");
    // The bar is moved away after saving, so finding it on the left again can only come from the
    // load.
    frame->DockControlBar(&frame->m_wndDialogBar, AFX_IDW_DOCKBAR_TOP);

    // Without Qt's arrangement the per-bar keys still place the bars.
    profile.WriteString("test.prf", "CntrlBar-Summary", "Layout", "not hex at all");
    frame->LoadBarState("CntrlBar");
    EXPECT_EQ(run.AreaOf(frame->m_wndDialogBar), Qt::LeftToolBarArea);

    // A count no frame could have, or a side that does not exist, is not trusted.
    frame->DockControlBar(&frame->m_wndDialogBar, AFX_IDW_DOCKBAR_TOP);
    // The unreadable Layout from the step above is still there, so this load goes by the per-bar
    // keys, and the bar has to stay at the top where it was just docked.
    profile.WriteString("test.prf", "CntrlBar-Bar2", "DockBar", "12345");
    frame->LoadBarState("CntrlBar");
    EXPECT_EQ(run.AreaOf(frame->m_wndDialogBar), Qt::TopToolBarArea);
    profile.WriteString("test.prf", "CntrlBar-Summary", "Bars", "100000");
    CDockState state;
    // The state is read here without a frame, which shows that a count of 100000 leaves the list
    // empty and not filled up to some limit.
    state.LoadState("CntrlBar");
    EXPECT_TRUE(state.m_arrBarInfo.empty());

    // Saving fewer bars drops the sections of the others.
    profile.WriteString("test.prf", "CntrlBar-Bar7", "BarID", "99");
    profile.WriteString("test.prf", "CntrlBar-Bar3", "BarID", "98");
    frame->SaveBarState("CntrlBar");
    // The frame's three bars take Bar0 to Bar2, so Bar3 is the first section beyond them. The
    // default of 0 in place of 98 shows that it is gone.
    EXPECT_EQ(profile.GetInt("test.prf", "CntrlBar-Bar3", "BarID", 0), 0);
}

// A framed top-level window is placed and reported by one rectangle, its
// client area's, whichever call places it.
TEST(Frame, AWindowIsPlacedWhereItsRectangleSays)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "placed", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0));
    window.ShowWindow(SW_SHOWNORMAL);
    struct Case {
        const char* what;
        std::function<void()> place;
        CRect expected;
    };
    // The cases run in order on one window, and two build on the one before. Moving the 300 by 200
    // window to (60, 50) without a size gives {60, 50, 360, 250}, and 250 by 150 without a move
    // then gives {60, 50, 310, 200}. Another order needs other expected values.
    const Case cases[] = {
        {"SetWindowPos", [&] { window.SetWindowPos(nullptr, 40, 30, 300, 200, SWP_NOZORDER); }, {40, 30, 340, 230}},
        {"SetWindowPos, no size", [&] { window.SetWindowPos(nullptr, 60, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         {60, 50, 360, 250}},
        {"SetWindowPos, no move", [&] { window.SetWindowPos(nullptr, 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER); },
         {60, 50, 310, 200}},
        {"MoveWindow", [&] { window.MoveWindow(70, 80, 220, 120); }, {70, 80, 290, 200}},
    };
    for (const Case& c : cases) {
        c.place();
        // Lets the events that follow the placing arrive first, so that the rectangle is read
        // after they have had their effect.
        QCoreApplication::processEvents();
        CRect rect;
        window.GetWindowRect(&rect);
        EXPECT_EQ(rect, c.expected) << c.what;
    }
    window.DestroyWindow();
}

TEST(Frame, PlacementKeepsTheNormalRectangleOfAMaximisedWindow)
{
    CMemoryProfile profile;
    CRun run(&profile);
    CTestFrame* frame = run.Frame();
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOWNORMAL);
    // The normal rectangle is given together with the maximised state, so the frame has to
    // remember a rectangle it does not show at that moment.
    WINDOWPLACEMENT placement{sizeof(WINDOWPLACEMENT), 0, SW_SHOWMAXIMIZED, {}, {}, {40, 30, 440, 330}};
    ASSERT_TRUE(frame->SetWindowPlacement(&placement));
    EXPECT_TRUE(frame->IsZoomed());

    WINDOWPLACEMENT read{};
    ASSERT_TRUE(frame->GetWindowPlacement(&read));
    EXPECT_EQ(read.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // Reporting the rectangle on the screen would give the maximised size here, and a program that
    // saved it would lose the size to restore to.
    EXPECT_EQ(CRect(read.rcNormalPosition), CRect(40, 30, 440, 330));

    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(frame->IsZoomed());
}

TEST(Frame, AModifiedDocumentAsksBeforeItsFrameCloses)
{
    CMemoryProfile profile;
    CRun run(&profile);
    CTestFrame* frame = run.Frame();
    ASSERT_NE(frame, nullptr);
    frame->GetActiveDocument()->SetModifiedFlag();
    // Answers each message box with Cancel until Answer() changes that, and keeps the type each
    // one was given.
    wintest::MessageBoxRecorder asked(IDCANCEL);
    frame->SendMessage(WM_CLOSE);
    ASSERT_FALSE(asked.Types().empty());
    // The low four bits of a message box type choose the buttons. The icon and the default button
    // lie above them and are left out of the comparison.
    EXPECT_EQ(asked.Types().back() & 0x0F, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(run.m_app.m_pMainWnd, frame) << "Cancel keeps the frame";
    asked.Answer(IDNO);
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(run.m_app.m_pMainWnd, nullptr);
    FlushDeletes();
}

// Finds a row by the command id kept in its action's data, or gives null if no row has it. An
// action without data reads as 0, so 0 is no id to look for.
QAction* RowOf(QMenu* menu, UINT nID)
{
    for (QAction* action : menu->actions())
        if (action->data().toUInt() == nID)
            return action;
    return nullptr;
}

// While a menu row or a tool button is under the pointer, the first pane
// shows its command's prompt (the part before the button's tip); a row
// without one, the pointer leaving and the menu closing give the idle text
// back. Menus of the menu bar and pop-up menus of a child window alike.
TEST(Frame, ACommandsPromptShowsWhileItsRowOrButtonIsUnderThePointer)
{
    CMemoryProfile profile;
    CRun run(&profile);
    CTestFrame* frame = run.Frame();
    ASSERT_NE(frame, nullptr);
    CStatusBar& status = frame->m_wndStatusBar;
    EXPECT_EQ(status.GetPaneText(0), "Ready") << "idle from the start";

    QMenuBar* bar = static_cast<QMainWindow*>(frame->GetWidget())->menuBar();
    QAction* fileTitle = bar->actions().value(0);
    ASSERT_NE(fileTitle, nullptr);
    QMenu* file = fileTitle->menu();
    // A press on the title opens the menu without blocking, so the test can go on while it is
    // open. The pop-up menu further down does block.
    wintest::SendMouse(bar, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                       bar->actionGeometry(fileTitle).center());
    ASSERT_TRUE(file->isVisible());
    struct RowCase {
        UINT nID;
        const char* shown;
    };
    // The row without a prompt stands between two visits to one that has it, so the first prompt
    // has to be cleared and then come back.
    const RowCase rows[] = {{ID_FRAME_ONLY, "Only the frame"}, {ID_NOBODY, "Ready"}, {ID_FRAME_ONLY, "Only the frame"}};
    for (const RowCase& c : rows) {
        wintest::PointAtRow(file, RowOf(file, c.nID));
        EXPECT_EQ(status.GetPaneText(0), c.shown) << "row " << c.nID;
    }
    wintest::SendKey(file, Qt::Key_Escape);
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(status.GetPaneText(0), "Ready") << "the menu closed";

    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, ID_FRAME_ONLY, "Frame");
    CString shownInPopup;
    // TrackPopupMenu() returns only when the menu has closed, so the pointing and the closing are
    // queued ahead of it. If no menu came up, shownInPopup stays empty and the check below fails.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        wintest::PointAtRow(menu, RowOf(menu, ID_FRAME_ONLY));
        // Read while the menu is open, since closing it brings the idle text back.
        shownInPopup = status.GetPaneText(0);
        menu->close();
    });
    popup.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, frame->GetActiveView());
    EXPECT_EQ(shownInPopup, "Only the frame") << "a pop-up menu of the view";
    EXPECT_EQ(status.GetPaneText(0), "Ready");

    auto* tools = qobject_cast<QToolBar*>(frame->m_wndToolBar.GetWidget());
    ASSERT_NE(tools, nullptr);
    QWidget* button = tools->widgetForAction(tools->actions().value(0));
    ASSERT_NE(button, nullptr);
    wintest::PointerEnters(button);
    EXPECT_EQ(status.GetPaneText(0), "Shared by all") << "a tool button";
    wintest::PointerLeaves(button);
    EXPECT_EQ(status.GetPaneText(0), "Ready");
}

} // namespace

namespace {

TEST(Frame, AFrameAtTheDefaultPlaceTakesThreeQuartersOfTheScreen)
{
    // A frame window deletes itself once its window is destroyed, so both frames are made with new
    // and ended by DestroyWindow(), with no delete.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "default"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    CRect client;
    frame->GetClientRect(&client);
    // The client area is measured, without the border and title. The division rounds down: a width
    // of 1366 gives 1024.
    EXPECT_EQ(client.Width(), screen.width() * 3 / 4);
    EXPECT_EQ(client.Height(), screen.height() * 3 / 4);
    // A placed frame keeps its place; a popup keeps the size of its contents.
    auto* placed = new CFrameWnd;
    ASSERT_TRUE(placed->Create(nullptr, "placed", WS_OVERLAPPEDWINDOW, CRect(10, 20, 210, 170)));
    placed->GetClientRect(&client);
    // The rectangle given to Create() is that of the client area: 210 - 10 by 170 - 20 is the full
    // 200 by 150.
    EXPECT_EQ(client, CRect(0, 0, 200, 150));
    placed->DestroyWindow();
    frame->DestroyWindow();
}

} // namespace
