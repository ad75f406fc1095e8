#include "kivview.h"

#include "kivdoc.h"
#include "kivdoctemplate.h"

#include "foundation/dmstext.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"
#include "platform/win/framewnd.h"
#include "platform/win/winapp.h"
#include "resources/vstrn98ocx/controldispids.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CKivView, CView)

BEGIN_EVENTSINK_MAP(CKivView, CView)
    ON_EVENT(CKivView, kMapControlID, DISPID_MOUSEDOWN, OnMapMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(CKivView, kMapControlID, DISPID_MOUSEUP, OnMapMouseUp, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(CKivView, kMapControlID, DISPID_MOUSEMOVE, OnMapMouseMove, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(CKivView, kMapControlID, DISPID_DBLCLICK, OnMapDblClick, VTS_NONE)
    ON_EVENT(CKivView, kMapControlID, eventidPaint, OnMapPaint, VTS_NONE)
    ON_EVENT(CKivView, kMapControlID, eventidPageChanged, OnMapPageChanged, VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR)
END_EVENTSINK_MAP()

namespace {

using platform::text::Cp932Literal;

// A dot of radius 4 pixels without outline.
void DrawDot(CDC* pDC, const CPoint& point, COLORREF color)
{
    CBrush brush(color);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
    pDC->Ellipse(point.x - 4, point.y - 4, point.x + 4, point.y + 4);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// One coordinate as degrees, minutes and seconds to a tenth, seconds that
// would show as 60.0 carried into the minutes and the minutes into degrees.
CString FormatAngle(LONG milliseconds, const char* positive, const char* negative)
{
    CDms dms = MsecToDms(std::abs(milliseconds));
    double seconds = dms.milliseconds * 0.001;
    if (seconds >= 59.95) {
        seconds = 0;
        if (++dms.minutes == 60) {
            dms.minutes = 0;
            ++dms.degrees;
        }
    }
    CString text;
    text.Format(Cp932Literal("%s%2d度%02d分%04.1f秒").c_str(), milliseconds < 0 ? negative : positive, static_cast<int>(dms.degrees),
                static_cast<int>(dms.minutes), seconds);
    return text;
}

} // namespace

CKivDoc* CKivView::GetDocument() const { return static_cast<CKivDoc*>(m_pDocument); }

void CKivView::OnDraw(CDC*) {}

int CKivView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (CKivDoc* pDoc = GetDocument())
        pDoc->CreateMapControl(this, {});
    return 0;
}

void CKivView::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CView::OnShowWindow(bShow, nStatus);
    if (CKivDoc* pDoc = GetDocument())
        pDoc->ShowMapWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CKivView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (CKivDoc* pDoc = GetDocument())
        pDoc->SizeMapWindow(cx, cy);
}

void CKivView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (CKivDoc* pDoc = GetDocument(); pDoc && pDoc->m_map.GetSafeHwnd())
        pDoc->m_map.SetFocus();
}

void CKivView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (m_bInitialUpdate)
        return;
    m_bInitialUpdate = TRUE;
    CKivDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    pDoc->ShowMapWindow(SW_SHOW);
    // The settings give back the area and place of the last run; without
    // them the map opens on the first installed area.
    if (auto* pTemplate = dynamic_cast<CKivDocTemplate*>(pDoc->GetDocTemplate()))
        pTemplate->LoadFrameSettings();
    pDoc->ShowFirstArea();
}

void CKivView::DrawOverlays(CDC* pDC)
{
    if (m_bClickDot)
        DrawDot(pDC, m_ptClickDot, RGB(255, 0, 0));
}

CString CKivView::FormatLatLong(LONG nLatitude, LONG nLongitude)
{
    if (nLongitude > 648000000)
        nLongitude -= 1296000000;
    CString text;
    text.Format("%s %s", FormatAngle(nLatitude, Cp932Literal("北緯").c_str(), Cp932Literal("南緯").c_str()).GetString(),
                FormatAngle(nLongitude, Cp932Literal("東経").c_str(), Cp932Literal("西経").c_str()).GetString());
    return text;
}

void CKivView::ShowMousePosition()
{
    LONG latitude = 0, longitude = 0;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && GetDocument()->m_map.GetMouseLatLong(&latitude, &longitude))
        pFrame->SetMessageText(FormatLatLong(latitude, longitude));
}

void CKivView::OnMapMouseDown(short nButton, short nShift, LONG x, LONG y)
{
    m_nLastButton = nButton;
    m_nLastShift = nShift;
    CKivMapEx& map = GetDocument()->m_map;
    if (nButton != 1 || map.GetAreaCode().IsEmpty())
        return;
    LONG latitude = 0, longitude = 0;
    if (map.GetMouseLatLong(&latitude, &longitude)) {
        m_nClickLatitude = latitude;
        m_nClickLongitude = longitude;
    }
    m_ptClickDot = CPoint(x, y);
}

void CKivView::OnMapMouseMove(short, short, LONG, LONG)
{
    if (!GetDocument()->m_map.GetAreaCode().IsEmpty())
        ShowMousePosition();
}

void CKivView::OnMapMouseUp(short, short, LONG, LONG) {}

void CKivView::OnMapDblClick() {}

void CKivView::OnMapPaint()
{
    CKivMapEx& map = GetDocument()->m_map;
    if (map.GetAreaCode().IsEmpty())
        return;
    CDC* pDC = map.GetDC();
    if (!pDC)
        return;
    if (!map.GetIsScrolling())
        DrawOverlays(pDC);
    map.ReleaseDC(pDC);
}

void CKivView::OnMapPageChanged(const char*, const char*, const char*, const char*) {}
