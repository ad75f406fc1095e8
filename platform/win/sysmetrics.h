#pragma once
// The screen and element sizes the Parts ask with GetSystemMetrics, from the
// primary screen and the widget style, and the system settings they ask
// with SystemParametersInfo. User-interface thread only.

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

enum : UINT {
    SPI_GETICONTITLELOGFONT = 0x001F,
};

// SPI_GETICONTITLELOGFONT fills the LOGFONT that pvParam points to (uiParam
// its size) with the font of icon titles: "ＭＳ Ｐゴシック" of 9 points, as
// the old platform's Japanese systems had it. FALSE for any other action or
// a size that is not the record's.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);
