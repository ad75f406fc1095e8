// The map control's methods (dispatch identifiers 23 to 50 and AboutBox):
// most hand their arguments to the engine or the view and return what they
// answer; the conversions from the last mouse position, between window
// pixels and plane metres, the test of the scroll range and the map images
// are worked out here.

#include "kivmapctrl.h"

#include "kivmapengine.h"
#include "kivmapview.h"
#include "mapcoord.h"

#include "foundation/arcmsec.h"
#include "foundation/kivaboutdlg.h"
#include "foundation/kivlayer.h"
#include "foundation/projection.h"
#include "foundation/saturatedtrunc.h"

#include "platform/gdi/dc.h"
#include "resources/vstrn98ocx/controldispids.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace control98 {

namespace {

constexpr UINT IDD_ABOUTBOX_VSTRNMAP = 1;
constexpr UINT IDS_KIVMAP = 1;

// The mouse position's conversion truncates, unlike the engine's.
LONG TruncatedMsec(double degrees)
{
    return SaturatedTrunc(degrees * 3600000.0);
}

} // namespace

LONG CKivMapCtrl::AddText(LONG latitude, LONG longitude, LPCTSTR title)
{
    return m_pEngine->AddText(latitude, longitude, title, 1, FALSE, 0, 0);
}

LONG CKivMapCtrl::AddTextEx(LONG latitude, LONG longitude, LPCTSTR title, SHORT position, LONG pullout,
                            LONG textLatitude, LONG textLongitude)
{
    return m_pEngine->AddText(latitude, longitude, title, position, pullout, textLatitude, textLongitude);
}

BOOL CKivMapCtrl::GetMouseLatLong(LONG* latitude, LONG* longitude)
{
    const CKivProjection* projection = m_pEngine->GetProjection();
    double x = 0.0;
    double y = 0.0;
    if (!projection || !PointToMeter(m_ptMouse, &x, &y))
        return FALSE;
    const CLatLong position = projection->PlaneToLatLong(CDblPoint(x, y));
    *latitude = TruncatedMsec(position.latitude);
    *longitude = TruncatedMsec(position.longitude < -30.0 ? position.longitude + 360.0 : position.longitude);
    return TRUE;
}

BOOL CKivMapCtrl::GetMousePoint(LONG* x, LONG* y)
{
    if (!m_pEngine->GetMapCoord() || !m_pEngine->GetProjection())
        return FALSE;
    *x = m_ptMouse.x;
    *y = m_ptMouse.y;
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(m_ptMouse);
}

BOOL CKivMapCtrl::DeletePolyline(LONG polylineId)
{
    return m_pEngine->DeletePolyline(polylineId);
}

BOOL CKivMapCtrl::DeletePolygon(LONG polygonId)
{
    return m_pEngine->DeletePolygon(polygonId);
}

// ---------------------------------------------------------------------------
// Window pixels and plane metres

BOOL CKivMapCtrl::PointToMeter(POINT point, double* x, double* y) const
{
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    if (!mapper)
        return FALSE;
    CDblPoint sheet;
    mapper->LogToWorld(&sheet, point);
    CDblPoint world;
    mapper->PlaneToWorld(&world, sheet);
    *x = world.x;
    *y = world.y;
    return TRUE;
}

BOOL CKivMapCtrl::LogToMeter(LONG xLog, LONG yLog, double* x, double* y)
{
    return PointToMeter(POINT{xLog, yLog}, x, y);
}

BOOL CKivMapCtrl::GetMouseMeter(double* x, double* y)
{
    return PointToMeter(m_ptMouse, x, y);
}

BOOL CKivMapCtrl::MeterToLog(double x, double y, LONG* xLog, LONG* yLog)
{
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    if (!mapper)
        return FALSE;
    CDblPoint sheet;
    mapper->WorldToPlane(&sheet, CDblPoint(x, y));
    POINT point{0, 0};
    mapper->WorldToLog(&point, sheet);
    *xLog = point.x;
    *yLog = point.y;
    return TRUE;
}

BOOL CKivMapCtrl::IncludeMeterPoint(double x, double y)
{
    const CKivLayer* layer = m_pEngine->GetCurrentLayer();
    CDblRect range;
    if (!m_pEngine->GetBook() || !layer || !m_pEngine->GetScrollRange(*layer, range))
        return FALSE;
    const double left = std::min(range.left, range.right);
    const double right = std::max(range.left, range.right);
    const double top = std::min(range.top, range.bottom);
    const double bottom = std::max(range.top, range.bottom);
    return left <= x && x <= right && top <= y && y <= bottom;
}

// ---------------------------------------------------------------------------
// Map images

// The host's context is found by its handle in the process's table, so a
// handle that names no context draws nothing; so does an empty rectangle,
// or one that leaves the 32-bit pixel range. The drawing clips the context
// down to what is left to draw: the host has it back as it came.
LONG CKivMapCtrl::RenderInto(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, const POINT* mapOrigin,
                             const CLatLong* position, LONG layerScale)
{
    constexpr std::int64_t kMost = std::numeric_limits<LONG>::max();
    CDC* const pDC = CDC::FromHandle(static_cast<HDC>(hDC));
    if (!pDC || !m_pView || width <= 0 || height <= 0 || std::int64_t{xDC} + width > kMost ||
        std::int64_t{yDC} + height > kMost)
        return gmiNoDraw;
    const CRect destination(xDC, yDC, xDC + width, yDC + height);
    const int saved = pDC->SaveDC();
    const LONG result = m_pView->RenderMap(pDC, &destination, mapOrigin, position, layerScale);
    pDC->RestoreDC(saved);
    return result;
}

LONG CKivMapCtrl::GetMapImage(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG xMap, LONG yMap)
{
    const POINT mapOrigin{xMap, yMap};
    return RenderInto(hDC, xDC, yDC, width, height, &mapOrigin, nullptr, 0);
}

// Longitudes beyond 180 degrees either way come back into -180..180.
LONG CKivMapCtrl::GetMapImageWithLatLong(LONG hDC, LONG xDC, LONG yDC, LONG width, LONG height, LONG latitude,
                                         LONG longitude, LONG layerScale)
{
    const CLatLong position = MsecToLatLong(latitude, longitude);
    return RenderInto(hDC, xDC, yDC, width, height, nullptr, &position, layerScale);
}

void CKivMapCtrl::AboutBox()
{
    CKivAboutDlg(IDD_ABOUTBOX_VSTRNMAP, IDS_KIVMAP, this).DoModal();
}

} // namespace control98
