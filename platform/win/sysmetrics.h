#pragma once
// The screen and element sizes the Parts ask with GetSystemMetrics, from the
// primary screen and the widget style, the system colours they ask with
// GetSysColor, from the application's palette, and the system settings they
// ask with SystemParametersInfo. User-interface thread only.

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
    // The client area of a window maximised on the primary screen: the
    // screen without its panels and without a caption.
    SM_CXFULLSCREEN = 16,
    SM_CYFULLSCREEN = 17,
    SM_CXDOUBLECLK = 36,
    SM_CYDOUBLECLK = 37,
    SM_CXDRAG = 68,
    SM_CYDRAG = 69,
};

// 0 for a metric not listed.
int GetSystemMetrics(int nIndex);

enum : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_3DFACE = COLOR_BTNFACE,
    COLOR_3DSHADOW = COLOR_BTNSHADOW,
    COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT,
    COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT,
    COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT,
};

// The colour of a screen element, from the application's palette as it is
// now; 0 (black) for an element not listed.
COLORREF GetSysColor(int nIndex);

enum : UINT {
    SPI_GETICONTITLELOGFONT = 0x001F,
};

// SPI_GETICONTITLELOGFONT fills the LOGFONT that pvParam points to (uiParam
// its size) with the font of icon titles: "ＭＳ Ｐゴシック" of 9 points, as
// the old platform's Japanese systems had it. FALSE for any other action or
// a size that is not the record's.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);
