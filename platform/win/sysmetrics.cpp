/*
 * Answers questions about sizes, colours and settings by index, from Qt's screen, style and
 * palette as they are at the call, or with fixed numbers. Nothing is cached between calls.
 */
#include "sysmetrics.h"

#include "platform/gdi/gdiqt.h"
#include "platform/gdi/gditypes.h"
#include "platform/text/cp932.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtGui/QScreen>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <cstring>

int GetSystemMetrics(int nIndex)
{
    // Null when there is no screen; the screen sizes are then 0.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QStyle* style = QApplication::style();
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen ? screen->geometry().width() : 0;
    case SM_CYSCREEN:
        return screen ? screen->geometry().height() : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        // Qt has a single thickness for scroll bars, which serves the vertical bar's width and the
        // horizontal bar's height.
        return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    case SM_CYCAPTION:
        return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXFULLSCREEN:
        return screen ? screen->availableGeometry().width() : 0;
    case SM_CYFULLSCREEN:
        // With 1040 pixels left beside the panels and a caption of 24, the answer is 1040 - 24 =
        // 1016.
        return screen ? screen->availableGeometry().height() - GetSystemMetrics(SM_CYCAPTION) : 0;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return QGuiApplication::styleHints()->startDragDistance();
    default:
        return 0;
    }
}

COLORREF GetSysColor(int nIndex)
{
    const QPalette palette = QApplication::palette();
    // The active group is the default, so colours do not change with the window's activation;
    // grayed text is the window text's role in the disabled group.
    const auto colour = [&](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        return platform::gdi::ToColorRef(palette.color(group, role));
    };
    switch (nIndex) {
    case COLOR_WINDOW:
        return colour(QPalette::Base);
    case COLOR_WINDOWTEXT:
        return colour(QPalette::Text);
    case COLOR_HIGHLIGHT:
        return colour(QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT:
        return colour(QPalette::HighlightedText);
    case COLOR_BTNFACE:
        return colour(QPalette::Button);
    case COLOR_BTNSHADOW:
        return colour(QPalette::Dark);
    case COLOR_GRAYTEXT:
        return colour(QPalette::Text, QPalette::Disabled);
    case COLOR_BTNTEXT:
        return colour(QPalette::ButtonText);
    case COLOR_BTNHIGHLIGHT:
        return colour(QPalette::Light);
    case COLOR_3DDKSHADOW:
        return colour(QPalette::Shadow);
    case COLOR_3DLIGHT:
        return colour(QPalette::Midlight);
    case COLOR_INFOTEXT:
        return colour(QPalette::ToolTipText);
    case COLOR_INFOBK:
        return colour(QPalette::ToolTipBase);
    default:
        return 0;
    }
}

BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT)
{
    // The size has to match exactly because a whole LOGFONT is copied to pvParam.
    if (uiAction != SPI_GETICONTITLELOGFONT || uiParam != sizeof(LOGFONT) || !pvParam)
        return FALSE;
    LOGFONT font{};
    // A negative height means the height of the characters without the internal leading: 9 * 96 /
    // 72 = 12.
    font.lfHeight = -12;  // 9 points at 96 pixels an inch
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    const std::string& face = platform::text::Cp932Literal("ＭＳ Ｐゴシック");
    // The name takes 15 bytes in CP932, so 16 are copied with the terminator; the minimum keeps a
    // longer name within the field.
    std::memcpy(font.lfFaceName, face.c_str(), std::min(face.size() + 1, sizeof font.lfFaceName));
    std::memcpy(pvParam, &font, sizeof font);
    return TRUE;
}
