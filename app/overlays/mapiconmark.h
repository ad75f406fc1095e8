#pragma once
// Point graphics without a text of their own: CMapIconMark draws an icon or
// one image of a strip of direction images; CMapSymbolMark a direction
// triangle or a circle; CMapSymbolMarkEx a disc with a direction triangle
// and an optional text. Window points are pixels of the map control's
// window. Owned by the mark or list that made them. User-interface thread
// only.

#include "mapobject.h"

#include "platform/core/cstring.h"
#include "platform/gdi/icon.h"

#include <memory>

class CImageList;
class CMapShape;

class CMapIconMark : public CMapGraphic {
public:
    static constexpr int kImageSize = 32;

    // Icon mode: the handle and the size stay their owner's; no handle (or
    // a null one) draws the application's default point icon, no size
    // 32 x 32.
    CMapIconMark(const CLatLong& position, const HICON* pIcon, const SIZE* pIconSize);
    // Image-list mode: a strip of nImageCount images 32 pixels wide, white
    // where it is clear, from a BMP file; a file that cannot be read leaves
    // the list empty and nothing is drawn.
    CMapIconMark(const CLatLong& position, const CString& bitmapPath, int nImageCount);
    // Copies of an image-list mark share its images.
    CMapIconMark(const CMapIconMark& other) = default;
    ~CMapIconMark() override;

    void Draw(CDC* pDC, CKivMap* pMap) override;
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;
    CLatLong GetPosition() const override { return m_position; }
    void SetPosition(const CLatLong& position) override { m_position = position; }
    // Also selects the image of the direction: image 0 shows north and the
    // images follow clockwise.
    void SetDirection(const double& dDirection) override;
    void GetBoundsAt(CRect& rect, CDC* pDC, CPoint anchor, int nMarginX, int nMarginY) override;
    void GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region) override;
    void DrawAt(CDC* pDC, CPoint anchor) override;
    // Icon mode with one image only; else 0 (nothing is stored).
    virtual const HICON* GetIconHandle() const;
    virtual void SetIconHandle(const HICON* pIcon, const SIZE* pIconSize);

    // Half the icon's width, where a label beside it starts.
    int GetHalfWidth() const;
    int GetCurrentImage() const { return m_nCurrentImage; }
    int IsImageListMode() const { return m_bImageList; }

    CString m_strLabel;

private:
    CSize IconSize() const;
    HICON DrawnIcon() const;
    // The label beside the icon, as a temporary balloon.
    CMapShape Label(CKivMap* pMap) const;

    CLatLong m_position;
    int m_bImageList = 0;
    const HICON* m_pIcon = nullptr;
    const SIZE* m_pIconSize = nullptr;
    std::shared_ptr<CImageList> m_pImages;
    int m_nImageCount = 1;
    int m_nCurrentImage = 0;
};

// The points of a direction triangle of width a and length b grown by g
// about its centre, turned to the direction (degrees counter-clockwise
// from east); the last point closes the outline.
void DirectionTriangle(CPoint centre, int a, int b, int g, double dDirection, POINT points[4]);

class CMapSymbolMark : public CMapGraphic {
public:
    enum Kind : int { kTriangle = 0, kCircle = 1 };

    CMapSymbolMark() { m_crColor = 0x0000FF; }
    explicit CMapSymbolMark(const CLatLong& position) : CMapSymbolMark() { m_position = position; }
    CMapSymbolMark(const CMapSymbolMark& other) = default;

    CLatLong GetPosition() const override { return m_position; }
    void SetPosition(const CLatLong& position) override { m_position = position; }
    // Moved by the margins up and left, then grown by twice them on every
    // side, as the symbols always were.
    void GetBoundsAt(CRect& rect, CDC* pDC, CPoint anchor, int nMarginX, int nMarginY) override;
    void GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region) override;
    void DrawAt(CDC* pDC, CPoint anchor) override;
    virtual int GetKind() const { return m_nKind; }
    virtual void SetKind(int nKind) { m_nKind = nKind; }
    void SetOutline(int bOutline, const COLORREF* pColor);

protected:
    static CRect GrownBounds(CRect rect, int nMarginX, int nMarginY);

    CLatLong m_position;
    int m_nKind = kTriangle;
    int m_bOutline = 0;
    COLORREF m_crOutline = 0;
};

class CMapSymbolMarkEx : public CMapSymbolMark {
public:
    CMapSymbolMarkEx() { m_crColor = 0xFF0000; }

    void Draw(CDC* pDC, CKivMap* pMap) override;
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;
    void GetBoundsAt(CRect& rect, CDC* pDC, CPoint anchor, int nMarginX, int nMarginY) override;
    void GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region) override;
    void DrawAt(CDC* pDC, CPoint anchor) override;

    COLORREF m_crSecond = 0x00FF00;
    CString m_strText;

private:
    // The text beside the symbol, as a temporary balloon.
    CMapShape Label(CKivMap* pMap) const;
};
