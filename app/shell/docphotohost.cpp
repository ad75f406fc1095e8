#include "docphotohost.h"

#include "kivdoc.h"
#include "kivview.h"

#include "foundation/latlong.h"

CString CDocPhotoHost::GetPhotoPath() const { return m_doc.m_strPhotoPath; }

CString CDocPhotoHost::GetAreaCode() const { return m_doc.m_map.GetAreaCode(); }

CKivView* CDocPhotoHost::FirstView() const
{
    POSITION position = m_doc.GetFirstViewPosition();
    return position ? dynamic_cast<CKivView*>(m_doc.GetNextView(position)) : nullptr;
}

void CDocPhotoHost::PlaceMark(double latitude, double longitude)
{
    CKivView* view = FirstView();
    if (!view)
        return;
    if (longitude < -30)
        longitude += 360;
    view->m_nMarkLatitude = static_cast<LONG>(latitude * 3600000 + 0.5);
    view->m_nMarkLongitude = static_cast<LONG>(longitude * 3600000 + 0.5);
}

void CDocPhotoHost::ShowViewMark(double latitude, double longitude)
{
    PlaceMark(latitude, longitude);
    if (CKivView* view = FirstView()) {
        view->m_bViewMark = TRUE;
        view->Invalidate(FALSE);
    }
}

void CDocPhotoHost::MoveViewMark(double latitude, double longitude)
{
    PlaceMark(latitude, longitude);
    if (CKivView* view = FirstView())
        view->Invalidate(FALSE);
}

void CDocPhotoHost::HideViewMark()
{
    if (CKivView* view = FirstView()) {
        view->m_bViewMark = FALSE;
        view->Invalidate(FALSE);
    }
}

void CDocPhotoHost::ShowPoint(double latitude, double longitude, int nMode, BOOL)
{
    m_doc.MoveMapTo(CLatLong(latitude, longitude), nMode, 0);
}

void CDocPhotoHost::RefreshMapPosition()
{
    CRect client;
    m_doc.m_map.GetClientRect(&client);
    LONG latitude = 0, longitude = 0;
    if (m_doc.m_map.GetLatLongPoint(client.Width() / 2, client.Height() / 2, &latitude, &longitude))
        m_doc.OnMapMoved(latitude, longitude, 0);
}

void CDocPhotoHost::FocusView()
{
    if (CKivView* view = FirstView())
        view->SetFocus();
}

void CDocPhotoHost::FocusMap()
{
    if (m_doc.m_map.GetSafeHwnd())
        m_doc.m_map.SetFocus();
}
