#pragma once
// CWnd: a window of the framework over a QWidget.
//
// Every window has a 32-bit handle from the process-wide window table and,
// when it is a child, its identifier as the widget's objectName ("1012"), by
// which GetDlgItem and tests find it. Qt's events reach the window as the
// messages the handlers expect (client coordinates, MK_ flags, a signed
// wheel delta with the point on the screen, virtual-key codes) through
// WindowProc, whose default calls the handler members below; a class handles
// its own private messages by overriding WindowProc with one switch and
// passing the rest to its base.
//
// A window that paints itself keeps a backing image of its client area. The
// paint handler draws into the image (between BeginPaint and EndPaint) only
// when something was invalidated, and the screen only ever gets a copy of
// the image, so drawing outside a paint (rubber bands, marks over a hosted
// control) lands on the same image and tests read it without a display.
// The drawing layer's CDC connects here (windowdc.h): a CPaintDC is a CDC
// on the backing image, clipped to GetPaintRegion, between BeginPaint and
// EndPaint; GetDC and ReleaseDC are a CClientDC on the image, which shows
// what it drew when it is released.
//
// The client area excludes the window's own scroll bars, which sit at the
// right and bottom edges, so client coordinates start at the widget's
// corner. A top-level window's rectangle is its client rectangle: the frame
// around it belongs to the window system.
//
// A window object of a control class (a list, a tree, a combo box) may
// also take over a control that a dialog already made, by identifier
// (SubclassDlgItem, DDX_Control): it then stands for that window, keeps its
// handle, and ends with it without being deleted.
//
// A window object may hold a control instead of a window of its own
// (CreateControl): it then stands for the control's window, so that its
// calls place, show, paint and message that window, and it calls the
// control by dispatch identifier.
//
// Destroying a window destroys its children first. A window object may
// outlive its window; PostNcDestroy runs last and may delete the object.
// User-interface thread only, except PostMessage (any thread) and
// SendMessage (waits when called from another thread).

#include "cmdtarget.h"
#include "messages.h"
#include "winmsg.h"

#include "platform/com/dispargs.h"
#include "platform/core/cstring.h"
#include "platform/core/rect.h"

#include <memory>
#include <vector>

class QImage;
class QObject;
class QRegion;
class QWidget;
class CClientDC;
class CDC;
class CFont;
class CFrameWnd;
class CPendingWindows;
class CDC;
class CMenu;
class CRgn;
class CScrollBar;  // the scroll-bar control; handlers get NULL for a window's own bars
class CWndBridge;
class CWndPaint;
class CWndScrollBars;
class CWndTimers;
class COleControlSite;
struct CCreateContext;

enum : DWORD {
    WS_OVERLAPPED = 0x00000000,
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_MINIMIZE = 0x20000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_CLIPCHILDREN = 0x02000000,
    WS_MAXIMIZE = 0x01000000,
    WS_CAPTION = 0x00C00000,
    WS_BORDER = 0x00800000,
    WS_DLGFRAME = 0x00400000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_GROUP = 0x00020000,
    WS_TABSTOP = 0x00010000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
    WS_OVERLAPPEDWINDOW = 0x00CF0000,
};

enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_MAXIMIZE = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
    SW_SHOWDEFAULT = 10,
};

enum : UINT {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_NOREDRAW = 0x0008,
    SWP_NOACTIVATE = 0x0010,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
};

enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };

enum : UINT {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

enum : UINT {
    SIF_RANGE = 0x0001,
    SIF_PAGE = 0x0002,
    SIF_POS = 0x0004,
    SIF_DISABLENOSCROLL = 0x0008,
    SIF_TRACKPOS = 0x0010,
    SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS,
};

// A position or size the window system picks.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

struct CREATESTRUCT {
    void* lpCreateParams;
    UINT hMenu;  // a child window's identifier
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    DWORD style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct PAINTSTRUCT {
    BOOL fErase;
    RECT rcPaint;
};

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// What WM_DROPFILES carries: the files dropped (local paths, in the code
// page of the system's text), in the order the dropping program gave them.
// Valid while the message is handled.
using HDROP = const std::vector<CString>*;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The window of a handle; NULL when the handle is no window.
    static CWnd* FromHandle(HWND hWnd);
    // The window of a widget. A plain Qt control (an edit, a button laid out
    // in a dialog) gets a window object that lives as long as the widget.
    static CWnd* FromWidget(QWidget* widget);
    QWidget* GetWidget() const { return m_pWidget; }
    // This object, which has no window yet, takes over the window of the
    // handle, or the parent's child nID; FALSE when the window already has
    // an object of its own (one made it or took it over before).
    BOOL SubclassWindow(HWND hWnd);
    // The object has just taken over a control's window (SubclassWindow).
    virtual void PreSubclassWindow();
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // Creation and destruction. The window-class name is not kept: windows are
    // found by handle or identifier, and the single-instance hand-over by the
    // frame's local socket.
    virtual BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, int x,
                  int y, int nWidth, int nHeight, HWND hWndParent, UINT nIDorHMenu, void* lpParam = nullptr);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PostNcDestroy();
    // Sees input and posted messages before they are handled; TRUE swallows them.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled.
    LRESULT Default();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The message being handled on the user-interface thread.
    static const MSG* GetCurrentMessage();

    // Identity and relations.
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    CFrameWnd* GetParentFrame() const;
    CWnd* GetTopLevelParent() const;
    // The active window is this window's top-level window or one that
    // window owns, however deep (its dialogs, their boxes): FALSE while
    // another program's window is in front.
    BOOL IsOwnWindowActive() const;
    BOOL IsChild(const CWnd* pWnd) const;
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    // Files dropped from another program (a file manager) on the window or
    // on a child that takes none itself come as WM_DROPFILES.
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // The picture the window system shows for a top-level window (its
    // title bar, the task list); the icon stays the caller's.
    void SetIcon(DWORD hIcon, BOOL bBigIcon);

    // Text.
    void SetWindowText(const char* lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, const char* lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // Checks nIDCheckButton and clears the other buttons of nIDFirstButton
    // to nIDLastButton (all of them for an identifier outside that range).
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    // The font the window's text is shown in; NULL (or a font never made)
    // puts back the one it had from its parent. The caller keeps the font
    // while the window uses it; GetFont hands back the font last set, NULL
    // while the window shows the font it had from its parent.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // Showing, placing and state.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(const RECT* lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetClientRect(RECT* lpRect) const;
    // In screen coordinates.
    void GetWindowRect(RECT* lpRect) const;
    void ClientToScreen(POINT* lpPoint) const;
    void ClientToScreen(RECT* lpRect) const;
    void ScreenToClient(POINT* lpPoint) const;
    void ScreenToClient(RECT* lpRect) const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    // A top-level window comes up with the windows it owns above it
    // (windowstack.h).
    void BringWindowToTop();
    BOOL SetForegroundWindow();
    CWnd* SetFocus();
    static CWnd* GetFocus();
    // The top-level window that has the user's input; NULL when none of the
    // program's has.
    static CWnd* GetActiveWindow();

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const RECT* lpRect, BOOL bErase = TRUE);
    // A NULL region invalidates the whole client area.
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(const RECT* lpRect);
    // Paints what is invalid now, when the window is visible.
    void UpdateWindow();
    // The bounding rectangle of what is invalid; FALSE when nothing is.
    BOOL GetUpdateRect(RECT* lpRect, BOOL bErase = FALSE);
    // Moves the image of the client area (or of lpRect) and invalidates what
    // that uncovers.
    void ScrollWindow(int xAmount, int yAmount, const RECT* lpRect = nullptr, const RECT* lpClipRect = nullptr);
    // Between BeginPaint and EndPaint the paint handler draws the invalid part
    // into the backing image; EndPaint marks it valid and shows it.
    void BeginPaint(PAINTSTRUCT* lpPaint);
    void EndPaint(const PAINTSTRUCT* lpPaint);
    // What a paint in progress may draw on: drawing is clipped to it, as a
    // paint's device context was.
    const QRegion& GetPaintRegion() const;
    // The image of the client area, for drawing outside a paint; NULL for a
    // window that does not paint itself or has no window.
    QImage* GetBackingImage();
    // Shows what was drawn into the backing image outside a paint (all of
    // the client area when lpRect is NULL), without a paint.
    void FlushBackingImage(const RECT* lpRect = nullptr);
    // A context on the client area for drawing outside a paint, NULL when
    // there is no window. The window owns it until ReleaseDC, which shows
    // what was drawn, or until the window object ends.
    CDC* GetDC();
    // 1 when the context was this window's from GetDC and is now released.
    int ReleaseDC(CDC* pDC);

    // Mouse capture.
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // Timers: WM_TIMER with the identifier, or the callback when one is given.
    // Setting an identifier again restarts it with the new period.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // The window's own scroll bars (WS_HSCROLL, WS_VSCROLL).
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
    // A scroll-bar control that stands in for the window's bar; none here.
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;

    int MessageBox(const char* lpszText, const char* lpszCaption = nullptr, UINT nType = 0);
    // The clipboard opened by this window (clipboard.h, where it lives).
    BOOL OpenClipboard();

    // Hosted controls. CreateControl makes an object of the class and has
    // it make its window as child nID of pParentWnd at rect (hidden unless
    // dwStyle has WS_VISIBLE); this window object then stands for that
    // window. FALSE when the control cannot be made: its class is not
    // registered, its module is missing or refuses. Destroying this
    // window closes the control and lets go of it. These members live with
    // the control site, in platform/com/controlsite.cpp.
    BOOL CreateControl(REFCLSID clsid, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID);
    COleControlSite* GetControlSite() const { return m_pCtrlSite.get(); }
    // The control, without a reference added; NULL without one.
    IUnknown* GetControlUnknown() const;
    // The control's members by dispatch identifier, called as
    // COleDispatchDriver calls them. Without a control (its creation
    // failed) nothing is called and the result is zero, empty or null, so
    // that a host that goes on without its control shows an empty window.
    template <class... Args>
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo,
                      const Args&... args) const
    {
        CDispArgs arguments(pbParamInfo);
        arguments.AddAll(args...);
        InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, arguments);
    }
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    template <class T>
    void SetProperty(DISPID dwDispID, VARTYPE vtProp, const T& value) const
    {
        const char paramInfo[2] = {static_cast<char>(vtProp), 0};
        InvokeHelper(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, paramInfo, value);
    }
    void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, CDispArgs& arguments) const;

    HWND m_hWnd = 0;

protected:
    // The widget a window of this class lives in; the default paints itself.
    virtual QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent);
    // Children are laid out by the parent when it says so (a frame's view).
    virtual void AddChildWidget(CWnd* pChild, UINT nID);

    // Handlers called by the default WindowProc. The base versions give the
    // message its default handling.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnDestroy();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnPaint();
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnClose();
    virtual void OnShowWindow(BOOL bShow, UINT nStatus);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMButtonDown(UINT nFlags, CPoint point);
    virtual void OnMButtonUp(UINT nFlags, CPoint point);
    virtual void OnMButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    // pt is in screen coordinates.
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    // pScrollBar is NULL for the window's own bars. For a control that
    // scrolls (a slider, a spin button) it is that control's window object:
    // reinterpret_cast<CWnd*>(pScrollBar) gives it back.
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // pos is in screen coordinates.
    virtual void OnContextMenu(CWnd* pWnd, CPoint pos);
    virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    virtual void OnSysCommand(UINT nID, LPARAM lParam);
    virtual void OnDropFiles(HDROP hDropInfo);
    // A control's notification (lParam points to its NMHDR): offered to the
    // control's own map first (reflected), then to this window's; TRUE when
    // a handler took it, whose result is in *pResult.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

private:
    friend class CClientDC;
    friend class CWndBridge;
    friend class CWndScrollBars;
    // Attaches a window object that holds a control to the control's window.
    friend class COleControlSite;

    // For a window object that holds a control: the control's own window
    // object, which keeps the window's state; NULL otherwise.
    CWnd* HostedWindow() const;

    BOOL CreateWindowFrom(CREATESTRUCT& cs);
    // Takes the whole tree below and including this window off its widgets:
    // WM_DESTROY to each (parents first), then the handles are freed. The
    // windows whose PostNcDestroy is due are collected, children first.
    void DetachTree(CPendingWindows& destroyed);
    // The same, then PostNcDestroy to each window collected that still exists.
    void DetachTreeAndEnd();
    void DetachWidget();
    void SendSizeAndMove();
    // Ends this object's hold of a widget that Qt deletes without the
    // window being destroyed (a plain control dying with its dialog).
    void FollowWidgetLifetime();
    void OnWidgetResized();
    void PaintBacking();
    // A share of the backing image, which outlives the window for the
    // contexts still drawing on it.
    std::shared_ptr<QImage> ShareBackingImage() const;
    CWndScrollBars& ScrollBars();

    QWidget* m_pWidget = nullptr;
    bool m_bAttachedWrapper = false;  // a plain Qt control's window object
    DWORD m_dwStyle = 0;
    CSize m_lastSize{-1, -1};
    CPoint m_lastPos{CW_USEDEFAULT, CW_USEDEFAULT};
    std::unique_ptr<CWndPaint> m_pPaint;  // only for a window that paints itself
    std::vector<std::unique_ptr<CClientDC>> m_clientDCs;  // from GetDC, until ReleaseDC
    std::unique_ptr<CWndScrollBars> m_pScrollBars;
    CWndTimers* m_pTimers = nullptr;  // a child object of the widget
    std::unique_ptr<QObject> m_pWrapperLink;  // ends the wrapper with its widget
    std::unique_ptr<COleControlSite> m_pCtrlSite;
    CFont* m_pFont = nullptr;  // the caller's, from SetFont
};

void ReleaseCapture();
