#pragma once
// CStatusBar: the frame's status bar over a Qt status bar, with panes by
// index as the framework had them. Pane 0 (ID_SEPARATOR) is the message
// pane and takes the spare width; the others are indicators whose update
// handlers run on idle (a disabled indicator shows no text, but keeps the
// width of its text). The module sets the indicators' texts from its
// string table (SetPaneText). User-interface thread only.

#include "commandids.h"
#include "controlbar.h"

#include "platform/core/cstring.h"

#include <vector>

class QLabel;

enum : UINT {
    SBPS_NORMAL = 0x0000,
    SBPS_NOBORDERS = 0x0100,
    SBPS_POPOUT = 0x0200,
    SBPS_DISABLED = 0x04000000,
    SBPS_STRETCH = 0x08000000,
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar() = default;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // Replaces the panes; texts are kept for identifiers that stay.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    // -1 when no pane has the identifier.
    int CommandToIndex(UINT nIDFind) const;
    BOOL SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    struct Pane {
        UINT nID;
        UINT nStyle;
        int cxWidth;
        CString text;
        QLabel* label;
    };

    void ShowPane(const Pane& pane) const;
    void ClearPanes();

    std::vector<Pane> m_panes;
};
