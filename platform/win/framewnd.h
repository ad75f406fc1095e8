#pragma once
// CFrameWnd: a top-level window over a QMainWindow that holds a view in its
// middle, a menu bar, and control bars (tool bars, dialog bars, the status
// bar) docked around it.
//
// Commands go to the active view (and through it to the document) first,
// then to the frame, then to the application. Before a menu of the frame
// shows, the update handlers of its items run; on idle, those of the bars'
// buttons and panes. A frame made by a document template deletes itself
// when its window is destroyed. User-interface thread only.

#include "commandids.h"
#include "controlbar.h"
#include "wnd.h"

#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <vector>

class CDockState;
class CDocTemplate;
class CDocument;
class CView;

// What a frame's window needs to make its view.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// The frame's title shows the document's.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    // The module whose string table holds the prompts of the frame's
    // commands: the one that makes the frame.
    explicit CFrameWnd(const CModuleState& module = AfxGetModuleState());
    ~CFrameWnd() override;

    using CWnd::Create;
    BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, const char* lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // The frame of a document template. The menu, icon and title of resource
    // nIDResource join here once the module's resources exist.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // A default place and size, chosen by the window system.
    static const CRect rectDefault;

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active; a frame without child frames is its own.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Shows the frame (nCmdShow -1: as it is, or normal when hidden) and brings it up.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Makes the views' first update and shows the frame.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void SetTitle(const char* lpszTitle);
    const CString& GetTitle() const { return m_strTitle; }

    // The menu bar shows pMenu, which the caller keeps; DrawMenuBar shows its changes.
    BOOL SetMenu(CMenu* pMenu);
    CMenu* GetMenu() const;
    void DrawMenuBar();
    // Items without an update handler are grayed when no command handler exists.
    BOOL m_bAutoMenuEnable = TRUE;

    // Control bars. nDockBarID is AFX_IDW_DOCKBAR_TOP ... or 0 for the first
    // side the bar and the frame both allow; once the bars' places were
    // restored, a bar docked again at the side it is docked at keeps its
    // place there. A delayed show or hide waits for the next idle pass.
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, const RECT* lpRect = nullptr);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_listControlBars; }
    // The bars' places and visibility, in the application's profile under
    // "<profile>-Summary" and "<profile>-Bar<n>".
    void SaveBarState(const char* lpszProfileName) const;
    void LoadBarState(const char* lpszProfileName);
    void GetDockState(CDockState& state) const;
    void SetDockState(const CDockState& state);
    // The status bar's first pane.
    void SetMessageText(const char* lpszText);
    CWnd* GetMessageBar();
    // The prompt of command nID, shown in the first pane while its menu row
    // or button is under the pointer: its string up to the first "\n" (the
    // rest is the button's tip); empty without a string. The idle text is
    // the prompt of AFX_IDS_IDLEMESSAGE.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    // A prompt in the first pane; an empty one puts the idle text back.
    void ShowPrompt(const CString& prompt);

    // Applies delayed shows and updates the bars (on idle).
    void OnIdleUpdateCmdUI();
    // Default handling of ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR: the bar of
    // that identifier shows or hides; its item is checked while it shows.
    BOOL OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;
    void AddChildWidget(CWnd* pChild, UINT nID) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // WM_CLOSE: the framework's questions (QueryCloseFrame), then the close
    // (CloseFrame).
    void OnClose() override;
    // What the framework asks before the frame closes: the active document
    // whether to save its changes, or, for the main window without one,
    // every document. FALSE when one of them was refused.
    BOOL QueryCloseFrame();
    // Closes the frame and, for the main window, the documents, asking
    // nothing more: a frame that asks its own questions first asks them all
    // before it lets anything go.
    void CloseFrame();
    void OnSize(UINT nType, int cx, int cy) override;
    // The keyboard that reaches the frame goes on to its active view.
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
    void PostNcDestroy() override;
    void OnViewBar(UINT nID);
    // The lock and kana indicators are lit while their key's toggle is on.
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    DECLARE_COMMAND_MAP()

private:
    friend class CControlBar;
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    void ApplyBarShow(CControlBar* pBar, BOOL bShow);

    const CModuleState& m_module;
    CView* m_pViewActive = nullptr;
    HMENU m_hMenu = 0;
    CString m_strTitle;
    DWORD m_dwDockStyle = 0;
    // The bars stand where a saved layout put them.
    bool m_bBarsArranged = false;
    std::vector<CControlBar*> m_listControlBars;
};
