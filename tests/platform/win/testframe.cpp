/*
 * Implements the small application that the frame tests drive. Command maps tie the ids to
 * handlers in the view, document, frame and application, and each command handler adds a line to
 * one shared log, from which a test reads who took a command. Update handlers log nothing; they
 * leave their mark on the menu items, buttons and panes themselves. The frame builds its menu and
 * bars in OnCreate, and NewTestTemplate ties document, frame and view together.
 */
#include "testframe.h"

#include "platform/core/archive.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/recentfilelist.h"

namespace wintest {

// A static inside the function is made at the first call, so the order in which source files are
// initialised does not matter. The log lives as long as the program and nothing here empties it; a
// test that wants only its own entries must clear it first.
std::vector<std::string>& CommandLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace {

// Log("frame", 2005) adds "frame 2005"; tests compare these strings, so the format must stay.
void Log(const char* who, UINT nID) { CommandLog().push_back(std::string(who) + " " + std::to_string(nID)); }

} // namespace

// ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

BEGIN_COMMAND_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_COMMAND(ID_DOC_ONLY, OnDocOnly)
    ON_UPDATE_COMMAND_UI(ID_SHARED, OnUpdateShared)
    ON_UPDATE_COMMAND_UI(ID_DOC_ONLY, OnUpdateDocOnly)
END_COMMAND_MAP()

void CTestDoc::Serialize(CArchive& ar)
{
    // Loading replaces the old content, hence the Empty first. The lines are then joined with
    // nothing put between them until ReadString reports the end.
    if (ar.IsLoading()) {
        m_strContent.Empty();
        CString line;
        while (ar.ReadString(line))
            m_strContent += line;
    } else {
        ar.WriteString(m_strContent);
    }
}

void CTestDoc::OnShared() { Log("document", ID_SHARED); }
void CTestDoc::OnDocOnly() { Log("document", ID_DOC_ONLY); }
// Neither the view nor the frame has an update handler for 1000, so this one decides how the
// command looks, although the view has a command handler for it.
void CTestDoc::OnUpdateShared(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CTestDoc::OnUpdateDocOnly(CCmdUI* pCmdUI) { pCmdUI->SetText("Document only"); }

// ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_COMMAND_MAP(CTestView, CView)
    ON_COMMAND(ID_SHARED, OnShared)
END_COMMAND_MAP()

void CTestView::OnInitialUpdate()
{
    // Counted before the base class runs, so anything it sets off already sees the new number.
    ++m_nInitialUpdates;
    CView::OnInitialUpdate();
}

void CTestView::OnShared() { Log("view", ID_SHARED); }

// ---------------------------------------------------------------------------

namespace {

// The prompts of two commands (one with a button's tip after it) and the
// idle text.
const CStringTableEntry kPrompts[] = {
    {ID_SHARED, "Shared by all\nShared"},
    {ID_FRAME_ONLY, "Only the frame"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
};
// An object and not a call, so the prompts are registered during static initialisation and no test
// has to ask for it.
const CStringTableRegistration kPromptTable(kPrompts, std::size(kPrompts));

// Each caption is the item's own command id as text, so a button can be told by what it shows.
const CDlgItem kDialogBarItems[] = {
    {ID_BAR_BUTTON, CDlgItem::PushButton, "4000", 0, 0, 0},
    {ID_APP_ONLY, CDlgItem::PushButton, "1003", 0, 0, 1},
    {ID_SHARED, CDlgItem::PushButton, "1000", 0, 1, 0},
    {ID_FRAME_ONLY, CDlgItem::CheckBox, "1002", 0, 1, 1},
};
// The frame passes the same 130 to Create; the number is written in both places, so change them
// together.
const CDlgTemplate kDialogBar{130, "", kDialogBarItems};

} // namespace

CTestDialogBar::CTestDialogBar() : CDialogBar(kDialogBar) {}

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

BEGIN_COMMAND_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_COMMAND(ID_DOC_ONLY, OnDocOnly)
    ON_COMMAND(ID_FRAME_ONLY, OnFrameOnly)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnUpdateRange)
    ON_UPDATE_COMMAND_UI(ID_FRAME_ONLY, OnUpdateFrameOnly)
    ON_UPDATE_COMMAND_UI(ID_PANE, OnUpdatePane)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFiles)
END_COMMAND_MAP()

int CTestFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class goes first, and its failure is passed on: -1 from OnCreate makes the creation
    // of the window fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    CMenu file;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, ID_SHARED, "Shared");
    file.AppendMenu(MF_STRING, ID_DOC_ONLY, "Doc");
    file.AppendMenu(MF_STRING, ID_FRAME_ONLY, "Frame");
    // No command map here has an entry for 1004, so this item shows what becomes of a command
    // without a handler.
    file.AppendMenu(MF_STRING, ID_NOBODY, "Nobody");
    file.AppendMenu(MF_SEPARATOR);
    // Marks where the recent files go; OnUpdateRecentFiles hands this item to the list, which
    // fills in the names.
    file.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    CMenu view;
    view.CreatePopupMenu();
    view.AppendMenu(MF_STRING, ID_VIEW_TOOLBAR, "Tool bar");
    view.AppendMenu(MF_STRING, ID_VIEW_STATUS_BAR, "Status bar");
    m_menu.CreateMenu();
    // Detach hands the popup over to m_menu. Without it the local CMenu would destroy the popup
    // when OnCreate returns.
    m_menu.AppendMenu(MF_POPUP, file.Detach(), "&File");
    m_menu.AppendMenu(MF_POPUP, view.Detach(), "&View");
    SetMenu(&m_menu);

    // The 6 given to SetButtons below counts the separator too, as the 3 for the indicators does;
    // adding an entry means changing the number. The last button is 2003, inside the frame's
    // range.
    const UINT buttons[] = {ID_SHARED, ID_SEPARATOR, ID_FRAME_ONLY, ID_NOBODY, ID_APP_ONLY, ID_RANGE_FIRST + 3};
    const UINT indicators[] = {ID_SEPARATOR, ID_PANE, ID_INDICATOR_CAPS};
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
        !m_wndToolBar.SetButtons(buttons, 6))
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3))
        return -1;
    if (!m_wndDialogBar.Create(this, 130, CBRS_TOP | CBRS_BORDER_BOTTOM, ID_DIALOG_BAR))
        return -1;
    // Each bar and the frame itself must allow docking before DockControlBar is called. The tool
    // bar is docked before the dialog bar.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndDialogBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    DockControlBar(&m_wndDialogBar);
    return 0;
}

void CTestFrame::OnShared() { Log("frame", ID_SHARED); }
void CTestFrame::OnDocOnly() { Log("frame", ID_DOC_ONLY); }
void CTestFrame::OnFrameOnly() { Log("frame", ID_FRAME_ONLY); }
// One handler serves the eleven ids from 2000 to 2010, so the id comes as a parameter and the log
// shows which one was meant.
void CTestFrame::OnRange(UINT nID) { Log("frame", nID); }
// 2 is the undetermined state between unchecked (0) and checked (1).
void CTestFrame::OnUpdateRange(CCmdUI* pCmdUI) { pCmdUI->SetCheck(2); }
void CTestFrame::OnUpdateFrameOnly(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
void CTestFrame::OnUpdatePane(CCmdUI* pCmdUI) { pCmdUI->SetText("ready"); }

void CTestFrame::OnUpdateRecentFiles(CCmdUI* pCmdUI)
{
    // Without an application or a list of recent files the menu item stays as it was made.
    if (CWinApp* app = AfxGetApp(); app && app->m_pRecentFileList)
        app->m_pRecentFileList->UpdateMenu(pCmdUI);
}

// ---------------------------------------------------------------------------

BEGIN_COMMAND_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_APP_ONLY, OnAppOnly)
END_COMMAND_MAP()

CTestApp::CTestApp(CProfileStore* pProfile) : CWinApp("TestApp")
{
    m_pszProfileName = "test.prf";
    // The caller supplies the store, so each test decides where the application's settings are
    // read and written.
    SetProfileStore(pProfile);
}

void CTestApp::OnAppOnly() { Log("application", ID_APP_ONLY); }

// Returns a new object that nothing here keeps; the caller has to pass it on to an owner or delete
// it.
CSingleDocTemplate* NewTestTemplate()
{
    return new CSingleDocTemplate(128, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView));
}

} // namespace wintest
