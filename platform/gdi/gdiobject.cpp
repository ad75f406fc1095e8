/*
 * Makes and unmakes pens and brushes, and hands out the shared stock objects. Each object carries
 * a created flag beside its attributes; CreatePen, CreateSolidBrush and CreateHatchBrush refuse an
 * object whose flag is set, so DeleteObject has to come before they can make it anew.
 */
#include "gdiobject.h"

#include "font.h"

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    // The styles run without gaps from PS_SOLID (0) to PS_NULL (5), so two comparisons cover them.
    // A refused call leaves the pen as it was.
    if (m_bCreated || style < PS_SOLID || style > PS_NULL)
        return FALSE;
    m_bCreated = true;
    m_nStyle = style;
    m_nWidth = width < 1 ? 1 : width;
    m_color = color;
    return TRUE;
}

BOOL CPen::DeleteObject()
{
    // Only the flag is cleared; style, width and colour keep their last values.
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

BOOL CBrush::CreateHalftoneBrush()
{
    m_bCreated = true;
    m_style = halftone;
    return TRUE;
}

// Private, and reached by GetStockObject as a friend; colour and hatch are left alone.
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

// The first call builds the stock pens and brushes, whatever the index; later calls return the
// same pointers, so callers share these objects.
CGdiObject* GetStockObject(int index)
{
    static CBrush whiteBrush(RGB(255, 255, 255));
    static CBrush lightGrayBrush(RGB(192, 192, 192));
    static CBrush grayBrush(RGB(128, 128, 128));
    static CBrush darkGrayBrush(RGB(64, 64, 64));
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
    case LTGRAY_BRUSH: return &lightGrayBrush;
    case GRAY_BRUSH: return &grayBrush;
    case DKGRAY_BRUSH: return &darkGrayBrush;
    case BLACK_BRUSH: return &blackBrush;
    // Serves HOLLOW_BRUSH as well, which has the same value.
    case NULL_BRUSH: return &nullBrush;
    case WHITE_PEN: return &whitePen;
    case BLACK_PEN: return &blackPen;
    case NULL_PEN: return &nullPen;
    case SYSTEM_FONT: {
        // Made at its first use only: a font needs the Qt application.
        static CFont& systemFont = []() -> CFont& {
            static CFont font;
            font.CreateFontIndirect(&platform::gdi::SystemLogFont());
            return font;
        }();
        return &systemFont;
    }
    default: return nullptr;
    }
}
