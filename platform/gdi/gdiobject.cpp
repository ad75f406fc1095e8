#include "gdiobject.h"

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    if (m_bCreated || (style != PS_SOLID && style != PS_NULL))
        return FALSE;
    m_bCreated = true;
    m_nStyle = style;
    m_nWidth = width < 1 ? 1 : width;
    m_color = color;
    return TRUE;
}

BOOL CPen::DeleteObject()
{
    const bool created = m_bCreated;
    m_bCreated = false;
    return created ? TRUE : FALSE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    if (m_bCreated)
        return FALSE;
    m_bCreated = true;
    m_style = solid;
    m_color = color;
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatchStyle, COLORREF color)
{
    if (m_bCreated || hatchStyle < HS_HORIZONTAL || hatchStyle > HS_DIAGCROSS)
        return FALSE;
    m_bCreated = true;
    m_style = hatched;
    m_nHatch = hatchStyle;
    m_color = color;
    return TRUE;
}

void CBrush::MakeHollow()
{
    m_bCreated = true;
    m_style = hollow;
}

BOOL CBrush::DeleteObject()
{
    const bool created = m_bCreated;
    m_bCreated = false;
    return created ? TRUE : FALSE;
}

CGdiObject* GetStockObject(int index)
{
    static CBrush whiteBrush(RGB(255, 255, 255));
    static CBrush blackBrush(RGB(0, 0, 0));
    static CBrush& nullBrush = []() -> CBrush& {
        static CBrush brush;
        brush.MakeHollow();
        return brush;
    }();
    static CPen whitePen(PS_SOLID, 1, RGB(255, 255, 255));
    static CPen blackPen(PS_SOLID, 1, RGB(0, 0, 0));
    static CPen nullPen(PS_NULL, 1, 0);
    switch (index) {
    case WHITE_BRUSH: return &whiteBrush;
    case BLACK_BRUSH: return &blackBrush;
    case NULL_BRUSH: return &nullBrush;
    case WHITE_PEN: return &whitePen;
    case BLACK_PEN: return &blackPen;
    case NULL_PEN: return &nullPen;
    default: return nullptr;
    }
}
