#include "kivsubwindow.h"

LRESULT CKivSubWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KIV_SUBWINDOW_AREA) {
        OnCreateMap(reinterpret_cast<const char*>(wParam));
        return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CKivSubWindow::OnCreateMap(const char* lpszAreaCode)
{
    if (!m_bControlCreated) {
        m_bControlCreated = m_map.CreateMapControl(this);
        if (m_bControlCreated)
            m_map.ShowWindow(SW_SHOW);
    }
    if (!m_bControlCreated || !lpszAreaCode || !*lpszAreaCode || (m_bAreaSet && m_strAreaCode == lpszAreaCode))
        return;
    m_map.SetAreaCode(lpszAreaCode);
    m_map.ShowWindow(SW_SHOW);
    m_strAreaCode = lpszAreaCode;
    m_bAreaSet = TRUE;
}

int CKivSubWindow::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_bControlCreated = FALSE;
    m_bAreaSet = FALSE;
    m_strAreaCode.Empty();
    return 0;
}

void CKivSubWindow::OnDestroy()
{
    m_map.DestroyWindow();
    CFrameWnd::OnDestroy();
}

void CKivSubWindow::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    if (m_bControlCreated && m_map.GetSafeHwnd())
        m_map.MoveWindow(0, 0, cx, cy, FALSE);
}

// The main frame holds the window object.
void CKivSubWindow::PostNcDestroy() {}
