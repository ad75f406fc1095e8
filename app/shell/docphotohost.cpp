/*
 * Passes the photo dialogs' requests to the document, turning their plain latitude and longitude
 * numbers into CLatLong positions on the way. Focus requests do nothing while the view or the map
 * window does not exist.
 */
#include "docphotohost.h"

#include "kivdoc.h"
#include "kivview.h"

#include "foundation/latlong.h"

CString CDocPhotoHost::GetPhotoPath() const { return m_doc.m_strPhotoPath; }

CString CDocPhotoHost::GetAreaCode() const { return m_doc.m_map.GetAreaCode(); }

void CDocPhotoHost::ShowViewMark(double latitude, double longitude)
{
    m_doc.ShowViewMark(CLatLong(latitude, longitude));
}

void CDocPhotoHost::MoveViewMark(double latitude, double longitude)
{
    m_doc.MoveViewMark(CLatLong(latitude, longitude));
}

void CDocPhotoHost::HideViewMark() { m_doc.HideViewMark(); }

// The last parameter is part of the interface but has no effect here; the position and nMode alone
// decide what is shown.
void CDocPhotoHost::ShowPoint(double latitude, double longitude, int nMode, BOOL)
{
    const CLatLong position(latitude, longitude);
    m_doc.ShowPoint(&position, nMode);
}

void CDocPhotoHost::RefreshMapPosition() { m_doc.RefreshMapPosition(); }

void CDocPhotoHost::FocusView()
{
    if (CKivView* view = m_doc.GetKivView())
        view->SetFocus();
}

void CDocPhotoHost::FocusMap()
{
    if (m_doc.m_map.GetSafeHwnd())
        m_doc.m_map.SetFocus();
}
