#pragma once
// A small program of the framework's shape for the frame tests: an
// application, a document, a view and a frame with a menu, a tool bar, a
// status bar and a dialog bar, each taking some of the same commands so
// that the routing shows who gets them first.
//
// Commands: 1000 view, document, frame; 1001 document, frame; 1002 frame;
// 1003 application; 1004 nobody; 2000-2010 frame (a range, shown half
// checked). 1000 and 1002 have prompts, and the frame an idle text.

#include "support/winsupport.h"

#include "platform/win/dialogbar.h"
#include "platform/win/doctemplate.h"
#include "platform/win/document.h"
#include "platform/win/framewnd.h"
#include "platform/win/menu.h"
#include "platform/win/statusbar.h"
#include "platform/win/toolbar.h"
#include "platform/win/view.h"
#include "platform/win/winapp.h"

#include <string>
#include <vector>

namespace wintest {

enum : UINT {
    ID_SHARED = 1000,
    ID_DOC_ONLY = 1001,
    ID_FRAME_ONLY = 1002,
    ID_APP_ONLY = 1003,
    ID_NOBODY = 1004,
    ID_RANGE_FIRST = 2000,
    ID_RANGE_LAST = 2010,
    ID_PANE = 3000,
    ID_BAR_BUTTON = 4000,
    ID_DIALOG_BAR = 138,
};

// Who handled which command, in order ("view 1000", "frame 2005" ...).
std::vector<std::string>& CommandLog();

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    void Serialize(CArchive& ar) override;
    CString m_strContent;

protected:
    void OnShared();
    void OnDocOnly();
    void OnUpdateShared(CCmdUI* pCmdUI);
    void OnUpdateDocOnly(CCmdUI* pCmdUI);
    DECLARE_COMMAND_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    int m_nInitialUpdates = 0;

protected:
    void OnShared();
    DECLARE_COMMAND_MAP()
};

// A declared dialog bar: a push button nobody handles, one the application
// handles, one the document's update handler grays, and a check box the
// frame's handler checks.
class CTestDialogBar : public CDialogBar {
public:
    CTestDialogBar();
};

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    CTestDialogBar m_wndDialogBar;
    CMenu m_menu;  // File: 1000 1001 1002 1004 --- recent files; View: tool bar, status bar

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnShared();
    void OnDocOnly();
    void OnFrameOnly();
    void OnRange(UINT nID);
    void OnUpdateRange(CCmdUI* pCmdUI);
    void OnUpdateFrameOnly(CCmdUI* pCmdUI);
    void OnUpdatePane(CCmdUI* pCmdUI);
    void OnUpdateRecentFiles(CCmdUI* pCmdUI);
    DECLARE_COMMAND_MAP()
};

class CTestApp : public CWinApp {
public:
    explicit CTestApp(CProfileStore* pProfile);

protected:
    void OnAppOnly();
    DECLARE_COMMAND_MAP()
};

// The template of the trio, as InitInstance adds it.
CSingleDocTemplate* NewTestTemplate();

} // namespace wintest
