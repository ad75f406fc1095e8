#pragma once
// Text labels tied to a position: CNamedPosition, and CMapMark, which draws
// the bare text (the balloons of mapshape.h build on it). An optional icon
// (CMapIconMark) is owned by the mark.
//
// Texts are CP932 and are measured and drawn with the font selected in the
// device context, made bold or underlined for the label when asked. Window
// points are pixels of the map control's window. The lists and layers that
// hold marks own them. User-interface thread only.

#include "mapobject.h"

#include "platform/core/cstring.h"
#include "platform/gdi/icon.h"

#include <memory>

class CMapIconMark;

class CNamedPosition : public CObject {
public:
    CNamedPosition() = default;
    CNamedPosition(const CLatLong& position, const CString& text, const CString& second = CString())
        : m_position(position), m_strText(text), m_strSecond(second)
    {
    }

    CLatLong m_position;
    CString m_strText;
    // Carried and copied with the mark (a registered point's memo).
    CString m_strSecond;
};

class CMapMark : public CMapGraphic {
public:
    enum Placement : int { kLeft = 0, kRight = 1, kCentred = 2 };

    CMapMark();
    // The icon mark is made when an icon handle is given (the handle and the
    // size stay their owner's).
    CMapMark(const CLatLong& position, const CString& text, const HICON* pIcon = nullptr,
             const SIZE* pIconSize = nullptr);
    // Takes the icon over.
    CMapMark(const CNamedPosition& named, std::unique_ptr<CMapIconMark> pIcon);
    // The icon mark is copied; the transient font and leader state are not.
    CMapMark(const CMapMark& other);
    CMapMark& operator=(const CMapMark& other);
    ~CMapMark() override;

    void SetHighlighted(int bHighlighted) override;
    void Draw(CDC* pDC, CKivMap* pMap) override;
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;
    BOOL HitTest(CPoint point, CDC* pDC, CKivMap* pMap) override;
    BOOL HitTestRect(const CRect& rect, CDC* pDC, CKivMap* pMap) override;
    CLatLong GetPosition() const override { return m_named.m_position; }
    // The icon moves with the mark.
    void SetPosition(const CLatLong& position) override;
    // An empty text has empty bounds.
    void GetBoundsAt(CRect& rect, CDC* pDC, CPoint anchor, int nMarginX, int nMarginY) override;
    void GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region) override;
    void DrawAt(CDC* pDC, CPoint anchor) override;
    // The point beside the icon where a label placed left or right starts.
    virtual CPoint GetIconSideAnchor(CPoint point) const;
    // Where the label stands (window point); a label apart keeps the mark's
    // own window point as the leader's start.
    virtual CPoint GetLabelAnchor(CKivMap* pMap);

    // A label apart stands at its own position (else at the mark's).
    void SetLabelPosition(int bApart, const CLatLong& position);
    // The label-apart flag; the label position when asked.
    int GetLabelPosition(CLatLong* pPosition) const;
    // Updates or makes the icon; no handle removes it.
    void SetIcon(const HICON* pIcon, const SIZE* pIconSize);
    CMapIconMark* GetIcon() const { return m_pIcon.get(); }
    const CString& GetText() const { return m_named.m_strText; }
    void SetText(const CString& text) { m_named.m_strText = text; }
    const CNamedPosition& GetNamedPosition() const { return m_named; }

    COLORREF m_crText = 0;
    int m_nPlacement = kRight;
    int m_bLabelApart = 0;
    int m_bBold = 0;
    int m_bUnderline = 0;
    CLatLong m_labelPosition;
    // 0: the label keeps the font selected in the context, never bold.
    int m_bFontStyle = 1;

protected:
    // The margins of the label's rectangle and the text colour drawn while
    // highlighted.
    virtual CSize TextMargins() const { return CSize(0, 0); }
    virtual COLORREF HighlightTextColor() const { return m_crHighlight; }
    void DrawLabelText(CDC* pDC, CPoint anchor);
    static void DrawLeader(CDC* pDC, CPoint from, CPoint to);
    // The rectangle between two points, put in order.
    static CRect Between(CPoint a, CPoint b);

    std::unique_ptr<CMapIconMark> m_pIcon;
    CNamedPosition m_named;
    CPoint m_leaderStart;

private:
    friend class CLabelFontScope;
};
