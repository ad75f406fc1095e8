#pragma once
// The looks of overlay objects: CTextStyle for icons and text labels,
// CLineStyle for lines and areas, and the pair of them every layer keeps as
// its defaults (an object's own style, its attribute, wins). Changing the
// font, frame or marker of a layer's text style tells the layer, which
// re-measures its texts; BeginBatch ... NotifyListener tells it once.
// User-interface thread only.

#include "overlayinterfaces.h"

#include "foundation/scaledfont.h"

#include <vector>

class CTextStyle : public IOverlayUnknown {
public:
    static constexpr int kId = 71;
    CTextStyle();
    virtual ~CTextStyle() = default;

    IOverlayUnknown* Query(int id) override;
    void Delete(int flags) override;
    // Copies every field, listener and batch flag included; tells nobody.
    void CopyFrom(const CTextStyle& other);
    // A copy without listener.
    CTextStyle* Clone() const;
    DWORD GetData() const { return m_dwData; }
    void SetData(DWORD data) { m_dwData = data; }
    const CSize& GetIconSize() const { return m_iconSize; }
    void SetIconSize(const CSize& size) { m_iconSize = size; }
    void SetFont(int pointSize, bool bold, bool italic, bool underline);
    void GetFont(int* pointSize, bool* bold, bool* italic, bool* underline) const;
    COLORREF GetTextColor() const { return m_crText; }
    void SetTextColor(COLORREF color) { m_crText = color; }
    // Frame kinds: 0 none, 1 a grey box, others a halftone grey wash.
    int GetFrame(bool* border, COLORREF* borderColor, bool* shadow, COLORREF* shadowColor) const;
    void SetFrame(int kind, bool border, COLORREF borderColor, bool shadow, COLORREF shadowColor);
    bool GetMarker(COLORREF* color) const;
    void SetMarker(bool marker, COLORREF color);
    void BeginBatch() { m_bBatch = true; }
    void NotifyListener();

    void SetListener(IOverlayStyleListener* listener) { m_pListener = listener; }
    CScaledFontStyle FontStyle() const;

private:
    void Changed();

    IOverlayStyleListener* m_pListener = nullptr;
    bool m_bBatch = false;
    DWORD m_dwData = 0;
    CSize m_iconSize{32, 32};
    int m_nPointSize;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    COLORREF m_crText = 0;
    int m_nFrame = 1;
    bool m_bBorder = true;
    COLORREF m_crBorder = 0xFF0000;
    bool m_bShadow = false;
    COLORREF m_crShadow = 0;
    bool m_bMarker = true;
    COLORREF m_crMarker = 0x0000FF;
};

// Fill modes of a line style.
enum OverlayFillMode : int { kFillTransparent = 0, kFillOpaque = 1, kFillHalftone = 2 };
constexpr int kNoHatch = 10;

class CLineStyle : public IOverlayUnknown {
public:
    static constexpr int kId = 72;
    virtual ~CLineStyle() = default;

    IOverlayUnknown* Query(int id) override;
    void Delete(int flags) override;
    void CopyFrom(const CLineStyle& other) { *this = other; }
    CLineStyle* Clone() const { return new CLineStyle(*this); }
    COLORREF GetLineColor() const { return m_crLine; }
    void SetLineColor(COLORREF color) { m_crLine = color; }
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int width) { m_nWidth = width; }
    int GetPenStyle() const { return m_nPenStyle; }
    void SetPenStyle(int style) { m_nPenStyle = style; }
    COLORREF GetFillColor() const { return m_crFill; }
    void SetFillColor(COLORREF color) { m_crFill = color; }
    int GetFillMode() const { return m_nFillMode; }
    void SetFillMode(int mode) { m_nFillMode = mode; }
    COLORREF GetHatchColor() const { return m_crHatch; }
    void SetHatchColor(COLORREF color) { m_crHatch = color; }
    int GetHatchStyle() const { return m_nHatchStyle; }
    void SetHatchStyle(int style) { m_nHatchStyle = style; }

    enum Shape { polygon, ellipse, rectangle };
    // Fills and outlines the shape the way the style says (points: the
    // polygon's corners, or two corners of the ellipse or rectangle); a
    // highlighted shape is outlined in red. Restores what it changed.
    void DrawArea(CDC* pDC, Shape shape, const std::vector<POINT>& points, bool highlighted) const;

private:
    COLORREF m_crLine = 0;
    int m_nWidth = 1;
    int m_nPenStyle = 0;
    COLORREF m_crFill = 0xFFFFFF;
    int m_nFillMode = kFillTransparent;
    COLORREF m_crHatch = 0;
    int m_nHatchStyle = kNoHatch;
};

// Washes the shape with the halftone pattern: every pixel of the pattern
// takes the colour, the others keep what lies beneath. The pattern starts at
// origin (taken modulo 8).
void HalftoneWash(CDC* pDC, CLineStyle::Shape shape, const std::vector<POINT>& points, COLORREF color,
                  const POINT& origin);

// A layer's default pair.
class COverlayStyleSet : public IOverlayStyleSet {
public:
    explicit COverlayStyleSet(IOverlayStyleListener* listener) { m_text.SetListener(listener); }
    virtual ~COverlayStyleSet() = default;
    IOverlayUnknown* Query(int id) override;
    void Delete(int flags) override;
    CTextStyle* GetTextStyle() override { return &m_text; }
    CLineStyle* GetLineStyle() override { return &m_line; }

private:
    CTextStyle m_text;
    CLineStyle m_line;
};

// The colours the family draws highlighted objects and marks with.
constexpr COLORREF kOverlayRed = 0x0000FF;
