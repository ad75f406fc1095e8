#pragma once
// The screen and element sizes the Parts ask with GetSystemMetrics, from the
// primary screen and the widget style. User-interface thread only.

#include "platform/core/wintypes.h"

enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXVSCROLL = 2,
    SM_CYHSCROLL = 3,
    SM_CYCAPTION = 4,
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CXICON = 11,
    SM_CYICON = 12,
    SM_CXCURSOR = 13,
    SM_CYCURSOR = 14,
    SM_CXDOUBLECLK = 36,
    SM_CYDOUBLECLK = 37,
    SM_CXDRAG = 68,
    SM_CYDRAG = 69,
};

// 0 for a metric not listed.
int GetSystemMetrics(int nIndex);
