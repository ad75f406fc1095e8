/*
 * Runs a ruler bar beside a map: it paints a distance scale and lets the user drag two markers
 * whose distance appears in a tip on the map. A child window, the face, receives paint, mouse,
 * size and timer events and passes them to the bar. OnUpdateCmdUI reads the scale from the map;
 * when it changes, the markers are dropped and the next Paint creates them anew at the ends of the
 * track. Dragging moves a marker, then the tip, then a guide line owned by the host. The
 * horizontal bar also has a button that resets both rulers.
 */
#include "rulerbar.h"

#include "measurefigures.h"
#include "rulerhost.h"

#include "app/map/kivmap.h"
#include "app/map/programbitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"
#include "platform/win/framewnd.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/windowdc.h"

#include <QtGui/QCursor>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>

namespace {

// The second ruler, found by its bar identifier.
constexpr UINT kVerticalRulerID = 101;
// Across the bar: the markers' extent; the bar is 10 pixels thicker.
constexpr int kInsideExtent = 13;
constexpr int kButtonSize = 16;
constexpr COLORREF kTipColor = RGB(255, 255, 183);

// No face name is set, so the font is picked by character set and pitch family; the positive
// height asks for a cell height.
void MakeFont(CFont& font, LONG nHeight)
{
    LOGFONT logFont{};
    logFont.lfHeight = nHeight;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = SHIFTJIS_CHARSET;
    logFont.lfOutPrecision = OUT_TT_PRECIS;
    logFont.lfPitchAndFamily = FF_MODERN | VARIABLE_PITCH;
    font.CreateFontIndirect(&logFont);
}

// Leaves the current position at the second point, which callers use to continue the line with
// LineTo.
void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

} // namespace

// The face of a ruler: the window inside the dock bar that paints the
// ruler and takes its mouse and timers, all handled by the bar.
class CRulerFace : public CWnd {
public:
    explicit CRulerFace(CRulerBar& bar) : m_bar(bar) {}

protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        m_bar.Paint(&dc);
    }
    void OnLButtonDown(UINT, CPoint point) override { m_bar.OnFaceButtonDown(point); }
    void OnMouseMove(UINT, CPoint point) override { m_bar.OnFaceMouseMove(point); }
    void OnLButtonUp(UINT, CPoint point) override { m_bar.OnFaceButtonUp(point); }
    void OnSize(UINT nType, int cx, int cy) override
    {
        // The base class handles the new size first; the bar then checks whether its markers still
        // fit.
        CWnd::OnSize(nType, cx, cy);
        m_bar.OnFaceSize();
    }
    void OnTimer(UINT_PTR nIDEvent) override { m_bar.OnFaceTimer(nIDEvent); }

private:
    // The bar creates and holds the face, so the reference stays valid as long as the face lives.
    CRulerBar& m_bar;
};

// ---------------------------------------------------------------------------

CRulerMarker::CRulerMarker(int nAnchor, UINT nIDBitmap) : m_nAnchor(nAnchor)
{
    // The pictures are opaque RGB; the mask is black where the picture is.
    *m_image.GetImage() = LoadProgramBitmap(nIDBitmap);
    *m_mask.GetImage() = LoadProgramBitmap(nIDBitmap + 1);
    m_size = CSize(m_image.GetImage()->width(), m_image.GetImage()->height());
}

// The position is the middle of the edge the anchor names, not the picture's centre. At (10, 20)
// with a size of 8 x 12, anchorLeft gives (10, 14)-(18, 26) and anchorRight (2, 14)-(10, 26).
CRect CRulerMarker::GetRect() const
{
    CPoint topLeft;
    switch (m_nAnchor) {
    case anchorLeft: topLeft = CPoint(m_position.x, m_position.y - m_size.cy / 2); break;
    case anchorRight: topLeft = CPoint(m_position.x - m_size.cx, m_position.y - m_size.cy / 2); break;
    case anchorTop: topLeft = CPoint(m_position.x - m_size.cx / 2, m_position.y); break;
    default: topLeft = CPoint(m_position.x - m_size.cx / 2, m_position.y - m_size.cy); break;
    }
    return CRect(topLeft, m_size);
}

// A marker whose position is off the track is left out entirely, not clipped; the track's edges
// count as inside.
void CRulerMarker::Draw(CDC* pDC, const CRect& track)
{
    if (m_position.x < track.left || m_position.x > track.right || m_position.y < track.top ||
        m_position.y > track.bottom || m_image.GetImage()->isNull())
        return;
    const CRect rect = GetRect();
    CDC maskDC(m_mask.GetImage());
    CDC imageDC(m_image.GetImage());
    // The order matters: AND with the mask first blackens the picture's shape on the ruler, then
    // XOR sets the picture's colours into that black.
    pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &maskDC, 0, 0, SRCAND);
    pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &imageDC, 0, 0, SRCINVERT);
}

// ---------------------------------------------------------------------------

CRulerBar::CRulerBar()
{
    MakeFont(m_scaleFont, 9);
    MakeFont(m_tipFont, 10);
}

// Defined here, where CRulerFace is a complete type, as deleting the face through its smart
// pointer needs.
CRulerBar::~CRulerBar() = default;

BOOL CRulerBar::Create(CWnd* pParent, DWORD dwStyle, UINT nID)
{
    // A bar aligned neither left nor right counts as horizontal.
    m_bHorz = (dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
    if (!CreateBar(pParent, dwStyle | WS_VISIBLE, nID))
        return FALSE;
    m_pFace = std::make_unique<CRulerFace>(*this);
    if (!m_pFace->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0))
        return FALSE;
    m_pFace->GetWidget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt otherwise reports mouse moves only while a button is held, and the hover tooltip needs
    // them without one.
    m_pFace->GetWidget()->setMouseTracking(true);
    GetToolBarWidget()->addWidget(m_pFace->GetWidget());
    return TRUE;
}

CSize CRulerBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    // The orientation asked for is kept, since the track, ticks, markers and guide lines all
    // follow m_bHorz. The bar is 13 + 10 = 23 pixels thick and asks for as much length as it can
    // get.
    m_bHorz = bHorz;
    const int thickness = kInsideExtent + 10;
    return bHorz ? CSize(32767, thickness) : CSize(thickness, 32767);
}

// The area the scale and markers use. A horizontal face of 500 x 23 gives a track from 2 to 458,
// with the unit label starting at 460 and the button at 482.
CRect CRulerBar::GetTrackRect() const
{
    CRect client;
    if (m_pFace)
        m_pFace->GetClientRect(&client);
    client.DeflateRect(2, 2);
    // The unit label and the button take the end of the horizontal ruler.
    if (m_bHorz)
        client.right -= kButtonSize + 24;
    return client;
}

CRect CRulerBar::GetButtonRect() const
{
    CRect client;
    if (m_pFace)
        m_pFace->GetClientRect(&client);
    const int top = (client.Height() - kButtonSize) / 2;
    return CRect(client.right - kButtonSize - 2, top, client.right - 2, top + kButtonSize);
}

void CRulerBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    CKivMap* map = m_pHost ? m_pHost->GetRulerMap() : nullptr;
    if (!map || !map->GetSafeHwnd())
        return;
    CRect client;
    map->GetClientRect(&client);
    const CPoint centre = client.CenterPoint();
    LONG latitude1 = 0, longitude1 = 0, latitude2 = 0, longitude2 = 0;
    // The scale is measured, not asked for: the ground distance between the map's centre and a
    // point 10 pixels to its right.
    map->GetLatLongPoint(centre.x, centre.y, &latitude1, &longitude1);
    map->GetLatLongPoint(centre.x + 10, centre.y, &latitude2, &longitude2);
    const CRulerScale scale = RulerScaleFor(map->GetDistance(latitude1, longitude1, latitude2, longitude2));
    // Stored before the comparison, because the tip's distance uses it; a small change must count
    // there even when the painted scale stays the same and no repaint follows.
    m_scale.dMetresPer10 = scale.dMetresPer10;
    if (scale.strUnitLabel == m_scale.strUnitLabel && scale.nPixelsPerUnit == m_scale.nPixelsPerUnit &&
        scale.dUnit == m_scale.dUnit)
        return;
    m_scale = scale;
    // Marker places set under the old scale stand for other distances now, so they go. The host
    // cannot be null here, since the map came from it.
    if (m_pMarker1) {
        RemoveMarkers();
        m_pHost->InvalidateMapView();
    }
    if (m_pFace)
        m_pFace->Invalidate(FALSE);
}

// Paints background, track, frame, scale, button and markers in that order, so the markers lie
// over the ticks. The old pen, font, colour and mode are put back before the local objects go.
void CRulerBar::Paint(CDC* pDC)
{
    CRect client;
    m_pFace->GetClientRect(&client);
    CBrush face(GetSysColor(COLOR_BTNFACE));
    pDC->FillRect(&client, &face);
    const CRect track = GetTrackRect();
    CBrush window(GetSysColor(COLOR_WINDOW));
    pDC->FillRect(&track, &window);
    // The frame lines: shadow above and left of the track, highlight below
    // and right.
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen highlight(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen* const oldPen = pDC->SelectObject(&shadow);
    Line(pDC, track.left - 1, track.bottom, track.left - 1, track.top - 1);
    pDC->LineTo(track.right + 1, track.top - 1);
    pDC->SelectObject(&highlight);
    Line(pDC, track.right, track.top - 1, track.right, track.bottom);
    pDC->LineTo(track.left - 2, track.bottom);
    pDC->SelectObject(oldPen);

    CFont* const oldFont = pDC->SelectObject(&m_scaleFont);
    const COLORREF oldColor = pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // The loop in PaintScale ends by walking past the track, which needs units of some width.
    if (m_scale.nPixelsPerUnit > 0)
        PaintScale(pDC, track);
    if (m_bHorz) {
        pDC->TextOut(track.right + 2, track.top, m_scale.strUnitLabel);
        const CRect button = GetButtonRect();
        pDC->FillRect(&button, &face);
        // Pressed, the light and dark edges trade places and the mark moves one pixel right and
        // down, so the button looks sunk.
        CPen* const old = pDC->SelectObject(m_bButtonPressed ? &shadow : &highlight);
        Line(pDC, button.left, button.bottom - 1, button.left, button.top);
        pDC->LineTo(button.right - 1, button.top);
        pDC->SelectObject(m_bButtonPressed ? &highlight : &shadow);
        pDC->LineTo(button.right - 1, button.bottom - 1);
        pDC->LineTo(button.left, button.bottom - 1);
        pDC->SelectObject(old);
        const CString mark(platform::text::Cp932Literal("※"));
        const CSize extent = pDC->GetTextExtent(mark);
        const int shift = m_bButtonPressed ? 1 : 0;
        pDC->TextOut(button.left + (button.Width() - extent.cx) / 2 + shift,
                     button.top + (button.Height() - extent.cy) / 2 + shift, mark);
    }
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);

    // Created as late as this because their places depend on the face's laid-out size; this also
    // replaces markers that RemoveMarkers dropped.
    if (!m_pMarker1)
        CreateMarkers();
    m_pMarker1->Draw(pDC, track);
    m_pMarker2->Draw(pDC, track);
}

// Walks the units from the track's start and stops at the first one past its end. Each tenth unit
// gets a number on the horizontal ruler and a centre dash on the vertical one; the units between
// get plain ticks. nMinorStep must not be 0, as it is a divisor.
void CRulerBar::PaintScale(CDC* pDC, const CRect& track)
{
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    CPen* const oldPen = pDC->SelectObject(&pen);
    const int origin = m_bHorz ? track.left : track.top;
    const int end = m_bHorz ? track.right : track.bottom;
    // Ticks stand on the bar's edge: the bottom of the horizontal ruler,
    // the right of the vertical one.
    const auto tick = [&](int at, int length) {
        if (m_bHorz)
            Line(pDC, at, track.bottom - 1, at, track.bottom - 1 - length);
        else
            Line(pDC, track.right - 1, at, track.right - 1 - length, at);
    };
    for (int i = 1;; ++i) {
        const int at = origin + RulerUnitOffset(i, m_scale);
        if (at > end)
            break;
        if (i % 10 == 0) {
            if (m_bHorz) {
                CString label;
                label.Format("%ld", RulerLabelValue(i, m_scale));
                const CSize extent = pDC->GetTextExtent(label);
                // A label is centred on its tick, so a little more than half its width must still
                // fit. A label 30 wide with under 20 pixels left ends the whole scale, later ticks
                // included.
                if (end - at < extent.cx * 2 / 3)
                    break;
                pDC->TextOut(at - extent.cx / 2, track.top, label);
                tick(at, 3);
            } else {
                const int middle = (track.left + track.right) / 2;
                Line(pDC, middle - 4, at, middle + 4, at);
                tick(at, 2);
            }
        } else if (i % m_scale.nMinorStep == 0) {
            // With a step of 1 each fifth unit gets 5 pixels and the others 2; with a larger step
            // only its multiples are drawn, at 5.
            tick(at, m_scale.nMinorStep == 1 && i % 5 != 0 ? 2 : 5);
        }
    }
    pDC->SelectObject(oldPen);
}

void CRulerBar::CreateMarkers()
{
    const CRect track = GetTrackRect();
    if (m_bHorz) {
        // Each number names a picture whose mask is the next number, so 147 goes with 148 and 149
        // with 150.
        m_pMarker1 = std::make_unique<CRulerMarker>(CRulerMarker::anchorLeft, 147);
        m_pMarker2 = std::make_unique<CRulerMarker>(CRulerMarker::anchorRight, 149);
    } else {
        m_pMarker1 = std::make_unique<CRulerMarker>(CRulerMarker::anchorTop, 143);
        m_pMarker2 = std::make_unique<CRulerMarker>(CRulerMarker::anchorBottom, 145);
    }
    // Empties the tip rectangle, so the next drag does not erase an area where no tip stands.
    m_tip = CRulerTip();
    const CPoint middle = track.CenterPoint();
    m_pMarker1->SetPosition(m_bHorz ? CPoint(track.left, middle.y) : CPoint(middle.x, track.top));
    m_pMarker2->SetPosition(m_bHorz ? CPoint(track.right, middle.y) : CPoint(middle.x, track.bottom));
}

void CRulerBar::RemoveMarkers()
{
    m_pMarker1.reset();
    m_pMarker2.reset();
    // Ends any drag too, as the drag code would otherwise reach for a marker that no longer
    // exists.
    m_nDragging = 0;
}

// Puts existing markers back at the track's ends and hides both guide lines of this bar. If there
// are no markers yet, the next Paint makes them.
void CRulerBar::ResetMarkers()
{
    if (m_pMarker1)
        CreateMarkers();
    SetGuideLine(1, FALSE);
    SetGuideLine(2, FALSE);
    if (m_pFace && m_pFace->GetSafeHwnd())
        m_pFace->Invalidate(FALSE);
}

void CRulerBar::SetGuideLine(int nMarker, BOOL bShow)
{
    // The host numbers the guides 0 and 1 for the horizontal bar's markers, 2 and 3 for the
    // vertical one's; marker 2 of the vertical bar is 2 + 2 - 1 = 3.
    CRulerGuideLine* guide = m_pHost ? m_pHost->GetRulerGuideLine((m_bHorz ? 0 : 2) + nMarker - 1) : nullptr;
    // A hidden line stays as it is without asking the map.
    if (!guide || (!bShow && !guide->IsVisible()))
        return;
    CKivMap* map = m_pHost->GetRulerMap();
    // The old place must be invalidated before the points change, or the line would stay on the
    // map there; the new place follows at the end.
    if (map && guide->IsVisible())
        guide->Invalidate(map, map);
    guide->SetVisible(bShow && map);
    if (!bShow || !map)
        return;
    const CPoint at = ToMap(GetMarker(nMarker)->GetPosition(), map);
    // The line is as long as the full-screen client area instead of the map, so it needs no change
    // when the map window is resized.
    if (m_bHorz)
        guide->SetPoints(CPoint(at.x, 0), CPoint(at.x, GetSystemMetrics(SM_CYFULLSCREEN)));
    else
        guide->SetPoints(CPoint(0, at.y), CPoint(GetSystemMetrics(SM_CXFULLSCREEN), at.y));
    guide->Invalidate(map, map);
}

// Goes by way of screen coordinates, as the face and the map are separate windows. The face must
// exist and pMap must not be null.
CPoint CRulerBar::ToMap(CPoint point, CWnd* pMap) const
{
    m_pFace->ClientToScreen(&point);
    pMap->ScreenToClient(&point);
    return point;
}

// Renews the tip's text from the markers; with bLayout it also places the tip on the map and draws
// it. Without markers it does nothing.
void CRulerBar::UpdateDistance(BOOL bLayout)
{
    if (!m_pMarker1)
        return;
    const CRect first = m_pMarker1->GetRect(), second = m_pMarker2->GetRect();
    const int offset = m_bHorz ? second.left - first.left : second.top - first.top;
    // The scale is held in metres per 10 pixels, hence the 0.1: an offset of 250 pixels at 40
    // metres per 10 is 1000 metres.
    m_tip.m_strText = RulerDistanceText(offset * m_scale.dMetresPer10 * 0.1);
    CKivMap* map = m_pHost ? m_pHost->GetRulerMap() : nullptr;
    if (!bLayout || !map)
        return;
    const CPoint middle = ToMap(CPoint((m_pMarker1->GetPosition().x + m_pMarker2->GetPosition().x) / 2,
                                       (m_pMarker1->GetPosition().y + m_pMarker2->GetPosition().y) / 2),
                                map);
    CDC* pDC = map->GetDC();
    if (!pDC)
        return;
    // The extent depends on the selected font, so the font DrawTip uses must be set before
    // measuring.
    CFont* const oldFont = pDC->SelectObject(&m_tipFont);
    const CSize extent = pDC->GetTextExtent(m_tip.m_strText);
    pDC->SelectObject(oldFont);
    map->ReleaseDC(pDC);
    // The tip keeps 5 pixels from the map's top or left edge and is centred between the markers
    // along the other direction.
    m_tip.m_rect = m_bHorz ? CRect(CPoint(middle.x - extent.cx / 2, 5), extent)
                           : CRect(CPoint(5, middle.y - extent.cy / 2), extent);
    DrawTip(map);
}

// Draws straight into the map window's DC, outside the map's own painting. The pen, brush and font
// are selected out again before the DC is released and the locals are destroyed.
void CRulerBar::DrawTip(CWnd* pMap)
{
    CDC* pDC = pMap->GetDC();
    if (!pDC)
        return;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(kTipColor);
    CPen* const oldPen = pDC->SelectObject(&pen);
    CBrush* const oldBrush = pDC->SelectObject(&brush);
    CFont* const oldFont = pDC->SelectObject(&m_tipFont);
    const CRect& rect = m_tip.m_rect;
    pDC->Rectangle(&rect);
    // A shadow along the right and bottom edges.
    Line(pDC, rect.left + 1, rect.bottom, rect.right, rect.bottom);
    pDC->LineTo(rect.right, rect.top);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
    pDC->TextOut(rect.left, rect.top, m_tip.m_strText);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    pMap->ReleaseDC(pDC);
}

void CRulerBar::OnFaceButtonDown(CPoint point)
{
    // The button is tested before the markers; the capture makes the release arrive here even when
    // the mouse has left the face.
    if (m_bHorz && GetButtonRect().PtInRect(point)) {
        HideTooltip();
        m_bButtonPressed = TRUE;
        m_pFace->Invalidate(FALSE);
        m_pFace->SetCapture();
        return;
    }
    if (!m_pMarker1)
        return;
    // Where the markers overlap the first one wins.
    m_nDragging = m_pMarker1->HitTest(point) ? 1 : m_pMarker2->HitTest(point) ? 2 : 0;
    if (m_nDragging == 0)
        return;
    UpdateDistance(TRUE);
    m_pFace->SetCapture();
}

void CRulerBar::OnFaceMouseMove(CPoint point)
{
    if (m_bHorz && !m_bButtonPressed && m_nDragging == 0) {
        const BOOL over = GetButtonRect().PtInRect(point);
        // The flag stays set while the mouse is over the button, so further moves do not restart
        // the timer and the tooltip shows once a visit.
        if (over && !m_bHoverArmed) {
            m_bHoverArmed = TRUE;
            m_pFace->SetTimer(kHoverTimer, 500);
        } else if (!over && m_bHoverArmed) {
            HideTooltip();
        }
    }
    if (m_nDragging == 0 || !m_pMarker1)
        return;
    const CRect track = GetTrackRect();
    const CPoint middle = track.CenterPoint();
    CRulerMarker* marker = GetMarker(m_nDragging);
    // 3 - 1 = 2 and 3 - 2 = 1 give the marker not being dragged.
    const CPoint other = GetMarker(3 - m_nDragging)->GetPosition();
    // Along the bar within the track, and never past the other marker.
    CPoint position;
    if (m_bHorz) {
        // On a track from 2 to 458 with marker 2 at 300, dragging marker 1 to 500 is first held at
        // 458, then at 300.
        const LONG x = std::clamp<LONG>(point.x, track.left, track.right);
        position = CPoint(m_nDragging == 1 ? std::min(x, other.x) : std::max(x, other.x), middle.y);
    } else {
        const LONG y = std::clamp<LONG>(point.y, track.top, track.bottom);
        position = CPoint(middle.x, m_nDragging == 1 ? std::min(y, other.y) : std::max(y, other.y));
    }
    marker->SetPosition(position);
    m_pFace->Invalidate(FALSE);
    CKivMap* map = m_pHost ? m_pHost->GetRulerMap() : nullptr;
    // Must come before UpdateDistance, which overwrites the rectangle with the new place.
    if (map && !m_tip.m_rect.IsRectEmpty()) {
        CRect old = m_tip.m_rect;
        // The shadow lies one pixel outside the rectangle on the right and bottom, so the erased
        // area has to be larger.
        old.InflateRect(1, 1);
        map->InvalidateRect(&old, FALSE);
    }
    UpdateDistance(TRUE);
    SetGuideLine(m_nDragging, TRUE);
}

void CRulerBar::OnFaceButtonUp(CPoint point)
{
    if (m_bButtonPressed) {
        m_bButtonPressed = FALSE;
        m_pFace->Invalidate(FALSE);
        ReleaseCapture();
        // Releasing outside the button cancels the press, with nothing reset.
        if (!GetButtonRect().PtInRect(point))
            return;
        ResetMarkers();
        // Only the horizontal bar has the button, so it resets the vertical bar as well, if the
        // frame has one.
        if (CFrameWnd* frame = GetDockingFrame())
            if (auto* other = dynamic_cast<CRulerBar*>(frame->GetControlBar(kVerticalRulerID)); other && other != this)
                other->ResetMarkers();
        if (m_pHost)
            m_pHost->InvalidateMapView();
        return;
    }
    if (m_nDragging == 0)
        return;
    // Only the drag ends; the tip and the guide line are not touched here.
    m_nDragging = 0;
    m_pFace->Invalidate(FALSE);
    ReleaseCapture();
}

void CRulerBar::OnFaceSize()
{
    const CRect track = GetTrackRect();
    // Checking marker 2 is enough, because dragging never lets marker 1 pass it. Markers that
    // still fit keep their places when the face grows.
    if (m_pMarker2 && (m_bHorz ? m_pMarker2->GetPosition().x > track.right : m_pMarker2->GetPosition().y > track.bottom))
        RemoveMarkers();
}

void CRulerBar::OnFaceTimer(UINT_PTR nIDEvent)
{
    // Each timer is used once, so it is stopped before anything else. The hover timer shows the
    // tooltip below the button and starts the second timer, which hides it after 2 seconds.
    m_pFace->KillTimer(nIDEvent);
    if (nIDEvent == kHoverTimer) {
        CPoint corner(GetButtonRect().left, GetButtonRect().bottom);
        m_pFace->ClientToScreen(&corner);
        QToolTip::showText(QPoint(corner.x, corner.y), QString::fromUtf8("戻す"), m_pFace->GetWidget());
        m_pFace->SetTimer(kTooltipTimer, 2000);
    } else if (nIDEvent == kTooltipTimer) {
        QToolTip::hideText();
    }
}

// Stops both timers as well as hiding the text; a hover timer left running would bring the tooltip
// up after the mouse has left or the button was pressed.
void CRulerBar::HideTooltip()
{
    m_bHoverArmed = FALSE;
    m_pFace->KillTimer(kHoverTimer);
    m_pFace->KillTimer(kTooltipTimer);
    QToolTip::hideText();
}
