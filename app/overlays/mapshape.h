#pragma once
// The balloon labels: CMapShape draws a mark's text in a framed or
// underlined box with a pointer triangle at the position, or apart at its
// own label position joined by a leader line; CMapLinkMark and
// CMapLinkMarkEx carry a link besides. Texts are CP932; window points are
// pixels of the map control's window. The lists and layers that hold them
// own them. User-interface thread only. Balloons come from a store of
// their own (platform/core/fixedalloc.h): a script makes them by the
// thousand; derived classes of another size take the general heap.

#include "mapmark.h"

#include <cstddef>

// The balloon label.
class CMapShape : public CMapMark {
public:
    enum FrameStyle : int { kNoFrame = 0, kBox = 1, kUnderline = 2 };

    CMapShape() = default;
    CMapShape(const CLatLong& position, const CString& text, int bPointer, const HICON* pIcon = nullptr,
              const SIZE* pIconSize = nullptr);
    CMapShape(const CNamedPosition& named, std::unique_ptr<CMapIconMark> pIcon, int bPointer);
    static void* operator new(std::size_t nSize);
    static void operator delete(void* pShape, std::size_t nSize);

    void Draw(CDC* pDC, CKivMap* pMap) override;
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;
    using CMapMark::HitTest;
    BOOL HitTest(CPoint point, CDC* pDC, CKivMap* pMap) override;
    BOOL HitTestRect(const CRect& rect, CDC* pDC, CKivMap* pMap) override;
    // Whether the square of half-side nTolerance round the label's anchor
    // meets the rectangle (window points).
    BOOL HitTest(const CRect& rect, int nTolerance, CKivMap* pMap);
    void DrawAt(CDC* pDC, CPoint anchor) override;
    CPoint GetLabelAnchor(CKivMap* pMap) override;

    int m_nFrameStyle = kBox;
    COLORREF m_crFrame = 0xFF0000;
    int m_bFilledBox = 1;
    COLORREF m_crPointer = 0x0000FF;
    // The pointer triangle at the position (a registered point's shape kind).
    int m_bPointer = 1;

protected:
    CSize TextMargins() const override { return CSize(5, 3); }
    COLORREF HighlightTextColor() const override { return 0xBFBFBF; }

private:
    // The black shadow of a filled box.
    CRect ShadowRect(const CRect& box) const;
    bool PointerShown() const { return !m_bLabelApart && m_bPointer && !m_pIcon; }
};

// A label with a link: "title,code,number,latitude,longitude".
class CMapLinkMark : public CMapShape {
public:
    // An empty link text gives an empty label and the title "地図".
    explicit CMapLinkMark(const CString& linkText);

    // Built from the fields when empty.
    const CString& GetTitle();

    CString m_strTitle;
    CString m_strLinkCode;
    LONG m_nLinkNumber = 0;
};

// A label with a kind word and three strings that its owner gives meaning.
class CMapLinkMarkEx : public CMapShape {
public:
    CMapLinkMarkEx() = default;
    CMapLinkMarkEx(const CLatLong& position, const CString& text, int bPointer, int nKind, const CString& first,
                   const CString& second, const CString& third);

    void SetInfo(int nKind, const CString& first, const CString& second, const CString& third);

    CString m_strTitle;
    int m_nKind = 0;
    CString m_strInfo[3];
};
