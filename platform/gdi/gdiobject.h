#pragma once
// Drawing objects a device context draws with: the common base, pens and
// brushes. An object is selected into a CDC by pointer and must outlive its
// selection, as on the old platform. Stock objects live for the whole
// process and are never deleted.
// One thread at a time per object.

#include "gditypes.h"

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Forgets what the object was made as; FALSE when it was never made.
    virtual BOOL DeleteObject() = 0;

protected:
    CGdiObject() = default;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

    // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT or PS_NULL; a
    // width below 1 draws 1 pixel wide. Dashes and dots are drawn only by a
    // pen 1 pixel wide: a wider one draws solid.
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL DeleteObject() override;

    bool IsCreated() const { return m_bCreated; }
    int GetStyle() const { return m_nStyle; }
    int GetWidth() const { return m_nWidth; }
    COLORREF GetColor() const { return m_color; }

private:
    bool m_bCreated = false;
    int m_nStyle = PS_SOLID;
    int m_nWidth = 1;
    COLORREF m_color = 0;
};

class CBrush : public CGdiObject {
public:
    enum Style { solid, hatched, hollow, halftone };

    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }

    BOOL CreateSolidBrush(COLORREF color);
    // A hatch of 8 x 8 pixels aligned to the device's origin (HS_*): the
    // lines take the colour, the gaps the background colour of the device
    // context in opaque mode and what lies beneath in transparent mode.
    BOOL CreateHatchBrush(int hatchStyle, COLORREF color);
    // The display's 8 x 8 halftone pattern, a checkerboard of single pixels
    // aligned to the brush origin: the pixel at the origin takes the device
    // context's text colour, its neighbours the background colour, whatever
    // the background mode.
    BOOL CreateHalftoneBrush();
    BOOL DeleteObject() override;

    bool IsCreated() const { return m_bCreated; }
    Style GetStyle() const { return m_style; }
    int GetHatch() const { return m_nHatch; }
    COLORREF GetColor() const { return m_color; }

private:
    friend CGdiObject* GetStockObject(int index);
    void MakeHollow();

    bool m_bCreated = false;
    Style m_style = solid;
    int m_nHatch = 0;
    COLORREF m_color = 0;
};

// The stock object (WHITE_BRUSH, NULL_PEN, SYSTEM_FONT, ...), or NULL for an
// unknown index. The stock font needs the Qt application.
CGdiObject* GetStockObject(int index);
