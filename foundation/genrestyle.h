#pragma once
// One genre's drawing style, as the program and the second-edition control
// keep it in their genre tables. The record holds numbers only; the words
// the script language names them by belong to the script readers. The
// control builds its two drawing styles from it: the line style from the
// line colour, width and style, the area style from the border colour,
// width and style and the area colour as fill and hatch colour.
// Copied field by field; owned by a genre table or by whoever made it.

#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

// The area style: the hatch styles 0 to 5, or a solid fill.
constexpr int kGenreAreaFill = 6;

struct CGenreStyle {
    LONGLONG m_llCode = 0;
    CString m_strName = "Default";
    COLORREF m_crText = RGB(255, 0, 0);
    COLORREF m_crLine = RGB(0, 0, 255);
    COLORREF m_crArea = RGB(0, 0, 255);
    COLORREF m_crBorder = RGB(0, 0, 255);
    // Label frame: 0 "plain", 1 "frame#1", 2 "frame#2".
    int m_nTextStyle = 2;
    // Pen styles 0 to 4.
    int m_nLineStyle = 0;
    int m_nAreaStyle = 3;
    int m_nBorderStyle = 0;
    // The icon by name, used when the mark number is negative.
    CString m_strMarkName = "none";
    // 0 no mark; above 0 an icon number of the icon store.
    int m_nMarkNumber = 0;
    int m_nIconSize = 32;
    // Kept and copied; nothing draws with it.
    int m_nTextSize = 12;
    int m_nLineWidth = 2;
    int m_nBorderWidth = 2;
};
