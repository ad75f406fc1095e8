#pragma once
// CControlBar: a bar along a frame's edge (tool bar, dialog bar, status
// bar). Tool and dialog bars are Qt tool bars, so the user can move them to
// another side or float them where their docking style allows; Qt draws
// their grippers and borders. A bar's commands go to its frame, and on idle
// the frame runs the update handlers of what the bar shows. A bar belongs to
// the frame's object (usually as a member) unless m_bAutoDelete is set.
// User-interface thread only.

#include "wnd.h"

class CFrameWnd;
class QToolBar;

enum : DWORD {
    CBRS_ALIGN_LEFT = 0x1000,
    CBRS_ALIGN_TOP = 0x2000,
    CBRS_ALIGN_RIGHT = 0x4000,
    CBRS_ALIGN_BOTTOM = 0x8000,
    CBRS_ALIGN_ANY = 0xF000,
    CBRS_BORDER_LEFT = 0x0100,
    CBRS_BORDER_TOP = 0x0200,
    CBRS_BORDER_RIGHT = 0x0400,
    CBRS_BORDER_BOTTOM = 0x0800,
    CBRS_BORDER_ANY = 0x0F00,
    CBRS_TOOLTIPS = 0x0010,
    CBRS_FLYBY = 0x0020,
    CBRS_FLOAT_MULTI = 0x0040,
    CBRS_SIZE_DYNAMIC = 0x0004,
    CBRS_SIZE_FIXED = 0x0002,
    CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM,
    CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP,
    CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT,
    CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT,
};

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    ~CControlBar() override;

    // The sides (CBRS_ALIGN_*) the bar may be docked to; 0 fixes it.
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwBarStyle = dwStyle; }
    // Shown, or to be shown by a delayed show.
    BOOL IsVisible() const;
    BOOL IsFloating() const;
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }

    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // The bar's size docked along a side of its frame, bHorz along the top
    // or bottom: its thickness across the side (the height of a horizontal
    // bar, the width of a vertical one) and its length, 32767 for the whole
    // side, which gives the bar a row of its own when it is docked. The
    // frame asks again when the bar moves to another side and at
    // RecalcLayout, and stretches the last bar of a row to the row's end
    // whatever bStretch says. The base gives what the bar's contents ask for.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL m_bAutoDelete = FALSE;

protected:
    CControlBar() = default;
    // Makes the bar's window in the frame, at the side its style names.
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;
    QToolBar* GetToolBarWidget() const;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    friend class CFrameWnd;

    DWORD m_dwBarStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    int m_nDelayedShow = -1;  // -1 none, else the show or hide that waits
};
