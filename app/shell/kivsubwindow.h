#pragma once
// CKivSubWindow stands in for the location map ("位置図"): a pop-up frame
// owned by the main frame, with a map control of its own that it makes on
// the first area it is told and that fills its client area. Its title, its
// layer menu, the outline of the main map and the moves between the two
// maps come later. A member of the main frame, which makes its
// window on demand; it never deletes itself. User-interface thread only.

#include "app/map/kivmap.h"

#include "platform/core/cstring.h"
#include "platform/win/framewnd.h"

enum : UINT {
    // Shows the area whose code wParam points to (const char*), making the
    // control first when there is none yet; returns 0.
    WM_KIV_SUBWINDOW_AREA = WM_USER + 93,  // 0x45D
    // The map colours of the main map: wParam the palette identifier (its
    // handling comes with the location map's own side).
    WM_KIV_SUBWINDOW_PALETTE = WM_USER + 96,  // 0x460
};

class CKivSubWindow : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CKivMapEx m_map;
    // The location map follows the main map.
    BOOL m_bLinked = FALSE;

protected:
    // A new window starts without control and area: the object may have
    // had a window, and its control, before.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The control goes with the window.
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void PostNcDestroy() override;

private:
    void OnCreateMap(const char* lpszAreaCode);

    BOOL m_bControlCreated = FALSE;
    BOOL m_bAreaSet = FALSE;
    CString m_strAreaCode;
};
