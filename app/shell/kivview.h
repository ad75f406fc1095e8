#pragma once
// CKivView: the main frame's view. It does not draw the map: it has the
// document make the map control as its child window kMapControlID, keeps
// the control the size of its client area, turns the control's mouse and
// paint events into the program's behaviour and draws the program's own
// marks over the map after every paint of the control. Made by the frame,
// deleted with its window. User-interface thread only.

#include "platform/com/eventsinkmap.h"
#include "platform/core/cstring.h"
#include "platform/win/view.h"

class CKivDoc;

class CKivView : public CView {
    DECLARE_DYNCREATE(CKivView)
    DECLARE_EVENTSINK_MAP()
public:
    CKivDoc* GetDocument() const;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // The program's marks over the map, on a device context of the
    // control's window.
    void DrawOverlays(CDC* pDC);

    // The status-bar text of a position (milliseconds of arc).
    static CString FormatLatLong(LONG nLatitude, LONG nLongitude);

    // The control's events.
    void OnMapMouseDown(short nButton, short nShift, LONG x, LONG y);
    void OnMapMouseMove(short nButton, short nShift, LONG x, LONG y);
    void OnMapMouseUp(short nButton, short nShift, LONG x, LONG y);
    void OnMapDblClick();
    void OnMapPaint();
    void OnMapPageChanged(const char* lpszOldPage, const char* lpszOldTitle, const char* lpszNewPage,
                          const char* lpszNewTitle);

    // The dot of the last left click, in pixels of the control's window.
    BOOL m_bClickDot = FALSE;
    CPoint m_ptClickDot;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnSetFocus(CWnd* pOldWnd) override;

private:
    // The mouse position on the status bar.
    void ShowMousePosition();

    BOOL m_bInitialUpdate = FALSE;
    LONG m_nLastButton = 0;
    LONG m_nLastShift = 0;
    // The last left click (milliseconds of arc).
    LONG m_nClickLatitude = 0;
    LONG m_nClickLongitude = 0;
};
