#pragma once
// CToolTipCtrl: the tips a window gives its controls, each shown while the
// mouse rests on its control (Qt's own tool tips, which follow the control
// wherever it moves). User-interface thread only.

#include "wnd.h"

enum : UINT { TTF_IDISHWND = 0x0001, TTF_SUBCLASS = 0x0010 };

class CToolTipCtrl {
public:
    // The tips' owner; FALSE without a window.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // The tip of a control's window (TTF_IDISHWND); FALSE for a control
    // without a window or a tip without text.
    BOOL AddTool(CWnd* pWnd, const char* lpszText, UINT uFlags = TTF_IDISHWND | TTF_SUBCLASS);
};
