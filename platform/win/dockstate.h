#pragma once
// CDockState: where a frame's control bars are and whether they show, as
// saved in the application's profile under a profile name:
//
//   [<name>-Summary]  Bars=<count>  Layout=<Qt's arrangement, hexadecimal>
//   [<name>-Bar<i>]   BarID=<id>  Visible=0|1  Floating=0|1  DockBar=<AFX_IDW_DOCKBAR_... or 0>
//
// The layout keeps the bars' order, rows and floating places; the per-bar
// keys alone still restore each bar's side and visibility when the layout
// is missing or damaged. Damaged values are skipped, never trusted.
// User-interface thread only.

#include "platform/core/cstring.h"

#include <vector>

class CDockState {
public:
    struct CBarInfo {
        UINT nBarID = 0;
        BOOL bVisible = TRUE;
        BOOL bFloating = FALSE;
        UINT nDockBarID = 0;
    };

    void SaveState(const char* lpszProfileName) const;
    void LoadState(const char* lpszProfileName);
    void Clear();

    std::vector<CBarInfo> m_arrBarInfo;
    CString m_strLayout;
};
