#pragma once
// What an update handler made of a command's item.

#include "platform/core/cstring.h"
#include "platform/win/cmdui.h"

struct ProbeCmdUI : CCmdUI {
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        enabled = bOn;
    }
    void SetCheck(int nCheck) override { check = nCheck; }
    void SetText(const char* lpszText) override { text = lpszText; }
    BOOL enabled = TRUE;
    int check = -1;
    CString text;
};
