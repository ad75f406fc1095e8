#pragma once
// Stands in for the icon chooser (dialog 250) until it is built: it answers
// at once with the first icon of the catalogue (10010) at 32 pixels.

#include "platform/core/wintypes.h"

class CWnd;

class CIconSettingDlg {
public:
    explicit CIconSettingDlg(CWnd* /*pParent*/ = nullptr) {}

    int DoModal();

    DWORD m_nIconId = 0;
    int m_nIconSize = 0;
};
