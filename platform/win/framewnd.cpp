#include "framewnd.h"

#include "document.h"
#include "keyboard.h"
#include "menu.h"
#include "menuwidgets.h"
#include "statusbar.h"
#include "view.h"
#include "winapp.h"
#include "wndwidget.h"

#include "platform/text/qtext.h"

#include <QtGui/QStatusTipEvent>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The dock sides in the order a bar without a side is docked to.
struct DockSide {
    DWORD align;
    UINT dockBarID;
    Qt::ToolBarArea area;
};
constexpr DockSide kDockSides[] = {
    {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP, Qt::TopToolBarArea},
    {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM, Qt::BottomToolBarArea},
    {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT, Qt::LeftToolBarArea},
    {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT, Qt::RightToolBarArea},
};

Qt::ToolBarAreas AreasOf(DWORD dwAlign)
{
    Qt::ToolBarAreas areas;
    for (const DockSide& side : kDockSides)
        if (dwAlign & side.align)
            areas |= side.area;
    return areas;
}

// Set on a bar's tool bar once DockControlBar docked it.
constexpr const char* kDockedProperty = "kivDocked";

// Docks the bar at the end of the area, on a row of its own, as the old
// frame docked each bar it was given without a place; the user may drag
// bars together.
void AddBar(QMainWindow* window, QToolBar* tool, Qt::ToolBarArea area)
{
    const QList<QToolBar*> bars = window->findChildren<QToolBar*>();
    if (std::any_of(bars.begin(), bars.end(), [&](QToolBar* other) {
            return other != tool && !other->isFloating() && window->toolBarArea(other) == area;
        }))
        window->addToolBarBreak(area);
    window->addToolBar(area, tool);
}

UINT KeyOfIndicator(UINT nID)
{
    switch (nID) {
    case ID_INDICATOR_CAPS:
        return VK_CAPITAL;
    case ID_INDICATOR_NUM:
        return VK_NUMLOCK;
    case ID_INDICATOR_SCRL:
        return VK_SCROLL;
    default:
        return VK_KANA;
    }
}

// The frame's window shows the status tips that reach it (a menu row or a
// button under the pointer) in the frame's first pane, not as Qt's passing
// message over the panes, so the pane holds what shows.
class CFrameWidget : public CWndWidget<QMainWindow> {
public:
    using CWndWidget::CWndWidget;

protected:
    bool event(QEvent* event) override
    {
        // The old window system gave an activated window the keyboard,
        // which the frame passes on to its view (OnSetFocus); Qt gives it
        // back to the widget that had it last in the window, and to none
        // when there is none, so that the keys would reach no view until
        // the person clicked one.
        if (event->type() == QEvent::WindowActivate && m_pWnd) {
            if (const QWidget* last = focusWidget(); !last || !last->isVisible())
                m_pWnd->SetFocus();
        }
        if (event->type() == QEvent::StatusTip) {
            if (auto* frame = static_cast<CFrameWnd*>(m_pWnd))
                frame->ShowPrompt(platform::text::FromQString(static_cast<QStatusTipEvent*>(event)->tip()).c_str());
            return true;
        }
        return CWndWidget::event(event);
    }

    // A right click on a bar reaches the frame's own WM_CONTEXTMENU and no
    // more: Qt's menu of every bar would show and hide bars behind the
    // frame's back (rulers the layer hides, a script's bar with no
    // script), with rows for bars that have no title.
    QMenu* createPopupMenu() override { return nullptr; }
};

} // namespace

BEGIN_COMMAND_MAP(CFrameWnd, CWnd)
    ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnViewBar)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_KANA, OnUpdateKeyIndicator)
END_COMMAND_MAP()

CFrameWnd::CFrameWnd(const CModuleState& module) : m_module(module) {}

CFrameWnd::~CFrameWnd()
{
    // Bars that outlive the frame's window must not point back at it.
    for (CControlBar* bar : m_listControlBars)
        bar->m_pDockSite = nullptr;
}

BOOL CFrameWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, const char*, DWORD dwExStyle, CCreateContext* pContext)
{
    m_strTitle = lpszWindowName;
    const CRect area(rect);
    const bool defaultPlace = area.left == CW_USEDEFAULT;
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle & ~WS_CHILD, area.left, area.top,
                    defaultPlace ? CW_USEDEFAULT : area.Width(), defaultPlace ? CW_USEDEFAULT : area.Height(),
                    pParentWnd ? pParentWnd->GetSafeHwnd() : 0, 0, pContext);
}

BOOL CFrameWnd::LoadFrame(UINT, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    const CWinApp* app = AfxGetApp();
    return Create(nullptr, app ? app->m_pszAppName.GetString() : nullptr, dwDefaultStyle, rectDefault, pParentWnd,
                  nullptr, 0, pContext);
}

QWidget* CFrameWnd::CreateWidget(const CREATESTRUCT&, QWidget* pParent)
{
    auto* window = new CFrameWidget(this, false, pParent);
    window->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    return window;
}

void CFrameWnd::AddChildWidget(CWnd* pChild, UINT nID)
{
    auto* window = static_cast<QMainWindow*>(GetWidget());
    if (auto* bar = dynamic_cast<CControlBar*>(pChild)) {
        if (auto* status = qobject_cast<QStatusBar*>(bar->GetWidget())) {
            window->setStatusBar(status);
        } else if (QToolBar* tool = bar->GetToolBarWidget()) {
            Qt::ToolBarArea area = Qt::TopToolBarArea;
            for (const DockSide& side : kDockSides)
                if (bar->m_dwBarStyle & side.align) {
                    area = side.area;
                    break;
                }
            AddBar(window, tool, area);
        }
        return;
    }
    if (nID == AFX_IDW_PANE_FIRST)
        window->setCentralWidget(pChild->GetWidget());
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (!OnCreateClient(lpCreateStruct, pContext))
        return -1;
    OnUpdateFrameTitle(TRUE);
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    // A view that fails to be made deletes itself, as its window ends.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* previous = m_pViewActive;
    if (pViewNew == previous)
        return;
    m_pViewActive = pViewNew;
    if (bNotify && previous)
        previous->OnActivateView(FALSE, pViewNew, previous);
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, previous);
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

// The bars are asked their sizes again; Qt's main window places them.
void CFrameWnd::RecalcLayout(BOOL)
{
    for (CControlBar* bar : m_listControlBars)
        if (QWidget* widget = bar->GetWidget())
            widget->updateGeometry();
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
        nCmdShow = !IsWindowVisible() ? SW_SHOWNORMAL : IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    if (nCmdShow != SW_HIDE)
        SetForegroundWindow();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    if (!m_pViewActive) {
        if (auto* view = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST)))
            SetActiveView(view, FALSE);
    }
    if (bMakeVisible) {
        std::vector<CView*> views;
        if (pDoc) {
            POSITION pos = pDoc->GetFirstViewPosition();
            while (pos)
                if (CView* view = pDoc->GetNextView(pos); view->GetParentFrame() == this)
                    views.push_back(view);
        }
        for (CView* view : views)
            view->OnInitialUpdate();
        int nCmdShow = -1;
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
            nCmdShow = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (m_pViewActive)
            m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString title = m_strTitle;
    if (title.IsEmpty())
        if (const CWinApp* app = AfxGetApp())
            title = app->m_pszAppName;
    if (CDocument* doc = GetActiveDocument(); bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc)
        title = title.IsEmpty() ? doc->GetTitle() : doc->GetTitle() + " - " + title;
    SetWindowText(title);
}

void CFrameWnd::SetTitle(const char* lpszTitle)
{
    m_strTitle = lpszTitle;
    OnUpdateFrameTitle(TRUE);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI) {
        OnIdleUpdateCmdUI();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    if (m_pViewActive)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnClose()
{
    if (QueryCloseFrame())
        CloseFrame();
}

BOOL CFrameWnd::QueryCloseFrame()
{
    if (CDocument* doc = GetActiveDocument())
        return doc->CanCloseFrame(this);
    CWinApp* app = AfxGetApp();
    return !app || app->m_pMainWnd != this || app->SaveAllModified();
}

void CFrameWnd::CloseFrame()
{
    CDocument* doc = GetActiveDocument();
    const HWND hWnd = GetSafeHwnd();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Closing the documents destroys their frames, this one among them.
        app->CloseAllDocuments(FALSE);
        if (!::IsWindow(hWnd))
            return;
    } else if (doc && doc->m_bAutoDelete) {
        POSITION pos = doc->GetFirstViewPosition();
        bool otherFrame = false;
        while (pos)
            if (doc->GetNextView(pos)->GetParentFrame() != this)
                otherFrame = true;
        if (!otherFrame) {
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::PostNcDestroy() { delete this; }

// ---------------------------------------------------------------------------
// Menus

BOOL CFrameWnd::SetMenu(CMenu* pMenu)
{
    m_hMenu = pMenu ? pMenu->GetSafeHmenu() : 0;
    DrawMenuBar();
    return TRUE;
}

CMenu* CFrameWnd::GetMenu() const { return CMenu::FromHandle(m_hMenu); }

void CFrameWnd::DrawMenuBar()
{
    auto* window = static_cast<QMainWindow*>(GetWidget());
    if (!window)
        return;
    QMenuBar* bar = window->menuBar();
    FillMenuBar(bar, m_hMenu, GetSafeHwnd());
    bar->setVisible(m_hMenu != 0);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || !pPopupMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        state.m_pSubMenu = nullptr;
        if (state.m_nID == 0)
            continue;  // a separator
        if (state.m_nID == 0xFFFFFFFF) {
            // A sub-menu's item follows the handler of the sub-menu's first
            // command, but never grays by itself.
            state.m_pSubMenu = pPopupMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!state.m_pSubMenu)
                continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == 0xFFFFFFFF)
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // A handler that took items out leaves the index behind them.
        const auto count = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= std::min(state.m_nIndex, state.m_nIndexMax - count);
            while (state.m_nIndex < count &&
                   pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

// ---------------------------------------------------------------------------
// Control bars

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
        m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) { std::erase(m_listControlBars, pBar); }

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : m_listControlBars)
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    return nullptr;
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    for (CControlBar* bar : m_listControlBars)
        if (QToolBar* tool = bar->GetToolBarWidget())
            tool->setAllowedAreas(AreasOf(bar->m_dwDockStyle & m_dwDockStyle));
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, const RECT*)
{
    QToolBar* tool = pBar ? pBar->GetToolBarWidget() : nullptr;
    if (!tool)
        return;
    const DWORD allowed = pBar->m_dwDockStyle & m_dwDockStyle;
    tool->setAllowedAreas(AreasOf(allowed));
    const DockSide* chosen = nullptr;
    for (const DockSide& side : kDockSides)
        if (nDockBarID ? side.dockBarID == nDockBarID : (allowed & side.align) != 0) {
            chosen = &side;
            break;
        }
    if (!chosen)
        return;
    // A bar docked already at that side keeps its place: adding it again
    // would take it out of the row it stands in (the user's, or a saved
    // layout's) and put it at the end.
    auto* window = static_cast<QMainWindow*>(GetWidget());
    if ((tool->property(kDockedProperty).toBool() || m_bBarsArranged) && !tool->isFloating() &&
        window->toolBarArea(tool) == chosen->area) {
        RecalcLayout();
        return;
    }
    AddBar(window, tool, chosen->area);
    tool->setProperty(kDockedProperty, true);
    if (!pBar->IsVisible())
        tool->hide();
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar)
        return;
    if (bDelay) {
        pBar->m_nDelayedShow = bShow ? 1 : 0;
        return;
    }
    ApplyBarShow(pBar, bShow);
    RecalcLayout();
}

void CFrameWnd::ApplyBarShow(CControlBar* pBar, BOOL bShow)
{
    pBar->m_nDelayedShow = -1;
    if (QWidget* widget = pBar->GetWidget())
        widget->setVisible(bShow != FALSE);
}

void CFrameWnd::SetMessageText(const char* lpszText)
{
    if (auto* status = dynamic_cast<CStatusBar*>(GetMessageBar()))
        status->SetPaneText(0, lpszText);
}

CWnd* CFrameWnd::GetMessageBar() { return GetControlBar(AFX_IDW_STATUS_BAR); }

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    rMessage.LoadString(m_module, nID);
    if (const int newline = rMessage.Find('\n'); newline >= 0)
        rMessage = rMessage.Left(newline);
}

void CFrameWnd::ShowPrompt(const CString& prompt)
{
    CString text = prompt;
    if (text.IsEmpty())
        GetMessageString(AFX_IDS_IDLEMESSAGE, text);
    SetMessageText(text);
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    bool shown = false;
    for (CControlBar* bar : m_listControlBars)
        if (bar->m_nDelayedShow >= 0) {
            ApplyBarShow(bar, bar->m_nDelayedShow);
            shown = true;
        }
    if (shown)
        RecalcLayout();
    // A handler may add or remove bars: walk a copy.
    const std::vector<CControlBar*> bars = m_listControlBars;
    for (CControlBar* bar : bars)
        if (bar->GetWidget() && !bar->GetWidget()->isHidden())
            bar->OnUpdateCmdUI(this, TRUE);
}

void CFrameWnd::OnViewBar(UINT nID) { OnBarCheck(nID); }

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    if (CControlBar* bar = GetControlBar(pCmdUI->m_nID)) {
        pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
        return;
    }
    pCmdUI->ContinueRouting();
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetKeyState(static_cast<int>(KeyOfIndicator(pCmdUI->m_nID))) & 1);
}
