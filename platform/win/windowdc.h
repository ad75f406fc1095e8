#pragma once
// The device contexts of a window that paints itself, both on its backing
// image (see CWnd).
//
// CPaintDC is the paint handler's: it begins the paint when made and ends
// it when it ends, and draws only on what was invalid, whatever clip region
// is selected into it. CClientDC draws outside a paint (rubber bands,
// trackers, marks over a hosted control) and shows what it drew when it
// ends; CWnd::GetDC hands out one that CWnd::ReleaseDC ends.
//
// Both answer HORZRES and VERTRES with the screen's size in pixels, as a
// display's contexts did, not with the window's.
//
// A client context keeps the image alive, so that one outliving its window
// draws on an image nobody shows instead of on freed memory. On a window
// that does not paint itself, or on no window, both draw nothing.
// User-interface thread only.

#include "wnd.h"

#include "platform/gdi/dc.h"

#include <memory>

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    int GetDeviceCaps(int index) const override;

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;  // the handler may destroy its window while it paints
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;
    int GetDeviceCaps(int index) const override;

private:
    std::shared_ptr<QImage> m_pImage;
    HWND m_hWnd;
};
