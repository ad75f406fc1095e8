// The input side of the map view: the window's size and the scroll bars,
// and the events that report where the map went.

#include "kivmapview.h"

#include "foundation/arcmsec.h"
#include "kivmapengine.h"
#include "kivmapsite.h"
#include "mapcoord.h"
#include "mapscroller.h"

#include "foundation/latlong.h"

#include "platform/win/wnd.h"

namespace control98 {

void CKivMapView::OnSize(UINT, int, int)
{
    FitToWindow();
}

void CKivMapView::OnMove(int, int)
{
    FitToWindow();
}

void CKivMapView::FitToWindow()
{
    CMapScroller* const scroller = m_pEngine->GetScroller();
    if (!m_pEngine->GetBook() || !scroller)
        return;
    CRect client;
    m_pControl->GetWindow()->GetClientRect(&client);
    scroller->GetMapCoord()->ExchangeRect(nullptr, client);
    scroller->UpdateScrollBars();
}

void CKivMapView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    Scroll(false, nSBCode, nPos);
}

void CKivMapView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    Scroll(true, nSBCode, nPos);
}

void CKivMapView::Scroll(bool vertical, UINT nSBCode, UINT nPos)
{
    CMapScroller* const scroller = m_pEngine->GetScroller();
    if (!m_pEngine->GetBook() || !scroller)
        return;
    m_bScrolling = TRUE;
    if (vertical)
        scroller->OnVScroll(nSBCode, nPos);
    else
        scroller->OnHScroll(nSBCode, nPos);
    // While the box is dragged the step goes on.
    if (nSBCode != SB_THUMBTRACK)
        EndScroll(TRUE);
    FireScrollCentre();
    ReportCentre();
}

void CKivMapView::EndScroll(BOOL redraw)
{
    if (redraw && m_bDetailedArea)
        m_pControl->GetWindow()->InvalidateRect(nullptr, FALSE);
    m_bScrolling = FALSE;
}

POINT CKivMapView::ClientCentre() const
{
    CRect client;
    m_pControl->GetWindow()->GetClientRect(&client);
    return POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
}

void CKivMapView::FireScrollCentre()
{
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    if (!mapper)
        return;
    CDblPoint sheet;
    mapper->LogToWorld(&sheet, ClientCentre());
    CDblPoint world;
    mapper->PlaneToWorld(&world, sheet);
    m_pControl->FireMapScroll(world.x, world.y);
}

// A move along a parallel keeps the latitude, so the longitude is compared
// too: hosts that record where the map went would miss such moves.
void CKivMapView::ReportCentre()
{
    CLatLong centre;
    if (!m_pEngine->PointToLatLong(ClientCentre(), centre))
        return;
    const LONG latitude = DegreesToMsec(centre.latitude);
    const LONG longitude = DegreesToMsec(centre.longitude);
    if (latitude == m_nLastLatitude && longitude == m_nLastLongitude)
        return;
    m_pControl->FireMapMoved(latitude, longitude, FALSE);
    m_nLastLatitude = latitude;
    m_nLastLongitude = longitude;
}

} // namespace control98
