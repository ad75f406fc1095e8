#include "dragtracker.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/win/wnd.h"

#include <algorithm>

namespace {

// A coordinate beyond the client area goes one pixel inside it; one on its
// far edge stays.
LONG HoldInside(LONG value, LONG limit)
{
    if (value > limit)
        return limit - 1;
    return value < 0 ? 1 : value;
}

} // namespace

CDragTracker::CDragTracker(int nPenWidth, COLORREF crPenColor, const RECT& rect)
    : m_rect(rect), m_nPenWidth(nPenWidth), m_crPenColor(crPenColor)
{
}

void CDragTracker::Reset()
{
    LeaveWindow();
    m_bTracking = FALSE;
    m_bMoved = FALSE;
    m_bBandShown = false;
    m_rect.SetRectEmpty();
    m_bArmed = TRUE;
}

BOOL CDragTracker::IsTracking(int nRequireDrag) const
{
    return nRequireDrag == 0 ? m_bArmed : (m_bArmed && m_bTracking);
}

BOOL CDragTracker::IsEmpty() const { return m_rect.IsRectNull(); }

BOOL CDragTracker::Begin(CDC* pDC, CPoint point, CWnd* pWnd)
{
    if (m_pWnd) {
        // A second button went down during the drag: the drag is dropped,
        // and with it the capture, which nothing would let go otherwise.
        m_bTracking = FALSE;
        m_bMoved = FALSE;
        EraseBand(pDC);
        m_rect.SetRectEmpty();
        LeaveWindow();
        return FALSE;
    }
    if (!pDC || !pWnd)
        return FALSE;
    pDC->DPtoLP(&point);
    m_rect.SetRectEmpty();
    m_pWnd = pWnd;
    pWnd->SetCapture();
    m_bTracking = TRUE;
    m_rect.left = point.x;
    m_rect.top = point.y;
    return TRUE;
}

void CDragTracker::Track(CDC* pDC, CPoint point)
{
    if (!m_pWnd || !pDC)
        return;
    CRect client;
    m_pWnd->GetClientRect(&client);
    point.x = HoldInside(point.x, client.right);
    point.y = HoldInside(point.y, client.bottom);
    m_bMoved = TRUE;
    EraseBand(pDC);
    pDC->DPtoLP(&point);
    m_rect.right = point.x;
    m_rect.bottom = point.y;
    DrawBand(pDC, R2_NOT);
    m_bBandShown = true;
}

void CDragTracker::Finish(CDC* pDC)
{
    if (!m_bMoved) {
        End(nullptr);
        return;
    }
    Cancel(pDC);
    Draw(pDC);
    m_bMoved = FALSE;
}

BOOL CDragTracker::End(RECT* pRect)
{
    m_bArmed = FALSE;
    m_bTracking = FALSE;
    m_bMoved = FALSE;
    // Also a drag that leaves no band lets go of the capture.
    LeaveWindow();
    // The caller repaints what the band covered.
    m_bBandShown = false;
    if (IsEmpty())
        return FALSE;
    CRect band = m_rect;
    band.NormalizeRect();
    // The pen spreads the outline beyond the rectangle by up to its width.
    band.InflateRect(m_nPenWidth, m_nPenWidth);
    m_rect.SetRectEmpty();
    if (!pRect)
        return FALSE;
    *pRect = band;
    return TRUE;
}

void CDragTracker::Cancel(CDC* pDC)
{
    m_bArmed = FALSE;
    m_bMoved = FALSE;
    m_rect.NormalizeRect();
    EraseBand(pDC);
    LeaveWindow();
}

void CDragTracker::Draw(CDC* pDC)
{
    if (!IsEmpty())
        DrawBand(pDC, R2_COPYPEN);
}

void CDragTracker::MoveHeld(const RECT& rect)
{
    if (!IsEmpty() && !IsTracking(1))
        m_rect = rect;
}

void CDragTracker::DrawBand(CDC* pDC, int nDrawMode)
{
    if (!pDC)
        return;
    const LONG left = std::min(m_rect.left, m_rect.right);
    const LONG right = std::max(m_rect.left, m_rect.right);
    const LONG top = std::min(m_rect.top, m_rect.bottom);
    const LONG bottom = std::max(m_rect.top, m_rect.bottom);
    const POINT outline[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    const int oldMode = pDC->SetROP2(nDrawMode);
    CPen pen(PS_SOLID, m_nPenWidth, m_crPenColor);
    CPen* const oldPen = pDC->SelectObject(&pen);
    pDC->Polyline(outline, 5);
    pDC->SelectObject(oldPen);
    pDC->SetROP2(oldMode);
}

void CDragTracker::EraseBand(CDC* pDC)
{
    if (!m_bBandShown)
        return;
    DrawBand(pDC, R2_NOT);
    m_bBandShown = false;
}

void CDragTracker::LeaveWindow()
{
    // The capture belongs to the window's handle: a window object that
    // holds a control captures for the control's window.
    const CWnd* const capture = CWnd::GetCapture();
    if (m_pWnd && capture && capture->GetSafeHwnd() == m_pWnd->GetSafeHwnd())
        ReleaseCapture();
    m_pWnd = nullptr;
}
