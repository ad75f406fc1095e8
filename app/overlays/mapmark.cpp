/*
 * Draws a text label at a map position, with an optional icon and, for a label standing apart, a
 * leader line between the two points. Draw, Invalidate and the hit tests find the label through
 * GetLabelAnchor, which also stores the leader's start for a label apart. GetBoundsAt then
 * measures the text from that anchor under the same CLabelFontScope that drawing uses, so the
 * rectangle fits the drawn text. The icon is a graphic with its own position and highlight flag,
 * so the setters here pass changes on to it.
 */
#include "mapmark.h"

#include "mapiconmark.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/rgn.h"
#include "platform/win/wnd.h"

#include <cstdlib>

namespace {

constexpr COLORREF kLeaderColor = 0x0000FF;
constexpr int kLeaderDotRadius = 3;
constexpr UINT kLabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The anchor is the middle of the right edge, the centre, or the middle of the left edge. A 40 x
// 15 text with margins of 2 is 44 wide and has a half height of 19 / 2 = 9, so kRight at (100, 50)
// gives (100, 41) to (144, 59).
CRect BoundsBeside(CPoint anchor, int placement, CSize extent, int nMarginX, int nMarginY)
{
    const int width = extent.cx + 2 * nMarginX;
    const int halfHeight = (extent.cy + 2 * nMarginY) / 2;
    switch (placement) {
    case CMapMark::kLeft:
        return CRect(anchor.x - width, anchor.y - halfHeight, anchor.x, anchor.y + halfHeight);
    case CMapMark::kCentred:
        return CRect(anchor.x - width / 2, anchor.y - halfHeight, anchor.x + width / 2, anchor.y + halfHeight);
    default:
        return CRect(anchor.x, anchor.y - halfHeight, anchor.x + width, anchor.y + halfHeight);
    }
}

} // namespace

// The label's font while a mark measures or draws: the context's font made
// bold (bold or highlighted) or underlined, when the mark asks for either.
class CLabelFontScope {
public:
    CLabelFontScope(CDC* pDC, const CMapMark& mark)
    {
        const bool bold = mark.m_bBold || mark.IsHighlighted();
        // On each early return m_pDC stays null, so the destructor leaves the context alone and
        // the label keeps the context's font.
        if (!pDC || !mark.m_bFontStyle || !(bold || mark.m_bUnderline))
            return;
        LOGFONT logFont{};
        if (!pDC->GetCurrentFont() || !pDC->GetCurrentFont()->GetLogFont(&logFont))
            return;
        if (bold)
            logFont.lfWeight = FW_BOLD;
        if (mark.m_bUnderline)
            logFont.lfUnderline = 1;
        if (!m_font.CreateFontIndirect(&logFont))
            return;
        m_pOldFont = pDC->SelectObject(&m_font);
        m_pDC = pDC;
    }
    // The destructor's body runs before m_font is destroyed, so the font is out of the context by
    // then.
    ~CLabelFontScope()
    {
        if (m_pDC)
            m_pDC->SelectObject(m_pOldFont);
    }
    CLabelFontScope(const CLabelFontScope&) = delete;
    CLabelFontScope& operator=(const CLabelFontScope&) = delete;

private:
    CDC* m_pDC = nullptr;
    CFont m_font;
    CFont* m_pOldFont = nullptr;
};

CMapMark::CMapMark() = default;

CMapMark::CMapMark(const CLatLong& position, const CString& text, const HICON* pIcon, const SIZE* pIconSize)
    : m_named(position, text)
{
    if (pIcon)
        m_pIcon = std::make_unique<CMapIconMark>(position, pIcon, pIconSize);
}

CMapMark::CMapMark(const CNamedPosition& named, std::unique_ptr<CMapIconMark> pIcon)
    : m_pIcon(std::move(pIcon)), m_named(named)
{
}

CMapMark::CMapMark(const CMapMark& other) : CMapGraphic(other) { *this = other; }

CMapMark& CMapMark::operator=(const CMapMark& other)
{
    if (this == &other)
        return *this;
    CMapGraphic::operator=(other);
    // The base assignment leaves the highlight colour out, so it is copied here.
    m_crHighlight = other.m_crHighlight;
    // The copy gets an icon mark of its own, so moving or highlighting one mark does not touch the
    // other's icon.
    m_pIcon = other.m_pIcon ? std::make_unique<CMapIconMark>(*other.m_pIcon) : nullptr;
    m_named = other.m_named;
    m_crText = other.m_crText;
    m_nPlacement = other.m_nPlacement;
    m_bLabelApart = other.m_bLabelApart;
    m_bBold = other.m_bBold;
    m_bUnderline = other.m_bUnderline;
    m_labelPosition = other.m_labelPosition;
    m_bFontStyle = other.m_bFontStyle;
    return *this;
}

CMapMark::~CMapMark() = default;

void CMapMark::SetHighlighted(int bHighlighted)
{
    CMapGraphic::SetHighlighted(bHighlighted);
    if (m_pIcon)
        m_pIcon->SetHighlighted(bHighlighted);
}

// A label apart stays where it is; only the mark's end of the leader moves.
void CMapMark::SetPosition(const CLatLong& position)
{
    m_named.m_position = position;
    if (m_pIcon)
        m_pIcon->SetPosition(m_named.m_position);
}

void CMapMark::SetLabelPosition(int bApart, const CLatLong& position)
{
    m_bLabelApart = bApart;
    m_labelPosition = bApart ? position : m_named.m_position;
}

int CMapMark::GetLabelPosition(CLatLong* pPosition) const
{
    if (pPosition)
        *pPosition = m_labelPosition;
    return m_bLabelApart;
}

void CMapMark::SetIcon(const HICON* pIcon, const SIZE* pIconSize)
{
    if (!pIcon)
        m_pIcon.reset();
    else if (m_pIcon)
        m_pIcon->SetIconHandle(pIcon, pIconSize);
    else
        m_pIcon = std::make_unique<CMapIconMark>(m_named.m_position, pIcon, pIconSize);
}

void CMapMark::GetBoundsAt(CRect& rect, CDC* pDC, CPoint anchor, int nMarginX, int nMarginY)
{
    rect.SetRectEmpty();
    if (m_named.m_strText.IsEmpty() || !pDC)
        return;
    const CLabelFontScope font(pDC, *this);
    rect = BoundsBeside(anchor, m_nPlacement, pDC->GetTextExtent(m_named.m_strText), nMarginX, nMarginY);
}

// With an empty text the region is left as the caller passed it.
void CMapMark::GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region)
{
    CRect bounds;
    GetBoundsAt(bounds, pDC, anchor, 0, 0);
    if (!bounds.IsRectEmpty())
        region.CreateRectRgnIndirect(&bounds);
}

// With a 32-pixel icon at (100, 50) the label starts at x = 84 on the left or x = 116 on the
// right; a centred label stands on the point itself.
CPoint CMapMark::GetIconSideAnchor(CPoint point) const
{
    const int half = m_pIcon ? m_pIcon->GetHalfWidth() : CMapIconMark::kImageSize / 2;
    if (m_nPlacement == kLeft)
        return CPoint(point.x - half, point.y);
    if (m_nPlacement == kRight)
        return CPoint(point.x + half, point.y);
    return point;
}

CPoint CMapMark::GetLabelAnchor(CKivMap* pMap)
{
    CPoint own;
    GetWindowPoint(own, pMap);
    if (m_bLabelApart) {
        // Draw and Invalidate read this start after the call, so they must fetch the anchor first.
        m_leaderStart = own;
        LONG x = 0, y = 0;
        pMap->GetLogPoint(DegreesToMsec(m_labelPosition.latitude), DegreesToMsec(m_labelPosition.longitude), &x, &y);
        return CPoint(x, y);
    }
    return m_pIcon ? GetIconSideAnchor(own) : own;
}

CRect CMapMark::Between(CPoint a, CPoint b)
{
    CRect rect(a, b);
    rect.NormalizeRect();
    return rect;
}

void CMapMark::DrawLeader(CDC* pDC, CPoint from, CPoint to)
{
    CPen line(PS_SOLID, 2, kLeaderColor);
    CPen* const pOldPen = pDC->SelectObject(&line);
    pDC->MoveTo(from.x, from.y);
    pDC->LineTo(to.x, to.y);
    CPen outline(PS_SOLID, 1, kLeaderColor);
    CBrush fill(kLeaderColor);
    // The pen returned here is the leader's own and is dropped; the context's pen is already in
    // pOldPen.
    pDC->SelectObject(&outline);
    CBrush* const pOldBrush = pDC->SelectObject(&fill);
    for (const CPoint end : {from, to})
        pDC->Ellipse(end.x - kLeaderDotRadius, end.y - kLeaderDotRadius, end.x + kLeaderDotRadius,
                     end.y + kLeaderDotRadius);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// The leader goes first, so that the icon and the text are drawn over its ends.
void CMapMark::Draw(CDC* pDC, CKivMap* pMap)
{
    const CPoint anchor = GetLabelAnchor(pMap);
    if (m_bLabelApart)
        DrawLeader(pDC, anchor, m_leaderStart);
    if (m_pIcon)
        m_pIcon->Draw(pDC, pMap);
    DrawAt(pDC, anchor);
}

void CMapMark::DrawLabelText(CDC* pDC, CPoint anchor)
{
    if (m_named.m_strText.IsEmpty())
        return;
    const CSize margins = TextMargins();
    CRect rect;
    // GetBoundsAt selects and drops the label font by itself, so the scope below selects it again
    // for the drawing.
    GetBoundsAt(rect, pDC, anchor, margins.cx, margins.cy);
    const CLabelFontScope font(pDC, *this);
    const COLORREF oldColor = pDC->SetTextColor(IsHighlighted() ? HighlightTextColor() : m_crText);
    pDC->DrawText(m_named.m_strText, &rect, kLabelFormat);
    pDC->SetTextColor(oldColor);
}

void CMapMark::DrawAt(CDC* pDC, CPoint anchor) { DrawLabelText(pDC, anchor); }

// Covers only the place where the mark stands now, so moving a mark takes one call before the
// change and another after it.
void CMapMark::Invalidate(CWnd* pWnd, CKivMap* pMap)
{
    if (!m_named.m_strText.IsEmpty()) {
        CDC* pDC = pWnd->GetDC();
        const CPoint anchor = GetLabelAnchor(pMap);
        CRect rect;
        GetBoundsAt(rect, pDC, anchor, 2, 2);
        pWnd->ReleaseDC(pDC);
        pWnd->InvalidateRect(&rect, FALSE);
        if (m_bLabelApart) {
            const CRect leader = Between(anchor, m_leaderStart);
            pWnd->InvalidateRect(&leader, FALSE);
        }
    }
    if (m_pIcon)
        m_pIcon->Invalidate(pWnd, pMap);
}

// An empty text gives an empty rectangle, which contains no point, so the icon alone decides. The
// leader is not tested.
BOOL CMapMark::HitTest(CPoint point, CDC* pDC, CKivMap* pMap)
{
    const CSize margins = TextMargins();
    CRect rect;
    GetBoundsAt(rect, pDC, GetLabelAnchor(pMap), margins.cx, margins.cy);
    if (rect.PtInRect(point))
        return TRUE;
    return m_pIcon && m_pIcon->HitTest(point, pDC, pMap);
}

BOOL CMapMark::HitTestRect(const CRect& rect, CDC* pDC, CKivMap* pMap)
{
    const CSize margins = TextMargins();
    CRect bounds;
    GetBoundsAt(bounds, pDC, GetLabelAnchor(pMap), margins.cx, margins.cy);
    CRect common;
    // Rectangles that merely touch at an edge have no common area and do not count as a hit.
    if (common.IntersectRect(bounds, rect))
        return TRUE;
    return m_pIcon && m_pIcon->HitTestRect(rect, pDC, pMap);
}
