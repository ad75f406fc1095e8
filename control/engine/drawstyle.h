#pragma once
// The style figures are drawn with: pen, brush, hatch and background. The
// engine's is the control's five style properties; a figure may have its
// own. Begin selects the tools into a context and End restores it; they
// always come in pairs within one drawing.
// User-interface thread only.

#include "platform/core/wintypes.h"
#include "platform/gdi/gdiobject.h"

#include <memory>

class CDC;

namespace vstrnct2 {

// The end marks of the figures: squares of side m_nSize in m_crColor at
// the first and the last point, while m_bShown.
struct CMarkStyle {
    LONG m_bShown = 0;
    LONG m_crColor = 0;
    LONG m_nSize = 3;
};

class CDrawStyle {
public:
    CDrawStyle() = default;
    CDrawStyle(const CDrawStyle& other) { Assign(other); }
    CDrawStyle& operator=(const CDrawStyle& other)
    {
        Assign(other);
        return *this;
    }
    // The settings; the tools of a drawing in progress stay this one's.
    void Assign(const CDrawStyle& other);

    // Fill styles 0 solid, 1 none, 2 to 7 opaque hatches over the fill
    // colour, 8 to 13 the same hatches over what lies below; others fill
    // nothing.
    void Begin(CDC* pDC);
    void End(CDC* pDC);

    LONG m_nLineColor = 0;
    SHORT m_nLineWidth = 1;
    LONG m_nFillColor = 0xFFFFFF;
    SHORT m_nFillStyle = 0;  // FillStyleConstants
    LONG m_nHatchColor = 0;
    CMarkStyle m_markStyle;
    int m_nPenStyle = PS_SOLID;

private:
    std::unique_ptr<CPen> m_pPen;
    std::unique_ptr<CBrush> m_pBrush;
    CGdiObject* m_pOldPen = nullptr;
    CGdiObject* m_pOldBrush = nullptr;
    bool m_bBkColorSet = false;
    COLORREF m_crOldBkColor = 0;
    bool m_bBkModeSet = false;
    int m_nOldBkMode = 0;
};

// The hatch of fill styles 2 to 13 (HS_*); -1 for the others.
int HatchOfFillStyle(int fillStyle);

} // namespace vstrnct2
