/*
 * Draws text labels for map marks, works out which pixels to repaint or hit-test for them, and
 * turns link texts into labels and back. Draw, Invalidate and the rectangle test of a label
 * without an icon take the anchor from GetLabelAnchor and have GetBoundsAt measure the box there,
 * so the three must stay in step. m_bLabelApart decides between a leader line and a pointer
 * triangle. The link constructor splits a link text into label, code, number and position, and
 * GetTitle joins them again when no title is held.
 */
#include "mapshape.h"

#include "linktext.h"
#include "mapiconmark.h"

#include "foundation/dmstext.h"
#include "foundation/numbertext.h"
#include "platform/core/fixedalloc.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/text/quotedfield.h"
#include "platform/win/wnd.h"

#include <array>
#include <cstdlib>

namespace {

// Both the sideways reach and the half height of the triangle; the anchor moves by the same
// amount, so changing it keeps box and triangle together.
constexpr int kPointerSize = 12;
constexpr int kShadowOffset = 4;

constinit CFixedAlloc shapeBlocks(sizeof(CMapShape));

} // namespace

void* CMapShape::operator new(std::size_t nSize) { return shapeBlocks.New(nSize); }

void CMapShape::operator delete(void* pShape, std::size_t nSize) { shapeBlocks.Delete(pShape, nSize); }

CMapShape::CMapShape(const CLatLong& position, const CString& text, int bPointer, const HICON* pIcon,
                     const SIZE* pIconSize)
    : CMapMark(position, text, pIcon, pIconSize), m_bPointer(bPointer)
{
}

CMapShape::CMapShape(const CNamedPosition& named, std::unique_ptr<CMapIconMark> pIcon, int bPointer)
    : CMapMark(named, std::move(pIcon)), m_bPointer(bPointer)
{
}

// Pushes the base class's anchor outwards to make room for the triangle: with kRight a base x of
// 100 becomes 112, with kLeft 88. Other placements keep the anchor, and Draw gives a centred label
// no triangle.
CPoint CMapShape::GetLabelAnchor(CKivMap* pMap)
{
    CPoint anchor = CMapMark::GetLabelAnchor(pMap);
    if (PointerShown()) {
        if (m_nPlacement == kLeft)
            anchor.x -= kPointerSize;
        else if (m_nPlacement == kRight)
            anchor.x += kPointerSize;
    }
    return anchor;
}

// The shadow falls 4 pixels down and away from the position: with kRight a box 100,50,160,70 gives
// 104,54,164,74. Placements other than left and right shift it straight down.
CRect CMapShape::ShadowRect(const CRect& box) const
{
    CRect shadow = box;
    const int sideways = m_nPlacement == kLeft ? -kShadowOffset : m_nPlacement == kRight ? kShadowOffset : 0;
    shadow.OffsetRect(sideways, kShadowOffset);
    return shadow;
}

// Paints from back to front: icon, leader or triangle, shadow, box, text. With an empty text only
// the icon is drawn.
void CMapShape::Draw(CDC* pDC, CKivMap* pMap)
{
    if (m_pIcon)
        m_pIcon->Draw(pDC, pMap);
    if (m_named.m_strText.IsEmpty())
        return;
    CPoint point;
    GetWindowPoint(point, pMap);
    const CPoint anchor = GetLabelAnchor(pMap);
    CRect box;
    // HitTestRect measures with the same margins 5 and 3, so that the box hit is the box drawn.
    GetBoundsAt(box, pDC, anchor, 5, 3);

    if (m_bLabelApart) {
        CPoint end = anchor;
        // The leader meets the near end of the underline instead of the anchor: the bottom right
        // corner for a label on the left, otherwise the bottom left.
        if (m_nFrameStyle == kUnderline)
            end = m_nPlacement != kLeft ? CPoint(box.left, box.bottom) : CPoint(box.right, box.bottom);
        DrawLeader(pDC, point, end);
    } else if (!m_pIcon && m_bPointer && m_nPlacement != kCentred) {
        const int side = m_nPlacement == kLeft ? -kPointerSize : kPointerSize;
        // For a label on the right of a position at 200,100 the corners are 200,100, then 212,112
        // and 212,88, and back to the start.
        const POINT triangle[4] = {{point.x, point.y},
                                   {point.x + side, point.y + kPointerSize},
                                   {point.x + side, point.y - kPointerSize},
                                   {point.x, point.y}};
        CBrush fill(m_crPointer);
        CGdiObject* const pOldPen = pDC->SelectStockObject(NULL_PEN);
        CBrush* const pOldBrush = pDC->SelectObject(&fill);
        pDC->Polygon(triangle, 4);
        // The brush is local to this block and must be out of the device context before it is
        // destroyed.
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    }

    // With no pen the shadow gets no outline. These two saved objects are the caller's; the later
    // stock selections drop their return values because only stock objects are replaced there.
    CGdiObject* const pOldPen = pDC->SelectStockObject(NULL_PEN);
    CGdiObject* const pOldBrush = pDC->SelectStockObject(IsHighlighted() ? DKGRAY_BRUSH : LTGRAY_BRUSH);
    if (m_nFrameStyle == kBox) {
        CPen frame(PS_SOLID, 2, m_crFrame);
        if (m_bFilledBox == 1) {
            pDC->SelectStockObject(BLACK_BRUSH);
            // The shadow goes first so that the box painted afterwards covers all but its offset
            // edge.
            const CRect shadow = ShadowRect(box);
            pDC->Rectangle(&shadow);
            pDC->SelectStockObject(IsHighlighted() ? DKGRAY_BRUSH : LTGRAY_BRUSH);
        } else {
            pDC->SelectStockObject(NULL_BRUSH);
        }
        pDC->SelectObject(&frame);
        pDC->Rectangle(&box);
        // Takes the frame pen out while it still exists; it ends with this block.
        pDC->SelectObject(pOldPen);
    } else if (m_nFrameStyle == kUnderline) {
        if (m_bFilledBox == 1)
            pDC->Rectangle(&box);
        CPen line(PS_SOLID, 3, m_crFrame);
        pDC->SelectObject(&line);
        pDC->MoveTo(box.left, box.bottom);
        pDC->LineTo(box.right, box.bottom);
        pDC->SelectObject(pOldPen);
    }
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);

    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    DrawAt(pDC, anchor);
    pDC->SetBkMode(oldMode);
}

void CMapShape::DrawAt(CDC* pDC, CPoint anchor) { DrawLabelText(pDC, anchor); }

// Covers the label's box, its pointer and its shadow in one rectangle, and a leader in a second
// one. The icon is invalidated even when the text is empty.
void CMapShape::Invalidate(CWnd* pWnd, CKivMap* pMap)
{
    if (!m_named.m_strText.IsEmpty()) {
        CPoint point;
        GetWindowPoint(point, pMap);
        const CPoint anchor = GetLabelAnchor(pMap);
        CDC* pDC = pWnd->GetDC();
        CRect box;
        // Wider margins than the 5 and 3 used for drawing leave room for the frame's pen.
        GetBoundsAt(box, pDC, anchor, 8, 5);
        pWnd->ReleaseDC(pDC);
        CRect area = box;
        if (!m_bLabelApart && m_bPointer) {
            // A copy of the box shifted from the anchor back to the position; its union with the
            // box takes in the gap where the triangle lies.
            CRect moved = box;
            moved.OffsetRect(point.x - anchor.x, point.y - anchor.y);
            area.UnionRect(area, moved);
        }
        area.UnionRect(area, ShadowRect(box));
        area.InflateRect(1, 1);
        pWnd->InvalidateRect(&area, FALSE);
        if (m_bLabelApart) {
            CRect leader = Between(anchor, point);
            leader.InflateRect(2, 2);
            pWnd->InvalidateRect(&leader, FALSE);
        }
    }
    if (m_pIcon)
        m_pIcon->Invalidate(pWnd, pMap);
}

BOOL CMapShape::HitTest(CPoint point, CDC* pDC, CKivMap* pMap) { return CMapMark::HitTest(point, pDC, pMap); }

BOOL CMapShape::HitTestRect(const CRect& rect, CDC* pDC, CKivMap* pMap)
{
    // With an icon the base class decides the whole test.
    if (m_pIcon)
        return CMapMark::HitTestRect(rect, pDC, pMap);
    const CPoint anchor = GetLabelAnchor(pMap);
    CRect bounds;
    GetBoundsAt(bounds, pDC, anchor, 5, 3);
    // The leader counts by its enclosing rectangle, not by its line, so a rectangle beside a
    // slanted leader can hit too.
    if (m_bLabelApart)
        bounds.UnionRect(bounds, Between(m_leaderStart, anchor));
    CRect common;
    return common.IntersectRect(bounds, rect);
}

BOOL CMapShape::HitTest(const CRect& rect, int nTolerance, CKivMap* pMap)
{
    const CPoint anchor = GetLabelAnchor(pMap);
    // With tolerance 3 an anchor at 50,50 gives the square 47 to 53. IntersectRect reports nothing
    // for rectangles that merely touch, or for the empty square of tolerance 0.
    const CRect square(anchor.x - nTolerance, anchor.y - nTolerance, anchor.x + nTolerance, anchor.y + nTolerance);
    CRect common;
    return common.IntersectRect(square, rect);
}

CMapLinkMark::CMapLinkMark(const CString& linkText)
{
    m_bPointer = 1;
    const std::array<std::string, 5> fields = SplitLinkText(linkText.view());
    // If the last field still holds a comma, the part up to the first one is dropped, so "a,b" is
    // read as "b".
    std::string longitude = fields[4];
    if (const size_t comma = longitude.find(','); comma != std::string::npos)
        longitude = longitude.substr(comma + 1);

    std::string code = fields[1];
    platform::text::MbsMakeUpper(code);
    // Codes of up to three digits get the prefix: "12" becomes "KIV12", while "1234" and "A1"
    // stay. An empty code passes both tests and becomes "KIV".
    const bool digits = code.find_first_not_of("0123456789") == std::string::npos;
    if (code.size() < 4 && digits)
        code = "KIV" + code;
    m_strLinkCode = code.c_str();
    // A number past the 32-bit range stays at its end, as the C library
    // of the system that wrote link texts held it.
    m_nLinkNumber = SaturatedAtoi(fields[2]);
    double latitude = 0.0, lng = 0.0;
    ParseDmsTextMsec(fields[3].c_str(), latitude);
    ParseDmsTextMsec(longitude.c_str(), lng);
    SetPosition(CLatLong(latitude, lng));
    m_named.m_strText = fields[0].c_str();
    m_strTitle = linkText.IsEmpty() ? CString(platform::text::Cp932Literal("地図").c_str()) : linkText;
}

// Builds the title once and keeps it. Later changes to the label, code, number or position show up
// only after m_strTitle has been emptied.
const CString& CMapLinkMark::GetTitle()
{
    if (m_strTitle.IsEmpty()) {
        // Upper-cases a copy, leaving the stored code as it is.
        CString code = m_strLinkCode;
        code.MakeUpper();
        CString number;
        number.Format("%ld", static_cast<long>(m_nLinkNumber));
        // A title or code holding a comma is quoted (linktext.h).
        m_strTitle = CString(platform::text::QuotedFieldWhereNeeded(m_named.m_strText.view()).c_str()) + "," +
                     platform::text::QuotedFieldWhereNeeded(code.view()).c_str() + "," + number + "," +
                     FormatDmsText(m_named.m_position.latitude) + "," + FormatDmsText(m_named.m_position.longitude);
    }
    return m_strTitle;
}

CMapLinkMarkEx::CMapLinkMarkEx(const CLatLong& position, const CString& text, int bPointer, int nKind,
                               const CString& first, const CString& second, const CString& third)
    : CMapShape(position, text, bPointer)
{
    SetInfo(nKind, first, second, third);
}

void CMapLinkMarkEx::SetInfo(int nKind, const CString& first, const CString& second, const CString& third)
{
    m_nKind = nKind;
    m_strInfo[0] = first;
    m_strInfo[1] = second;
    m_strInfo[2] = third;
}
